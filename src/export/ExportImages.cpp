#include "export/ExportImages.h"

#include "export/ExportFolders.h"
#include "foundation/BusyScope.h"
#include "foundation/TextHelpers.h"
#include "html/HTMLUtils.h"
#include "model/BookFolders.h"
#include "model/BookSettings.h"
#include "model/ModelContext.h"
#include "platform/FilesAndFolders.h"
#include "platform/HtmlEntities.h"
#include "platform/SafeFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace {

// The child folder made when missing; empty when it cannot be had.
QString AssuredChildFolder(const QString& parent, const QString& name)
{
    const QString child = SafeFiles::SafeChildPath(parent, name);
    if (child.isEmpty())
        return {};
    if (!QFileInfo(child).isDir())
        QDir().mkpath(child);
    return QFileInfo(child).isDir() ? child : QString();
}

bool HoldsVisibleItem(const QString& folder)
{
    return !QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty();
}

} // namespace

namespace ExportImages {

QStringList FindImageNames(const QString& pageHTML)
{
    static const QString kTag = QStringLiteral("<img id=");
    static const QString kFolder = QStringLiteral("images/");
    QStringList names;
    const int length = int(pageHTML.size());
    int pos = Text::InStr(pageHTML, kTag);
    while (pos >= 1 && pos < length) {
        // ">" has no other case: a plain search answers as the case-blind one, for less.
        if (pageHTML.indexOf(u'>', pos - 1) < 0)
            break;
        int start = Text::InStr(pos, pageHTML, kFolder);
        // Without "images/" the name is the id value, behind the tag and its opening quote.
        start = start > 0 ? start + int(kFolder.size()) : pos + int(kTag.size()) + 1;
        const int end = HTMLUtils::AttributeValueEnd(pageHTML, start);
        if (end == 0)
            break;
        const QString name = HtmlEntities::DecodingFromHTML(Text::Mid(pageHTML, start, end - start));
        if (!name.isEmpty())
            names.append(name);
        pos = Text::InStr(end, pageHTML, kTag);
        BusyScope::Yield();
    }
    return names;
}

void GetExportFileImages(const QString& pageHTML, ExportImageDict& images)
{
    AddImageNames(FindImageNames(pageHTML), images);
}

void AddImageNames(const QStringList& names, ExportImageDict& images)
{
    for (const QString& name : names) {
        if (images.HasKey(name))
            continue;
        ImageRef image;
        image.ImageName = name;
        images.SetValue(name, image);
    }
}

qint32 CopyExportImageFiles(
    const BookSettings& book, const QString& rootFolder, const ExportImageDict& images, QStringList& errorLog)
{
    if (rootFolder.isEmpty() || !QFileInfo(rootFolder).isDir())
        return images.Count();
    const bool bundle = ExportFolders::IsAppleBundleBuild(book);
    const QString sharedName = QStringLiteral("images");

    QList<ImageRef> ordered = images.Values();
    // Name order, so that a build's log reads the same whatever order the pages came in.
    std::stable_sort(ordered.begin(), ordered.end(),
        [](const ImageRef& a, const ImageRef& b) { return Text::Compare(a.ImageName, b.ImageName) < 0; });

    qint32 failures = 0;
    for (const ImageRef& image : ordered) {
        if (image.isQTMovie)
            continue;
        QString target;
        if (bundle && image.inLanguageImageFolder) {
            const QString language = AssuredChildFolder(rootFolder, book.baselanguage + QStringLiteral(".lproj"));
            if (!language.isEmpty())
                target = AssuredChildFolder(language, sharedName);
        } else {
            target = AssuredChildFolder(rootFolder, sharedName);
        }
        if (target.isEmpty()) {
            ++failures;
            errorLog.append(QStringLiteral("Couldn't create the images folder for ") + image.ImageName);
            BusyScope::Yield();
            continue;
        }

        const QString source = SafeFiles::SafeChildPath(book.ImageFolder, image.ImageName);
        const QString copy = SafeFiles::SafeChildPath(target, image.ImageName);
        if (source.isEmpty() || copy.isEmpty()) {
            errorLog.append(QStringLiteral("Couldn't copy the image \"") + image.ImageName
                + QStringLiteral("\": it is not a file name in the book's images folder."));
        } else if (!QFileInfo(source).isFile()) {
            errorLog.append(QStringLiteral("The image \"") + image.ImageName
                + QStringLiteral("\" is missing from the book's images folder."));
        } else if (!ExportFolders::CopyFileReplacing(source, copy, SafeFiles::Sync::Deferred)
            || !QFileInfo(copy).isFile()) {
            ++failures;
            errorLog.append(QStringLiteral("Couldn't copy the image \"") + image.ImageName + u'"');
        }
        BusyScope::Yield();
    }
    return failures;
}

QString GetUpDownGIF(const QString& gifName)
{
    const QString resources = Globals::ResourcesFolder();
    if (resources.isEmpty() || !QFileInfo(resources).isDir())
        return {};
    const QString gif = SafeFiles::SafeChildPath(resources, gifName + QStringLiteral(".gif"));
    return !gif.isEmpty() && QFileInfo(gif).isFile() ? gif : QString();
}

qint32 CopyExtrasFolder(const QString& srcFolder, const QString& targetFolder)
{
    const QString extras = SafeFiles::SafeChildPath(srcFolder, QStringLiteral("extras"));
    if (extras.isEmpty() || !QFileInfo(extras).isDir() || !HoldsVisibleItem(extras))
        return 0;
    return ExportFolders::CopyFolder(extras, targetFolder, QString(), { {}, SafeFiles::Sync::Deferred });
}

QStringList ExtrasFiles(const QString& targetFolder)
{
    const QString extras = SafeFiles::SafeChildPath(targetFolder, QStringLiteral("extras"));
    if (extras.isEmpty() || !QFileInfo(extras).isDir())
        return {};
    QStringList files;
    QDirIterator it(extras, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QStringLiteral("extras/") + QDir(extras).relativeFilePath(it.next()));
    std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) { return Text::Compare(a, b) < 0; });
    return files;
}

qint32 CopyFileToExtrasFolder(const QString& file, const ModelContext& context, QString* copiedName)
{
    const QFileInfo info(file);
    if (file.isEmpty() || !info.exists())
        return kExtrasUnavailable;
    BookFolderState state;
    state.hasCurrentBook = context.CurrentBook != nullptr;
    state.sourceFolder = context.SourceFolder;
    if (!Globals::HasMainSrcFolder(state) || context.CurrentBook == nullptr)
        return kExtrasNoBookOrCopy;
    const QString source = context.CurrentBook->SrcFolder();
    if (source.isEmpty() || !QFileInfo(source).isDir())
        return kExtrasUnavailable;
    const QString extras = AssuredChildFolder(source, QStringLiteral("extras"));
    if (extras.isEmpty())
        return kExtrasUnavailable;

    // Blanks would have to be escaped in every address that names the file.
    QString name = info.fileName();
    name.replace(u' ', u'_');
    const QString target = SafeFiles::SafeChildPath(extras, name);
    if (target.isEmpty())
        return kExtrasUnavailable;
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        return kExtrasNameTaken;
    const bool copied = info.isDir() ? ExportFolders::CopyFolder(file, extras, name) == 0
                                     : ExportFolders::CopyFileReplacing(file, target);
    if (!copied)
        return kExtrasNoBookOrCopy;
    if (copiedName != nullptr)
        *copiedName = name;
    return kExtrasCopied;
}

} // namespace ExportImages
