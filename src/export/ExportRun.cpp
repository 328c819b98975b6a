#include "export/ExportRun.h"

#include "export/PagePool.h"
#include "export/ParallelFor.h"
#include "foundation/Utilities.h"
#include "html/HTMLUtils.h"
#include "html/PageRendering.h"
#include "model/BookSettings.h"
#include "model/FolderRef.h"
#include "model/ModelContext.h"
#include "model/PageFiles.h"
#include "model/ProjectLoading.h"
#include "model/ThreadDatabase.h"
#include "platform/Database.h"
#include "platform/RegularFiles.h"
#include "platform/Tidy.h"

#include <QDir>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

void ExportRecordingPrompts::myAlert(const QString& message, bool beep)
{
    lastAlert = message;
    Inner().myAlert(message, beep);
}

bool ExportRecordingPrompts::MyConfirm(const QString& message, bool beep)
{
    const bool yes = Inner().MyConfirm(message, beep);
    declined = declined || !yes;
    return yes;
}

namespace {

// The pass over the page files gains nothing from more threads than this, and loses on a busy
// machine: its threads' heaps grow and shrink under the kernel's one lock on the process's memory.
constexpr int kMaxScanThreads = 8;

// Whether the bytes hold "[[placeholder" with its letters in any case, looked for without a
// lowered copy of the whole page.
bool HoldsPlaceholderTag(const QByteArray& bytes)
{
    static constexpr char kName[] = "placeholder";
    constexpr qsizetype kLength = sizeof(kName) - 1;
    for (qsizetype at = bytes.indexOf("[["); at >= 0 && at + 2 + kLength <= bytes.size();
         at = bytes.indexOf("[[", at + 1)) {
        qsizetype i = 0;
        // Every unit of the name is a letter, which a set case bit turns into its small form.
        while (i < kLength && char(bytes.at(at + 2 + i) | 0x20) == kName[i])
            ++i;
        if (i == kLength)
            return true;
    }
    return false;
}

} // namespace

ExportRun::ExportRun(const ExportToHTMLParams& params)
    : pParams(params)
    , pDest(params.destination.isEmpty() ? params.book->DestFolder() : params.destination)
    , pUI(*params.prompts)
    , pProgress(*params.progress)
{
    const int workers = PageBuild::WorkersFor(params.jobs);
    // Copies kept from an earlier build, or made by the caller already: starting a thread would
    // only wait for the loader's lock that the copies under way hold.
    if (workers <= 0 || Tidy::CopiesPrepared(workers))
        return;
    // Without a thread for it, each worker makes its own copy as it starts.
    try {
        pTidyCopies = std::async(std::launch::async, [workers] { Tidy::PrepareCopies(workers); });
    } catch (const std::system_error&) {
    }
}

ExportRun::~ExportRun()
{
    if (pTidyCopies.valid())
        pTidyCopies.wait();
    if (pTidyUnload.valid())
        pTidyUnload.wait();
}

void ExportRun::WaitForTidyCopies()
{
    // Waits for those under way, here or by the caller, and makes any still missing.
    Tidy::PrepareCopies(PageBuild::WorkersFor(pParams.jobs));
    if (pTidyCopies.valid())
        pTidyCopies.get();
}

void ExportRun::UnloadTidyCopiesBeside()
{
    if (PageBuild::WorkersFor(pParams.jobs) <= 0)
        return;
    try {
        pTidyUnload = std::async(std::launch::async, [] { Tidy::UnloadFreeCopies(); });
    } catch (const std::system_error&) {
    }
}

bool ExportRun::Cancelled()
{
    if (pParams.cancel == nullptr || !pParams.cancel->load())
        return false;
    pProgress.EndProgress();
    pResult.status = ExportToHTMLResult::Status::Cancelled;
    pResult.reason = QStringLiteral("The build was cancelled.");
    if (pEmptying.emptied) {
        pResult.partlyWritten = true;
        pResult.reason = PartlyWrittenMessage();
    }
    return true;
}

QString ExportRun::PartlyWrittenMessage() const
{
    QString message = QStringLiteral("The export was stopped");
    if (!pStep.isEmpty())
        message += QStringLiteral(" at \"") + pStep + u'"';
    message += QStringLiteral(". The destination folder \"") + QDir::toNativeSeparators(pDest)
        + QStringLiteral("\" was emptied for it and holds only part of the book (")
        + Utilities::FormatAsInteger(pResult.pagesWritten)
        + (pResult.pagesWritten == 1 ? QStringLiteral(" page written)") : QStringLiteral(" pages written)"));
    // What the step under way and the steps after it write is missing, or there only in part.
    // A step before those that write (the emptying) leaves all of it missing.
    bool reached = std::none_of(pWritingSteps.cbegin(), pWritingSteps.cend(),
        [this](const WritingStep& step) { return pStep == QString::fromUtf16(step.step); });
    QStringList missing;
    for (const WritingStep& step : pWritingSteps) {
        reached = reached || pStep == QString::fromUtf16(step.step);
        if (reached && step.writes != nullptr)
            missing.append(QString::fromUtf16(step.writes));
    }
    if (!missing.isEmpty()) {
        const QString last = missing.takeLast();
        message += QStringLiteral("; not written yet, or only in part: ")
            + (missing.isEmpty() ? last : missing.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last);
    }
    return message + QStringLiteral(". The next Export writes the book there whole.");
}

ConvertContext ExportRun::PageContext(HTMLUtils::RunState& run, OmittedPages& omitted, const BookSettings& book)
{
    ConvertContext ctx;
    ctx.run = &run;
    ctx.model = pParams.model;
    ctx.placeholders = pParams.placeholders;
    ctx.cssDict = pParams.cssDict;
    ctx.quickStyle = pParams.quickStyle;
    ctx.omitArr = &omitted;
    ctx.folders.hasCurrentBook = true;
    ctx.folders.imageFolder = book.ImageFolder;
    ctx.folders.sourceFolder = book.SrcFolder();
    // Looked at once here rather than for every image of every page.
    ctx.folders = BookFolders::ForBuild(ctx.folders);
    return ctx;
}

void ExportRun::Step(const char16_t* name)
{
    pStep = QString::fromUtf16(name);
    if (pParams.onStep)
        pParams.onStep(QString::fromUtf16(name));
}

void ExportRun::Stop(const QString& reason)
{
    pResult.status = ExportToHTMLResult::Status::Stopped;
    pResult.reason = reason.isEmpty() ? pUI.lastAlert : reason;
}

void ExportRun::StopWithAlert(const QString& message)
{
    pUI.myAlert(message, true);
    Stop(message);
}

void ExportRun::Fail(const QString& message, bool alert)
{
    if (alert)
        pUI.myAlert(message, true);
    pResult.failures.append(message);
}

bool ExportRun::EmptyOutput(const BookSettings& book, const QString& folder, const QStringList& alsoRemoved)
{
    pEmptying = ExportFolders::DestinationEmptying();
    pEmptying.destination = pDest;
    pEmptying.folder = folder;
    pEmptying.alsoRemoved = alsoRemoved;
    if (ExportFolders::EmptyDestination(book, pUI, pEmptying)) {
        pJournal = std::make_unique<BuildJournal>(pDest, pEmptying.previous);
        return true;
    }
    // Told here so that the stop's reason (the last alert) names the file.
    if (!pEmptying.problem.isEmpty())
        pUI.myAlert(pEmptying.problem, true);
    return false;
}

bool ExportRun::SetOutputPermissions(bool forRecord)
{
    // The output's large folders are looked at on no more threads than this: each item is one
    // look and at most one change of mode.
    constexpr int kMaxWalkThreads = 8;
    pWalkedOutput.reset();
    const int threads = qMin(PageBuild::WorkersFor(pParams.jobs), kMaxWalkThreads);
    if (!forRecord || !pEmptying.emptied)
        return ExportFolders::SetExecutePermissions(pDest, nullptr, threads);
    BuildRecord walked = BuildRecord::ForWalk(pDest);
    if (!ExportFolders::SetExecutePermissions(pDest, &walked, threads))
        return false;
    pWalkedOutput = std::move(walked);
    return true;
}

void ExportRun::KeepBuildRecord()
{
    pJournal.reset();
    if (pEmptying.emptied)
        BuildRecord::SaveAfterBuild(
            pDest, pEmptying.before, pEmptying.previous, pWalkedOutput ? &*pWalkedOutput : nullptr);
}

void ExportRun::LeaveOutPages(
    HTMLUtils::RunState& run, OmittedPages& omitted, BookSettings& book, const ConvertContext& ctx)
{
    run.UnreadablePages.clear();
    if (pParams.model == nullptr || !pParams.model->BookRef)
        return;
    QList<FolderRefPtr> nodes;
    pParams.model->BookRef->HierarchyRefs(nodes);
    struct Answer {
        RegularFiles::ReadResult state = RegularFiles::ReadResult::Ok;
        // Why the bytes read are no page document; such a page is left out as one not read.
        QString noDocument;
        bool leftOut = false;
    };
    std::vector<Answer> answers(std::size_t(nodes.size()));
    const ModelContext& model = *pParams.model;
    const std::thread::id buildThread = std::this_thread::get_id();
    // Each page is asked apart from the others, as the page workers convert pages: with a run of
    // the thread's own and, off the build's thread, the book's database through a connection of
    // the thread's own, opened once the thread meets a page that may read it.
    const PageBuild::ThreadWork start = [&]() -> PageBuild::IndexWork {
        struct Thread {
            HTMLUtils::RunState run;
            ConvertContext ctx;
            std::optional<ThreadDatabase> db;
        };
        auto thread = std::make_shared<Thread>();
        thread->run.PreviewMode = run.PreviewMode;
        thread->run.CHMSave = run.CHMSave;
        thread->ctx = ctx;
        thread->ctx.run = &thread->run;
        thread->ctx.omitArr = nullptr;
        return [&, thread](qsizetype i) {
            const FolderRefPtr& node = nodes.at(i);
            if (!node || node->isIndex)
                return;
            Answer& answer = answers[std::size_t(i)];
            const QString source = node->SourceFile(model);
            // Page files are never read through a link, so a link counts as unreadable too. Each
            // file is read once: a read cut short is told as a look at the file tells it.
            QByteArray bytes;
            const RegularFiles::ReadResult read = source.isEmpty()
                ? RegularFiles::ReadResult::Missing
                : RegularFiles::Read(source, bytes, RegularFiles::kMaxPageFileBytes, RegularFiles::Links::Refuse);
            answer.state = read == RegularFiles::ReadResult::ReadError
                ? RegularFiles::Check(source, RegularFiles::kMaxPageFileBytes, RegularFiles::Links::Refuse)
                : read;
            if (read != RegularFiles::ReadResult::Ok)
                return;
            // Built, it would be an empty page told as built.
            answer.noDocument = PageFiles::NoPageDocumentReason(bytes);
            // Only a page with a placeholder tag can be left out; most pages are ruled out by a
            // look at their bytes.
            if (!answer.noDocument.isEmpty() || !HoldsPlaceholderTag(bytes))
                return;
            if (!thread->db && std::this_thread::get_id() != buildThread)
                thread->db.emplace(book);
            answer.leftOut = PageRendering::LeftOutOfTarget(node, book, thread->ctx, std::move(bytes));
        };
    };
    PageBuild::ParallelFor(qMin(PageBuild::WorkersFor(pParams.jobs), kMaxScanThreads), nodes.size(), start);

    for (qsizetype i = 0; i < nodes.size(); ++i) {
        const RegularFiles::ReadResult state = answers[std::size_t(i)].state;
        const QString& noDocument = answers[std::size_t(i)].noDocument;
        if (state == RegularFiles::ReadResult::Ok && noDocument.isEmpty())
            continue;
        const FolderRefPtr& node = nodes.at(i);
        run.UnreadablePages.insert(node->id);
        omitted.append(node->id);
        const QString why = state == RegularFiles::ReadResult::TooLarge
            ? QStringLiteral(" is larger than ") + RegularFiles::SizeText(RegularFiles::kMaxPageFileBytes)
            : state == RegularFiles::ReadResult::Ok ? noDocument
                                                    : QStringLiteral(" is missing or is not a regular file");
        run.HTMLErrorLogStr.append(QStringLiteral("The page file of \"") + node->name + QStringLiteral("\" (")
            + Utilities::FormatAsInteger(node->id) + u')' + why + QStringLiteral("; the page was left out."));
    }
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        // A page the tree holds twice is left out once, where it first comes.
        if (answers[std::size_t(i)].leftOut && !omitted.contains(nodes.at(i)->id))
            omitted.append(nodes.at(i)->id);
    }
    run.LeftOut = omitted;
}

void ExportRun::ReadLinksBesideThePages()
{
    if (PageBuild::WorkersFor(pParams.jobs) <= 0 || pParams.model == nullptr)
        return;
    // The thread opens the file itself: the book's own connection is this thread's.
    const Database* db = ProjectLoading::GetDB(*pParams.model);
    if (db != nullptr && db->IsConnected())
        pLinks.emplace(db->ConnectedFile());
}

void ExportRun::LogLinksToLeftOutPages(HTMLUtils::RunState& run, const OmittedPages& omitted)
{
    std::optional<PageLinks::Links> links = pLinks ? pLinks->Take() : std::nullopt;
    pLinks.reset();
    if (pParams.model == nullptr || !pParams.model->BookRef)
        return;
    Database* db = ProjectLoading::GetDB(*pParams.model);
    if (db == nullptr || !db->IsConnected())
        return;
    // Read here when no thread read them.
    if (!links)
        links = PageLinks::Read(*db);
    if (!links)
        return;
    QList<FolderRefPtr> nodes;
    pParams.model->BookRef->HierarchyRefs(nodes);
    QHash<qint32, QString> built;
    for (const FolderRefPtr& node : std::as_const(nodes)) {
        if (node && !omitted.contains(node->id))
            built.insert(node->id, node->name);
    }
    // The book's rows, in the tree or not: a link to any other page leads to one deleted since.
    std::optional<QSet<qint64>> rows;
    if (const auto rs = db->SQLSelect(QStringLiteral("SELECT id FROM FolderRefs"))) {
        rows.emplace();
        for (; !rs->AtEnd(); rs->MoveNext())
            rows->insert(rs->IntegerField(1));
    }
    for (const PageLinks::Link& link : std::as_const(*links)) {
        if (link.target <= std::numeric_limits<qint32>::max() && built.contains(qint32(link.target)))
            continue;
        if (link.page > std::numeric_limits<qint32>::max() || !built.contains(qint32(link.page)))
            continue;
        const bool gone = rows && !rows->contains(link.target);
        run.HTMLErrorLogStr.append(QStringLiteral("The page \"") + built.value(qint32(link.page))
            + QStringLiteral("\" (") + QString::number(link.page) + QStringLiteral(") links to page ")
            + QString::number(link.target)
            + (gone ? QStringLiteral(", which is no longer in the book")
                    : QStringLiteral(", which was left out of the build"))
            + QStringLiteral("; the link was written as its text alone."));
    }
}

QList<qint32> ExportRun::TargetOmitted(const HTMLUtils::RunState& run, const OmittedPages& omitted)
{
    if (run.UnreadablePages.isEmpty())
        return omitted.ids();
    QList<qint32> target;
    for (const qint32 id : omitted) {
        if (!run.UnreadablePages.contains(id))
            target.append(id);
    }
    return target;
}
