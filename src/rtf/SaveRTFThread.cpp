/*
 * Exports a whole book, or one page, as an RTF file. For a book, the calling thread first copies
 * page texts, titles and options into a snapshot; a worker thread then runs every page through
 * RTFTransformer twice, once to fill the shared font and colour tables and once to collect the
 * bodies. The heading font is chosen between the two passes, and the document is joined and
 * written only when both have finished. Progress and the final result travel back to the thread
 * that started the job. A single page is converted and written directly on the calling thread.
 */
#include "rtf/SaveRTFThread.h"

#include "foundation/BusyScope.h"
#include "foundation/UnhandledExceptions.h"
#include "model/BookSettings.h"
#include "model/FolderRef.h"
#include "model/GlossaryEntry.h"
#include "model/ModelContext.h"
#include "model/PageFiles.h"
#include "model/StyleDef.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "platform/SafeFiles.h"
#include "rtf/RTFTransformer.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QSaveFile>
#include <QThread>

namespace {

const QString kGathering = QStringLiteral("Gathering information");
const QString kSaving = QStringLiteral("Saving...");
const QString kNoIndex = QStringLiteral("Can't access the Help book internal index.");
const QString kCannotCreate = QStringLiteral("There was a problem creating the destination file.");
const QString kNoSourceFile = QStringLiteral("Can't access the source file for this page.");
const QString kSaveFirst = QStringLiteral("Please save your changes (choose File>Save) before proceeding.");
const QString kPageCannotCreate = QStringLiteral("There was a problem creating the file. Please make sure you are not "
                                                 "trying to overwrite a file that is already open.");

// Hands each report on to the target on the thread that owns the QThread object: calls queued
// to that object run there. The target must outlive the job.
class QueuedProgress final : public Progress {
public:
    // The thread pointer is still null at construction; Start fills the holder before the thread
    // runs.
    QueuedProgress(std::shared_ptr<QThread*> thread, Progress* target)
        : pThread(std::move(thread))
        , pTarget(target)
    {
    }
    void ShowProgress(const QString& step, qint64 done, qint64 total, const QString& message) override
    {
        Progress* target = pTarget;
        // The lambda copies its values and the target pointer but not this object, so a report
        // still waiting in the queue does not need the relay to exist. Reports still queued when
        // the QThread object is deleted are dropped by Qt.
        QMetaObject::invokeMethod(
            *pThread, [target, step, done, total, message] { target->ShowProgress(step, done, total, message); },
            Qt::QueuedConnection);
    }

private:
    std::shared_ptr<QThread*> pThread;
    Progress* pTarget;
};

// Appends text after RTF that may end in a control word: a letter, digit, blank or minus sign
// at the join would be read into that word, so a delimiting blank goes between.
void AppendAfterControlWord(QString& out, const QString& text)
{
    if (!text.isEmpty()) {
        const QChar c = text.front();
        if (c.isLetterOrNumber() || c == u' ' || c == u'-')
            out += u' ';
    }
    out += text;
}

// The file is declared as code page 1252; anything outside ASCII that reached the text goes
// out as a Unicode escape so that no reader guesses at its bytes, and the pages' own escapes are
// put in the signed form that readers take.
QByteArray RTFBytes(const QString& text)
{
    const QString rtf = RTFHelpers::SignedUnicodeEscapes(text);
    QByteArray bytes;
    bytes.reserve(rtf.size());
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const QChar c = rtf[i];
        // Characters in the ASCII range are passed through unescaped, because by now the text is
        // finished RTF and its backslashes and braces are markup.
        if (c.unicode() < 128) {
            bytes += char(c.unicode());
            continue;
        }
        QString character(c);
        // The two halves of a surrogate pair make one character and are handed over together; the
        // extra ++i keeps the second half from being taken again.
        if (c.isHighSurrogate() && i + 1 < rtf.size() && rtf[i + 1].isLowSurrogate())
            character += rtf[++i];
        bytes += RTFHelpers::EncodeRTFText(character).toLatin1();
    }
    return bytes;
}

// Names missing from the table are added to missing, when it is given, once each.
RTFHelpers::PlaceholderLookup LookupIn(const RTFPlaceholderTable* table, QStringList* missing = nullptr)
{
    // The function holds plain pointers to the table and the list, so both must live as long as
    // any transformer that was given it.
    return [table, missing](const QString& name) -> std::optional<RTFHelpers::PlaceholderText> {
        if (const RTFHelpers::PlaceholderText* entry = table->Find(name))
            return *entry;
        // Spellings that differ only in case count as one name, and the first spelling met is
        // kept.
        if (missing != nullptr && !missing->contains(name, Qt::CaseInsensitive))
            missing->append(name);
        return std::nullopt;
    };
}

QString PageNamed(const RTFExportPage& page)
{
    return u'"' + page.title + QStringLiteral("\" (") + QString::number(page.id) + u')';
}

// Whether a new file can be put at the path: a temporary file beside it can be made. Nothing on
// disk changes.
bool CanCreate(const QString& path)
{
    if (QFileInfo(path).isDir())
        return false;
    QSaveFile probe(path);
    if (!probe.open(QIODevice::WriteOnly))
        return false;
    // A QSaveFile puts its content at the path only on commit, which is not called here.
    probe.cancelWriting();
    return true;
}

} // namespace

RTFHelpers::PlaceholderText PlaceholderTextOf(const GlossaryEntry& entry)
{
    RTFHelpers::PlaceholderText text;
    text.fullText = entry.FullText();
    // An entry without a style leaves the three flags at their defaults.
    if (entry.Style) {
        text.bold = entry.Style->Bold;
        text.italic = entry.Style->Italic;
        text.underline = entry.Style->Underline;
    }
    return text;
}

RTFPlaceholderTable PlaceholderTableOf(const OrderedDict<QString, std::shared_ptr<GlossaryEntry>>& library)
{
    RTFPlaceholderTable table;
    for (int i = 0; i < library.Count(); ++i) {
        // Null entries are passed over. The key is the entry's own KeyName, not the key it has in
        // the library, so lookups go by that name.
        if (const auto& entry = library.ValueAt(i))
            table.SetValue(entry->KeyName(), PlaceholderTextOf(*entry));
    }
    return table;
}

// Reads the preferences once, so that a running job keeps the same options from its first page to
// its last.
RTFExportOptions RTFExportOptions::FromPreferences()
{
    RTFExportOptions options;
    options.includeIDs = Preferences::BooleanValue(PreferenceKeys::kRTFIDs, false);
    options.idLabels = Preferences::BooleanValue(PreferenceKeys::kRTFIDLabels, false);
    options.includeTitles = Preferences::BooleanValue(PreferenceKeys::kRTFTitles, false);
    options.titleLabels = Preferences::BooleanValue(PreferenceKeys::kRTFTitleLabels, false);
    options.headingSize = Preferences::IntegerValue(PreferenceKeys::kRTFTextSize, 0);
    options.headingFont = Preferences::StringValue(PreferenceKeys::kRTFSaveFont, QString());
    options.linkTargets = Preferences::BooleanValue(PreferenceKeys::kRTFLinks, false);
    options.translationTagColor = Preferences::StringValue(PreferenceKeys::kTranslationTagColor, QString());
    return options;
}

// Collects on the calling thread what the job needs from the live model, so that the worker does
// not walk the folder tree or read page files. All page texts are therefore in memory at once.
RTFExportSnapshot RTFExportSnapshot::Take(
    const ModelContext& context, const RTFPlaceholderTable& placeholders, const RTFExportOptions& options)
{
    RTFExportSnapshot snapshot;
    snapshot.book = context.CurrentBook;
    snapshot.placeholders = placeholders;
    snapshot.options = options;
    if (context.CurrentBook)
        snapshot.sourceFolder = context.CurrentBook->SrcFolder();
    // Without a root the snapshot has no pages, and a job made from it writes a document that
    // holds only its tables.
    const FolderRefPtr root = context.BookRef;
    if (!root)
        return snapshot;
    snapshot.pageCount = root->TotalCount(0);
    QList<FolderRefPtr> nodes;
    root->HierarchyRefs(nodes);
    snapshot.pages.reserve(nodes.size());
    for (const FolderRefPtr& node : nodes) {
        RTFExportPage page;
        page.id = node->id;
        page.parent = node->parent;
        page.directory = node->directory;
        page.title = node->DisplayName(context);
        // A page without a file has no text at all, not an empty one.
        const QString file = node->SourceFile(context);
        // Otherwise rtf stays unset, which SaveAllRTFWritePage reports as a missing page file; an
        // empty text would be written as an empty page.
        if (!file.isEmpty() && QFileInfo(file).isFile())
            page.rtf = PageFiles::PageRTFForFolderRef(context, node.get());
        snapshot.pages.append(std::move(page));
        BusyScope::Yield();
    }
    return snapshot;
}

// --- The job ---

const QString SaveRTFThread::kDoneMessage = QStringLiteral("Done saving to RTF file.");
const QString SaveRTFThread::kWriteFailedMessage
    = QStringLiteral("There was a problem writing the RTF file. Any earlier file of that name is unchanged.");

namespace {

// Expects a path that is already resolved; only the folder is resolved here.
bool IsInside(const QString& path, const QString& folder)
{
    // A book without such a folder has nothing to protect there.
    if (folder.isEmpty())
        return false;
    const QString resolved = SafeFiles::ResolvedPath(folder);
    // The slash is part of the comparison so that "/books/ab/x.rtf" is not taken to be inside
    // "/books/a". The root folder already ends in its slash and would otherwise be compared as
    // "//".
    return path == resolved || (resolved == u"/" ? path.startsWith(u'/') : path.startsWith(resolved + u'/'));
}

} // namespace

// Returns the reason for turning the path down, or an empty text when it may be written. The
// checks use the resolved target, while the message shows the path as the user chose it.
QString RTFOutputRefusal(const QString& path, const BookSettings& book)
{
    if (path.isEmpty())
        return {};
    // Where the write would land, through every link, whether it exists yet or not.
    const QString target = SafeFiles::ResolvedPath(path);
    if (target.isEmpty())
        return QStringLiteral("The RTF file ") + path
            + QStringLiteral(" cannot be written: its links go round in a loop. Choose another file.");
    const auto refusal = [&path](const QString& what) -> QString {
        return QStringLiteral("The RTF file ") + path + QStringLiteral(" would replace ") + what
            + QStringLiteral("; choose a file outside the book's folders.");
    };
    if (IsInside(target, book.SrcFolder()))
        return refusal(QStringLiteral("a file in the book's source folder"));
    if (IsInside(target, book.ImageFolder))
        return refusal(QStringLiteral("a file in the book's images folder"));
    // For the settings file and the database only the file itself is refused; other names beside
    // them are allowed unless a folder check above caught them.
    if (!book.File().isEmpty() && target == SafeFiles::ResolvedPath(book.File()))
        return refusal(QStringLiteral("the book's settings file"));
    if (!book.DBFile().isEmpty() && target == SafeFiles::ResolvedPath(book.DBFile()))
        return refusal(QStringLiteral("the book's database"));
    return {};
}

// The target is resolved once, here, and RunReporting writes to that result rather than to
// pOutputFile. A refusal is only stored; RunReporting returns it as its message before any page is
// converted.
SaveRTFThread::SaveRTFThread(QString outputFile, RTFExportSnapshot snapshot)
    : pOutputFile(std::move(outputFile))
    , pSnapshot(std::move(snapshot))
    , pTarget(SafeFiles::ResolvedPath(pOutputFile))
{
    if (pSnapshot.book)
        pRefusal = RTFOutputRefusal(pOutputFile, *pSnapshot.book);
}

// Run works on the calling thread and reports straight to pProgress, whereas Start passes a relay
// to RunReporting instead.
SaveRTFResult SaveRTFThread::Run() { return RunReporting(pProgress); }

// Gives the finished document without writing a file, so a stored refusal plays no part here.
std::optional<QString> SaveRTFThread::Build() { return BuildReporting(pProgress); }

// Ends in one of four ways: refused, cancelled (without a message), written, or failed to write.
// Only a written file sets ok and carries the list of problems.
SaveRTFResult SaveRTFThread::RunReporting(Progress* progress)
{
    SaveRTFResult result;
    if (!pRefusal.isEmpty()) {
        result.message = pRefusal;
        return result;
    }
    const std::optional<QString> text = BuildReporting(progress);
    // Set before the outcome is known, so a cancelled job also tells how many pages it had got
    // through.
    result.pagesWritten = pPagesWritten;
    if (!text) {
        result.cancelled = true;
    } else if (SafeFiles::AtomicWriteResolved(pTarget, RTFBytes(*text))) {
        result.ok = true;
        result.problems = pProblems;
        // The problems come first, one to a line, and the closing message is last.
        result.message = (QStringList(pProblems) << kDoneMessage).join(u'\n');
    } else {
        result.message = kWriteFailedMessage;
    }
    if (progress != nullptr)
        progress->EndProgress();
    return result;
}

std::optional<QString> SaveRTFThread::BuildReporting(Progress* progress)
{
    // Everything a build collects is reset here, so building again does not carry over fonts,
    // counts or problems from the time before.
    fonts = std::make_shared<RTFFontTable>();
    Colors = std::make_shared<RTFColorTable>();
    fontNum.clear();
    pPagesWritten = 0;
    pProblems.clear();
    pMissingPlaceholders.Clear();

    if (progress != nullptr)
        progress->ShowProgress(kGathering, 0, 0, QString());
    // The first pass gets no output text, since its bodies are thrown away; what counts is what it
    // adds to the tables.
    if (!SaveAllRTFChapters(true, nullptr, progress))
        return std::nullopt;
    // Must stand between the passes: the lookup needs the fonts of all pages, and PageHeading
    // needs the answer from the first page written.
    GetHeadingFontNum();
    QString body;
    if (!SaveAllRTFChapters(false, &body, progress))
        return std::nullopt;
    // Each missing placeholder once, with the first few pages that use it.
    for (const auto& [name, pages] : pMissingPlaceholders) {
        // Five pages give three names and "and 2 more pages"; four give "and 1 more page".
        constexpr qsizetype kNamed = 3;
        QString where = pages.mid(0, kNamed).join(QStringLiteral(", "));
        if (pages.size() > kNamed)
            where += QStringLiteral(" and ") + QString::number(pages.size() - kNamed)
                + (pages.size() - kNamed == 1 ? QStringLiteral(" more page") : QStringLiteral(" more pages"));
        pProblems.append(QStringLiteral("The placeholder \"") + name
            + QStringLiteral("\", which the library does not hold, was written as empty text in ") + where + u'.');
    }
    // The tables are written after the bodies, so whatever a body refers to is listed.
    QString text = RTFOpen();
    text += body;
    // Closes the group that RTFOpen leaves open.
    text += u'}';
    return text;
}

bool SaveRTFThread::SaveAllRTFChapters(bool gathering, QString* out, Progress* progress)
{
    for (qsizetype i = 0; i < pSnapshot.pages.size(); ++i) {
        // Cancelling takes effect between pages; a page already begun is finished first.
        if (IsCancelled())
            return false;
        if (!gathering && progress != nullptr)
            progress->ShowProgress(kSaving, i + 2, pSnapshot.pageCount, QString());
        SaveAllRTFWritePage(pSnapshot.pages[i], gathering, out);
    }
    // Asked once more because a cancel during the last page would otherwise go unnoticed.
    return !IsCancelled();
}

void SaveRTFThread::SaveAllRTFWritePage(const RTFExportPage& page, bool gathering, QString* out)
{
    const bool writing = !gathering && out != nullptr;
    // Both passes skip such a page, but only the writing pass notes it, so the problem is listed
    // once.
    if (!page.rtf) {
        if (writing)
            pProblems.append(QStringLiteral("The page file of ") + PageNamed(page)
                + QStringLiteral(" is missing; the page was left out."));
        return;
    }
    const RTFExportOptions& options = pSnapshot.options;
    RTFTransformContext context;
    const QString& stored = *page.rtf;
    // Captured by reference without a copy: the text belongs to the snapshot, which outlives the
    // transformer made below.
    context.pageRTF = [&stored](const FolderRef&) { return stored; };
    context.sourceFolder = pSnapshot.sourceFolder;
    QStringList missing;
    // The gathering pass meets the same placeholders, so names are collected only while writing.
    context.placeholder = LookupIn(&pSnapshot.placeholders, writing ? &missing : nullptr);
    // Both options are set explicitly, because a transformer that finds them unset reads the
    // preferences itself, here from the worker thread.
    context.addLinkTargets = options.linkTargets;
    context.translationTagColor = options.translationTagColor;
    context.convertTranslationTags = pSnapshot.convertTranslationTags;

    // A stand-alone node built from the snapshot, so that the live folder tree is not touched
    // while the user may be changing it.
    FolderRef node(page.id, page.title, page.parent);
    node.directory = page.directory;
    // The links are only read when they are written out.
    const BookSettings* book = options.linkTargets ? pSnapshot.book.get() : nullptr;
    const RTFTransformer transformer(&node, book, gathering, fonts, Colors, std::move(context));
    // The tables passed in are not null, so these are the same objects, grown by this page.
    fonts = transformer.Fonts();
    Colors = transformer.Colors();
    if (!writing)
        return;
    // LookupIn lists a name once per page, so a page that uses a placeholder several times appears
    // once in that name's list.
    for (const QString& name : missing) {
        QStringList* pages = pMissingPlaceholders.Find(name);
        if (pages == nullptr)
            pMissingPlaceholders.SetValue(name, { PageNamed(page) });
        else
            pages->append(PageNamed(page));
    }

    // A page's body writes only what changes from plain text, so each page starts from plain
    // text rather than from where the page before it ended. Readers take the Unicode skip count
    // for a character property, which the reset sets back to 1: it is set again.
    QString prefix = QStringLiteral("\\par\\par\\pard\\plain\\uc0");
    if (options.includeIDs || options.includeTitles)
        AppendAfterControlWord(prefix, PageHeading(page));
    AppendAfterControlWord(prefix, transformer.RTFBody());
    *out += prefix;
    ++pPagesWritten;
}

// With ID 12, title "Intro", both labels, size 12 and font f0 the result is "\b\f0\fs24 ID: 12
// Title: Intro\par \b0". The paragraph mark belongs to the title, so an ID alone stands on the
// same line as the start of the page's text.
QString SaveRTFThread::PageHeading(const RTFExportPage& page) const
{
    const RTFExportOptions& options = pSnapshot.options;
    QString heading = QStringLiteral("\\b");
    if (!fontNum.isEmpty())
        heading += u'\\' + fontNum;
    // RTF gives font sizes in half points, hence the doubling: 12 becomes "\fs24". Widening to 64
    // bits first keeps a very large setting from overflowing. The blank ends the control word and
    // is not shown.
    heading += QStringLiteral("\\fs") + QString::number(qint64(options.headingSize) * 2) + u' ';
    if (options.includeIDs) {
        if (options.idLabels)
            heading += QStringLiteral("ID: ");
        heading += QString::number(page.id) + QStringLiteral("      ");
    }
    if (options.includeTitles) {
        if (options.titleLabels)
            heading += QStringLiteral("Title: ");
        // A title is plain text, so its backslashes, braces and non-ASCII characters must be
        // encoded before it joins the markup.
        heading += RTFHelpers::EncodeRTFText(page.title) + QStringLiteral("\\par ");
    }
    heading += QStringLiteral("\\b0");
    return heading;
}

void SaveRTFThread::GetHeadingFontNum()
{
    fontNum.clear();
    if (!pSnapshot.options.headingFont.isEmpty())
        fontNum = RTFTables::RTFFont(*fonts, pSnapshot.options.headingFont);
    // The heading font is only looked up, never added; the fallback must name a listed font.
    if (fontNum.isEmpty() && fonts->HasKey(QStringLiteral("f0")))
        fontNum = QStringLiteral("f0");
    // Last resort when there is no "f0" either: the first font gathered. With an empty table
    // fontNum stays empty and PageHeading leaves the font word out.
    if (fontNum.isEmpty() && !fonts->IsEmpty())
        fontNum = fonts->Key(0);
}

QString SaveRTFThread::RTFOpen() const
{
    return QStringLiteral("{\\rtf1\\ansi\\ansicpg1252") + RTFTables::FontTableRTF(*fonts)
        + RTFTables::ColorTableRTF(*Colors) + QStringLiteral("\\uc0 ");
}

QThread* SaveRTFThread::Start(const std::shared_ptr<SaveRTFThread>& job, Done done)
{
    // Shared by the worker, which fills it, and the finished handler, which reads it once the
    // worker is done; neither has to outlive the other.
    auto result = std::make_shared<SaveRTFResult>();
    // The relay needs the QThread before the thread's function exists; it reads it through
    // this holder once the thread runs.
    auto holder = std::make_shared<QThread*>(nullptr);
    std::shared_ptr<QueuedProgress> relay;
    if (job->pProgress != nullptr)
        relay = std::make_shared<QueuedProgress>(holder, job->pProgress);
    // The copy of the job pointer keeps the job alive while it runs, even if the caller drops its
    // own.
    QThread* thread = QThread::create([job, result, relay] {
        // An exception that left the thread's function would end the whole program, so each is
        // caught here and handed on.
        try {
            *result = job->RunReporting(relay.get());
        } catch (...) {
            // The application reports it; the job ends without a message of its own.
            result->cancelled = true;
            UnhandledExceptions::Forward(std::current_exception());
        }
    });
    *holder = thread;
    // With the QThread object as context the handler runs on the thread that owns that object, not
    // on the worker, so done may touch the user interface there. The connection is made before
    // start so that even a very short job is noticed.
    QObject::connect(thread, &QThread::finished, thread, [thread, result, done = std::move(done)] {
        if (done)
            done(*result);
        // The thread object deletes itself after done has run, so a caller must not delete the
        // returned pointer or keep it beyond that.
        thread->deleteLater();
    });
    // Starts last, when the holder, the relay and the handler are all in place.
    thread->start();
    return thread;
}

// --- The commands ---

std::shared_ptr<SaveRTFThread> SaveAllToRTF(SaveAllToRTFHost& host, UserPrompts& prompts, Progress& progress)
{
    const ModelContext* context = host.MainWin();
    if (context == nullptr || context->SourceFolder.isEmpty()) {
        prompts.myAlert(kNoIndex, true);
        return nullptr;
    }
    // cleanPath drops a trailing slash, after which fileName would be empty: "/books/Guide/"
    // suggests "Guide Styled Text.rtf".
    const QString folderName = QFileInfo(QDir::cleanPath(context->SourceFolder)).fileName();
    const QString path
        = prompts.ChooseSaveFile(QStringLiteral("Save RTF as..."), folderName + QStringLiteral(" Styled Text.rtf"));
    if (path.isEmpty())
        return nullptr;
    if (context->CurrentBook) {
        // The job checks this again for itself; asking here tells the user before all the pages
        // are read.
        if (const QString refusal = RTFOutputRefusal(path, *context->CurrentBook); !refusal.isEmpty()) {
            prompts.myAlert(refusal, true);
            return nullptr;
        }
    }
    // An existing file is replaced only when the new one is complete, so it is not deleted here.
    if (!CanCreate(SafeFiles::ResolvedPath(path))) {
        prompts.myAlert(kCannotCreate, true);
        return nullptr;
    }

    // The cursor stays set after this function returns, until the job's done function resets it,
    // which happens after a cancel as well.
    host.SetWaitCursor(true);
    RTFExportSnapshot snapshot
        = RTFExportSnapshot::Take(*context, host.Placeholders(), RTFExportOptions::FromPreferences());
    // Take does not fill this in, so it has to be set before the snapshot is moved into the job.
    snapshot.convertTranslationTags = host.TranslationTags();
    auto job = std::make_shared<SaveRTFThread>(path, std::move(snapshot));
    job->SetProgress(&progress);
    // The host and the prompts are held by reference and the progress by pointer, so all three
    // must outlive the job.
    QThread* thread = SaveRTFThread::Start(job, [&host, &prompts](const SaveRTFResult& result) {
        host.SetWaitCursor(false);
        // A cancelled job has no message to show.
        if (!result.cancelled)
            prompts.myAlert(result.message, true);
    });
    host.JobThread(thread);
    return job;
}

bool SaveAsRTF(const SaveAsRTFRequest& request, UserPrompts& prompts)
{
    // A missing page or context leads to the same alert as a missing file, and the code below can
    // rely on both being set.
    const QString file = request.page != nullptr && request.context != nullptr
        ? request.page->SourceFile(*request.context)
        : QString();
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        prompts.myAlert(kNoSourceFile, true);
        return false;
    }
    // The conversion reads the file on disk, so changes not yet saved would be left out without
    // notice.
    if (request.isDirty) {
        prompts.myAlert(kSaveFirst, false);
        return false;
    }

    // Converted before the dialog opens, so a cancel has nothing left to undo.
    RTFTransformContext context;
    // Reads the page's real source file instead of letting the transformer build "<id>.xml" from a
    // folder. The reference is good because the transformer does not leave this function.
    context.pageRTF = [&file](const FolderRef&) { return PageFiles::PageRTFForFile(file); };
    // No list is passed for missing names, so they are not reported for a single page.
    context.placeholder = LookupIn(&request.placeholders);
    context.convertTranslationTags = request.convertTranslationTags;
    // Without shared tables and with gathering off, the page gets tables of its own, and GetRTF
    // returns a complete document that lists them. The link and colour options are left unset and
    // so come from the preferences.
    const RTFTransformer transformer(request.page, request.book, false, nullptr, nullptr, std::move(context));
    const QString rtf = transformer.GetRTF();

    const QString path
        = prompts.ChooseSaveFile(QStringLiteral("Save RTF file as:"), request.pageTitle + QStringLiteral(".rtf"));
    if (path.isEmpty())
        return false;
    // Without a book there are no folders to compare with, and the path is taken as chosen.
    if (request.book != nullptr) {
        if (const QString refusal = RTFOutputRefusal(path, *request.book); !refusal.isEmpty()) {
            prompts.myAlert(refusal, true);
            return false;
        }
    }
    // The chosen path is not probed beforehand as it is for a whole book, since the conversion is
    // already done and the write itself gives the answer.
    if (!SafeFiles::AtomicWriteResolved(SafeFiles::ResolvedPath(path), RTFBytes(rtf))) {
        prompts.myAlert(kPageCannotCreate, true);
        return false;
    }
    return true;
}
