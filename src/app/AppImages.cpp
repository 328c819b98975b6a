/*
 * Gives the page editors their image windows by filling in what each window needs from the
 * application. The settings and movie dialogs live only for the call and hand their result back,
 * while previews and the floater stay after it. The folder of chosen pictures is the one piece of
 * state carried from one settings dialog to the next.
 */
#include "app/AppImages.h"

#include "app/App.h"
#include "foundation/TextHelpers.h"
#include "model/BookSettings.h"
#include "model/ModelContext.h"
#include "model/PageStore.h"
#include "platform/FilesAndFolders.h"
#include "windows/images/ImageInfoFloater.h"
#include "windows/images/ImagePreviewWin.h"
#include "windows/images/ImagewinSettings.h"
#include "windows/links/MacHelpLinksWin.h"

#include <QFileDialog>

QString AppImages::FileFilter(const QStringList& extensions)
{
    QStringList kinds;
    QStringList patterns;
    for (const QString& extension : extensions) {
        patterns.append(QStringLiteral("*.") + extension);
        // "jpg" is labelled JPEG, as "jpeg" is by its upper case, so the two share one label while
        // both patterns stay in the filter.
        const QString kind
            = Text::Equals(extension, QStringLiteral("jpg")) ? QStringLiteral("JPEG") : extension.toUpper();
        if (!kinds.contains(kind))
            kinds.append(kind);
    }
    return kinds.join(QStringLiteral(", ")) + QStringLiteral(" images (") + patterns.join(u' ') + u')';
}

// Cancelling the panel gives an empty string.
QString AppImages::ChooseFile(const QString& prompt, const QString& startFolder, const QStringList& extensions)
{
    return QFileDialog::getOpenFileName(nullptr, prompt, startFolder, FileFilter(extensions));
}

std::optional<ImageRef> AppImages::EditImageSettings(const std::optional<ImageRef>& image, const FileInUse& inUse)
{
    ImageDialogHosts hosts;
    hosts.prompts = &pPrompts;
    hosts.libraries = &pApp;
    hosts.help = &pApp;
    hosts.helpID = pApp.GetHelpID(QStringLiteral("Adding images to a page"));
    hosts.resizeHelpID = pApp.GetHelpID(QStringLiteral("Resizing an image"));
    // Without a model the dialog is still shown, with the folders and the bundle flag left as
    // ImageDialogHosts sets them.
    if (const ModelContext* model = pApp.FindModel()) {
        hosts.folders = PageStore::FolderStateOf(*model);
        const BookSettings* book = model->CurrentBook.get();
        hosts.appleBundle = book != nullptr && book->isAppleBundle && Text::Equals(book->Target(), kAppleTarget);
    }
    // Passed by address because the dialog is gone after this call, while the folder has to last
    // until the next one.
    hosts.masterFolder = &pImageMasterFolder;
    hosts.chooseFile = &AppImages::ChooseFile;
    hosts.fileInUse = inUse;
    hosts.moveToTrash = [](const QString& path) { return Globals::MoveToTrash(path); };
    ImagewinSettings dialog(std::move(hosts));
    return dialog.init(image);
}

void AppImages::ShowImagePreview(const QImage& picture, const QString& title)
{
    // Each call makes another window, so several previews can be open together.
    auto* preview = new ImagePreviewWin(&pApp);
    preview->init(picture, title);
}

bool AppImages::HasImageInfoFloater() const { return ImageInfoFloater::Current() != nullptr; }

void AppImages::ShowImageInfo(const ImageRef* image, QPoint topLeft)
{
    // No image means that an open floater is emptied; none is created just to show nothing. With
    // an image, Instance() supplies the floater to fill.
    if (image == nullptr) {
        if (ImageInfoFloater* floater = ImageInfoFloater::Current())
            floater->init(nullptr, 0, 0);
        return;
    }
    ImageInfoFloater::Instance()->init(image, topLeft.x(), topLeft.y());
}

QString AppImages::ChooseQuickTimeMovie()
{
    // The help viewer links dialog's movie form: the one way a movie comes into a page.
    MacHelpLinksWin dialog(pPrompts, pApp.FindModel(), pApp.activeWindow());
    return dialog.initQT();
}
