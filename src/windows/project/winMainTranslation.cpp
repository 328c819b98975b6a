// The project window's translation commands: the translation file and the language files,
// each a job on the runner's worker thread.

#include "windows/project/winMain.h"

#include "export/MSLocaleTable.h"
#include "model/LibraryStore.h"
#include "platform/FilesAndFolders.h"
#include "rtf/SaveRTFThread.h"
#include "translation/TranslationApplier.h"
#include "translation/TranslationFile.h"
#include "ui/ReportsHost.h"
#include "ui/TranslationHost.h"
#include "windows/project/BuildRunner.h"

#include <QApplication>
#include <QPointer>

// Runs two translation jobs on the worker thread through pBuild: one writes the translation file,
// the other applies a folder of language files to the current book. What a job needs from the
// window is gathered before StartJob and captured by value or shared pointer, since the job goes
// on after the command has returned. The runner supplies prompts, progress and the cancel flag,
// which are passed on as pointers in the params. InitiateTranslations asks for the folder and
// hands it to ApplyTranslations. A running build, or a job that StartJob turns down, is answered
// with a beep.
void winMain::SaveTranslationFile()
{
    if (Building()) {
        QApplication::beep();
        return;
    }
    auto placeholders = std::make_shared<RTFPlaceholderTable>();
    if (const std::shared_ptr<const LibraryStore> library = pHost.Library())
        *placeholders = PlaceholderTableOf(library->PlaceholderDict);
    ModelContext* model = &pContext;
    const bool started = pBuild->StartJob(
        QStringLiteral("TranslationFile"),
        [model, placeholders](UserPrompts& prompts, Progress& progress, const std::atomic_bool& cancel) {
            TranslationFileParams params;
            params.model = model;
            params.placeholders = [placeholders](const QString& name) -> std::optional<RTFHelpers::PlaceholderText> {
                if (const RTFHelpers::PlaceholderText* entry = placeholders->Find(name))
                    return *entry;
                return std::nullopt;
            };
            params.prompts = &prompts;
            params.progress = &progress;
            params.cancel = &cancel;
            TranslationFile::SaveTranslationFile(params);
        },
        model);
    if (!started)
        QApplication::beep();
}

void winMain::InitiateTranslations()
{
    const std::shared_ptr<BookSettings> book = CurrentBook();
    if (Building() || pTranslation == nullptr || !book) {
        QApplication::beep();
        return;
    }
    // An empty folder means nothing was chosen; the command then ends without a beep.
    const QString folder = pTranslation->ChooseTranslationsFolder(book);
    if (!folder.isEmpty())
        ApplyTranslations(folder);
}

void winMain::ApplyTranslations(const QString& folder)
{
    // Tested again because this method can be entered with a folder already known, and time has
    // passed since InitiateTranslations looked.
    if (Building()) {
        QApplication::beep();
        return;
    }
    const std::shared_ptr<BookSettings> book = CurrentBook();
    auto locales = std::make_shared<MSLocaleTable>(MSLocaleTable::Load(Globals::ResourcesFolder()));
    // Read here, on the tree's own thread.
    auto contents = std::make_shared<QList<QPair<QString, QString>>>(TranslationFile::ContentsEntries(pContext));
    // The window may be gone by the time a queued call runs. The QPointer is then null, where a
    // plain this would dangle.
    QPointer<winMain> window(this);
    ReportsHost* reports = pReports;
    const bool started = pBuild->StartJob(QStringLiteral("ApplyTranslations"),
        [book, folder, locales, contents, window, reports](
            UserPrompts& prompts, Progress& progress, const std::atomic_bool& cancel) {
            ApplyTranslationsParams params;
            // A bare pointer is enough here: the lambda's captured shared pointer keeps the book
            // alive while the job runs.
            params.book = book.get();
            params.folder = folder;
            params.locales = *locales;
            params.contents = *contents;
            params.prompts = &prompts;
            params.progress = &progress;
            params.cancel = &cancel;
            // Called from the job, so the settings are opened by a call queued to the
            // application's thread, and the job goes on at once.
            params.editSettings = [window] {
                QMetaObject::invokeMethod(
                    qApp,
                    [window] {
                        if (window)
                            window->Core().EditSettings(2);
                    },
                    Qt::QueuedConnection);
            };
            // The shared log window, on the application's thread; the job does not wait for it.
            params.showReport = [reports, &prompts](const QStringList& lines, const QString& title) {
                // Without a reports host the lines go into an alert: title "Errors" with lines "a"
                // and "b" reads "Errors", an empty line, "a", "b".
                if (reports == nullptr) {
                    prompts.myAlert(title + QStringLiteral("\n\n") + lines.join(u'\n'), false);
                    return;
                }
                QMetaObject::invokeMethod(
                    qApp, [reports, lines, title] { reports->ShowSharedLog(lines, title); }, Qt::QueuedConnection);
            };
            TranslationApplier::ApplyTranslations(params);
        });
    if (!started)
        QApplication::beep();
}
