// The translation run over a folder of language files: the base folder, one language folder per
// language file, and the report at its end.

#include "translation/TranslationApplier.h"

#include "foundation/BusyScope.h"

#include "export/BuildJournal.h"
#include "export/BuildRecord.h"
#include "export/CHMProject.h"
#include "export/ExportFolders.h"
#include "foundation/Progress.h"
#include "foundation/TextHelpers.h"
#include "foundation/UserPrompts.h"
#include "html/HTMLUtils.h"
#include "model/BookSettings.h"
#include "platform/SafeFiles.h"

#include <QDir>
#include <QFileInfo>

#include <memory>
#include <optional>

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
        // Where the bundle's build put its base language, found without making any folder of it.
        QString folder = destination;
        for (const QString& name : QStringList { book.Title() + QStringLiteral(".help"), QStringLiteral("Contents"),
                 QStringLiteral("Resources"), book.baselanguage + QStringLiteral(".lproj") }) {
            if (!folder.isEmpty())
                folder = SafeFiles::SafeChildPath(folder, name);
        }
        layout.htmlFolder = book.baselanguage.isEmpty() ? QString() : folder;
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

// Whether the folder holds a build of the book's target: the project file of an HTML Help
// build, the home page or the pages of any other (a book of only its home page has no other
// page). A build for another target that shares the folder's name (a site's base-language
// folder, where an HTML Help build would be) is no source for the run.
bool HoldsBuildOf(const BookSettings& book, const QString& folder)
{
    if (!IsRealFolder(folder))
        return false;
    if (IsCHM(book))
        return QFileInfo(SafeFiles::SafeChildPath(folder, CHMProject::ProjectFileName(book))).isFile();
    const QString home = HTMLUtils::HomePageFile(folder, &book, QStringLiteral(".html"));
    if (!home.isEmpty() && QFileInfo(home).isFile())
        return true;
    const QString pages = SafeFiles::SafeChildPath(folder, QStringLiteral("html"));
    return IsRealFolder(pages) && !QDir(pages).entryList({ QStringLiteral("*.html") }, QDir::Files).isEmpty();
}

QString NoBuildOfTarget(const BookSettings& book, const QString& folder)
{
    return QStringLiteral("There is no ") + book.Target() + QStringLiteral(" build of this Help book in ") + folder
        + QStringLiteral(". Export the book for this target, then apply the language files again.");
}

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
    if (!HoldsBuildOf(*book, layout.htmlFolder)) {
        prompts.myAlert(NoBuildOfTarget(*book, layout.htmlFolder), true);
        return result;
    }

    // What the run writes counts as the build's output, so the next build deletes it unasked.
    const BuildRecord before = BuildRecord::Snapshot(destination);
    const BuildRecord previous = BuildRecord::Load(destination);
    // A run killed part-way leaves a record of what it wrote, as a build does.
    std::optional<BuildJournal> journal;
    journal.emplace(destination, previous);
    const auto finish = [&] {
        journal.reset();
        BuildRecord::SaveAfterBuild(destination, before, previous);
        if (params.progress != nullptr)
            params.progress->EndProgress();
        return result;
    };

    // The base output is made ready for the first language file that can be read, so that a run
    // in which none can changes nothing.
    bool basePrepared = false;
    const auto prepareBase = [&](const QString& step) {
        const ExportFolders::CopyOptions baseCopy = Copying(params.progress, step);
        // A base folder copied from a build for another target is made again from this one.
        if (QFileInfo::exists(baseFolder) && !HoldsBuildOf(*book, baseFolder)) {
            if (const QString problem = RemoveTree(baseFolder, previous); !problem.isEmpty()) {
                prompts.myAlert(problem, true);
                return false;
            }
        }
        if (QFileInfo::exists(baseFolder)) {
            // A later run: the base output is made again from the base folder.
            if (const QString problem = RemoveTree(layout.htmlFolder, previous); !problem.isEmpty()) {
                prompts.myAlert(problem, true);
                return false;
            }
            if (ExportFolders::CopyFolderContents(baseFolder, layout.htmlFolder, baseCopy) != 0) {
                prompts.myAlert(kBaseCopyBack, true);
                return false;
            }
            return true;
        }
        const qint32 failed = ExportFolders::CopyFolderContents(layout.htmlFolder, baseFolder, baseCopy);
        if (failed != 0) {
            prompts.myAlert(failed < 0 ? kNoBaseFolder
                                       : QStringLiteral("There was a problem copying ") + QString::number(failed)
                        + QStringLiteral(" file(s) to the base language translation folder."),
                true);
            return false;
        }
        return true;
    };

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
        // Read before its folder is touched: the earlier output of a file that cannot be read stays.
        QString unread;
        const std::unique_ptr<LanguageFile> languageFile = ReadLanguageFile(file, unread, params.progress);
        if (!languageFile) {
            result.errors.append(unread);
            continue;
        }
        if (params.progress != nullptr)
            params.progress->ShowProgress(step, 0, 0, QString());
        if (!basePrepared) {
            if (!prepareBase(step))
                return finish();
            basePrepared = true;
        }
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
        result.errors += ApplyTranslationForOneLanguage(
            *book, *languageFile, languageFolder, params.locales, params.progress, params.contents);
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
