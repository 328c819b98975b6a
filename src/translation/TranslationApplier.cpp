// The translation run over a folder of language files: the base folder, one language folder per
// language file, and the report at its end.

#include "translation/TranslationApplier.h"

#include "foundation/BusyScope.h"

#include "export/AppleHelpBundle.h"
#include "export/BuildRecord.h"
#include "export/ExportFolders.h"
#include "foundation/Progress.h"
#include "foundation/TextHelpers.h"
#include "foundation/UserPrompts.h"
#include "model/BookSettings.h"
#include "platform/SafeFiles.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace {

const QString kInvalidBook = QStringLiteral("The current Help book settings is invalid.");
const QString kNoLanguageFiles
    = QStringLiteral("There are no valid Quillory Language Translation files in the folder you selected.");
const QString kInvalidDestination = QStringLiteral("The destination folder setting for this Help book is invalid.");
const QString kEnableLocalization = QStringLiteral(
    "Localization is not enabled in this Help book's Settings file. Would you like to enable localization?");
const QString kNoBaseFolder = QStringLiteral("Can't create a translation base language folder.");
const QString kNoHTMLFolder = QStringLiteral(
    "There is a problem with your HTML folder. Make sure you have exported Help Book content and try again.");
const QString kBaseCopyBack
    = QStringLiteral("There was a problem copying items to the base language translation folder.");
const QString kNoLanguageFolder = QStringLiteral("There is a problem creating a new language destination folder.");
const QString kReviewReport = QStringLiteral("Would you like to review a report of translation errors?");

bool IsCHM(const BookSettings& book) { return IsCHMTarget(book.Target()); }

bool IsBundle(const BookSettings& book) { return Text::Equals(book.Target(), kAppleTarget) && book.isAppleBundle; }

// Where the built base-language output is, where language folders go, and whether a language
// folder has the web sub-folder level below it.
struct Layout {
    QString htmlFolder;
    QString languageRoot;
    bool webSubFolder = false;
};

Layout LayoutOf(const BookSettings& book, const QString& destination)
{
    Layout layout;
    const QDir dest(destination);
    if (IsBundle(book)) {
        layout.htmlFolder = AppleHelpBundle::GetBundleBaseLanguageFolder(book, destination);
        if (!layout.htmlFolder.isEmpty())
            layout.languageRoot = QFileInfo(layout.htmlFolder).absolutePath();
        return layout;
    }
    const QString base = SafeFiles::SafeChildPath(destination, book.baselanguage);
    if (IsCHM(book)) {
        layout.htmlFolder = base;
        layout.languageRoot = destination;
        return layout;
    }
    // The build writes destination / base language / title.
    layout.htmlFolder = base.isEmpty() ? QString() : SafeFiles::SafeChildPath(base, book.Title());
    layout.languageRoot = book.isAppleBundle ? base : destination;
    layout.webSubFolder = !book.isAppleBundle;
    return layout;
}

bool IsRealFolder(const QString& path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.isDir() && !info.isSymLink();
}

// The language files of the folder, in name order.
QStringList LanguageFiles(const QString& folder)
{
    QStringList files;
    const QFileInfoList entries
        = QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (Text::EndsWith(entry.fileName(), TranslationApplier::kLanguageExtension))
            files.append(entry.absoluteFilePath());
    }
    return files;
}

// Removes a folder the run makes again as a build removes its output: what the record holds is
// deleted, anything else goes to the Trash. The problem, or empty.
QString RemoveTree(const QString& item, const BuildRecord& record)
{
    if (!IsRealFolder(item))
        return ExportFolders::RemoveOrTrash(item, record);
    if (QString problem = ExportFolders::CleanFolderContents(item, true, true, record); !problem.isEmpty())
        return problem;
    QDir().rmdir(item);
    return {};
}

// Shows the step again now and then while a long copy or clean-up runs, so that its display
// keeps moving; nothing without a progress display.
std::function<void()> KeepShowing(Progress* progress, const QString& step)
{
    if (progress == nullptr)
        return {};
    return BusyScope::AtMostEvery(100, [progress, step] { progress->ShowProgress(step, 0, 0, QString()); });
}

// The run's copies: the next build or run makes them again, so no file waits for the disk.
ExportFolders::CopyOptions Copying(Progress* progress, const QString& step)
{
    return { KeepShowing(progress, step), SafeFiles::Sync::Deferred };
}

bool Cancelled(const ApplyTranslationsParams& params) { return params.cancel != nullptr && params.cancel->load(); }

} // namespace

namespace TranslationApplier {

bool RefusedLanguage(const QString& language, const BookSettings& book)
{
    if (language.isEmpty() || language == u"." || language == u".." || language.contains(u'/')
        || language.contains(u'\\') || language.contains(QChar(0)))
        return true;
    return Text::Equals(language, book.baselanguage) || Text::Equals(language, book.Title())
        || Text::Equals(language, QString::fromUtf16(ExportFolders::kTranslationBaseFolder));
}

ApplyTranslationsResult ApplyTranslations(const ApplyTranslationsParams& params)
{
    ApplyTranslationsResult result;
    UserPrompts& prompts = *params.prompts;
    const BookSettings* book = params.book;
    if (book == nullptr) {
        prompts.myAlert(kInvalidBook, false);
        return result;
    }
    if (!IsRealFolder(params.folder)) {
        prompts.Beep();
        return result;
    }
    const QStringList files = LanguageFiles(params.folder);
    if (files.isEmpty()) {
        prompts.myAlert(kNoLanguageFiles, true);
        return result;
    }
    const QString destination = book->DestFolder();
    if (destination.isEmpty()) {
        prompts.myAlert(kInvalidDestination, true);
        return result;
    }
    if (!book->exportForLocalization) {
        if (prompts.MyConfirm(kEnableLocalization, true) && params.editSettings)
            params.editSettings();
        return result;
    }
    const QString baseFolder
        = SafeFiles::SafeChildPath(destination, QString::fromUtf16(ExportFolders::kTranslationBaseFolder));
    if (baseFolder.isEmpty()) {
        prompts.myAlert(kNoBaseFolder, true);
        return result;
    }
    if (!IsRealFolder(destination)) {
        prompts.myAlert(kInvalidDestination, true);
        return result;
    }
    const Layout layout = LayoutOf(*book, destination);
    if (!IsRealFolder(layout.htmlFolder)) {
        prompts.myAlert(kNoHTMLFolder, true);
        return result;
    }

    // What the run writes counts as the build's output, so the next build deletes it unasked.
    const BuildRecord before = BuildRecord::Snapshot(destination);
    const BuildRecord previous = BuildRecord::Load(destination);
    const auto finish = [&] {
        BuildRecord::SaveAfterBuild(destination, before, previous);
        if (params.progress != nullptr)
            params.progress->EndProgress();
        return result;
    };

    // The base folder's copy is the first language's copying.
    const QString firstStep = QStringLiteral("Copying language files and folders for ") + LanguageName(files.first());
    if (params.progress != nullptr)
        params.progress->ShowProgress(firstStep, 0, 0, QString());
    const ExportFolders::CopyOptions baseCopy = Copying(params.progress, firstStep);
    if (QFileInfo::exists(baseFolder)) {
        // A later run: the base output is made again from the base folder.
        if (const QString problem = RemoveTree(layout.htmlFolder, previous); !problem.isEmpty()) {
            prompts.myAlert(problem, true);
            return finish();
        }
        if (ExportFolders::CopyFolderContents(baseFolder, layout.htmlFolder, baseCopy) != 0) {
            prompts.myAlert(kBaseCopyBack, true);
            return finish();
        }
    } else {
        const qint32 failed = ExportFolders::CopyFolderContents(layout.htmlFolder, baseFolder, baseCopy);
        if (failed != 0) {
            prompts.myAlert(failed < 0 ? kNoBaseFolder
                                       : QStringLiteral("There was a problem copying ") + QString::number(failed)
                        + QStringLiteral(" file(s) to the base language translation folder."),
                true);
            return finish();
        }
    }

    for (const QString& file : files) {
        if (Cancelled(params))
            return finish();
        const QString language = LanguageName(file);
        if (RefusedLanguage(language, *book)) {
            result.errors.append(QStringLiteral("Couldn't open ") + language
                + QStringLiteral(" language file. Translating all its files was aborted."));
            continue;
        }
        const QString step = QStringLiteral("Copying language files and folders for ") + language;
        if (params.progress != nullptr)
            params.progress->ShowProgress(step, 0, 0, QString());
        if (!IsRealFolder(layout.languageRoot)) {
            prompts.myAlert(kNoLanguageFolder, true);
            return finish();
        }
        const QString languageTop = SafeFiles::SafeChildPath(layout.languageRoot, language);
        if (languageTop.isEmpty()) {
            prompts.myAlert(kNoLanguageFolder, true);
            return finish();
        }
        if (QFileInfo::exists(languageTop) || QFileInfo(languageTop).isSymLink()) {
            if (const QString problem = RemoveTree(languageTop, previous); !problem.isEmpty()) {
                prompts.myAlert(problem, true);
                return finish();
            }
        }
        QString languageFolder = languageTop;
        if (layout.webSubFolder)
            languageFolder = SafeFiles::SafeChildPath(languageTop, book->Title());
        if (languageFolder.isEmpty() || !QDir().mkpath(languageFolder)) {
            prompts.myAlert(kNoLanguageFolder, true);
            return finish();
        }
        if (ExportFolders::CopyFolderContents(baseFolder, languageFolder, Copying(params.progress, step)) < 0) {
            prompts.myAlert(QStringLiteral("There was a problem copying the files for the \"") + language
                    + QStringLiteral("\" folder.\n\nYou may want to make sure you have exported HTML for this Help "
                                     "book and try again."),
                true);
            return finish();
        }
        result.errors += ApplyTranslationForOneLanguage(*book, file, languageFolder, params.locales, params.progress);
    }
    result.completed = true;
    if (result.errors.isEmpty()) {
        // The last language's step stays up while the base output loses its markers.
        const QString lastStep
            = QStringLiteral("Applying translations to ") + LanguageName(files.last()) + QStringLiteral(" files");
        if (params.progress != nullptr)
            params.progress->ShowProgress(lastStep, 0, 0, QString());
        RemoveTranslationTags(layout.htmlFolder, IsCHM(*book) ? QStringLiteral(".htm") : QStringLiteral(".html"),
            KeepShowing(params.progress, lastStep));
        finish();
        prompts.myAlert(kComplete, false);
        return result;
    }
    finish();
    if (prompts.MyConfirm(kReviewReport, true) && params.showReport)
        params.showReport(result.errors, kReportTitle);
    return result;
}

} // namespace TranslationApplier
