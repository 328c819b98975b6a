#pragma once

// What the HTML and the CHM build drivers share: the caller's prompts with the last alert
// remembered, the progress display, the destination, and the bookkeeping of steps, cancelling,
// stops and failed steps in the result.

#include "export/BuildJournal.h"
#include "export/ExportFolders.h"
#include "export/ExportToHTML.h"
#include "export/PageLinks.h"
#include "foundation/ForwardingPrompts.h"

#include <future>
#include <vector>

namespace HTMLUtils {
class RunState;
}

// Passes everything on to the caller's prompts, remembering the last alert (the reason a step
// stopped the build) and whether the user said No.
class ExportRecordingPrompts final : public ForwardingPrompts {
public:
    explicit ExportRecordingPrompts(UserPrompts& wrapped)
        : ForwardingPrompts(wrapped)
    {
    }
    void myAlert(const QString& message, bool beep) override;
    bool MyConfirm(const QString& message, bool beep) override;

    QString lastAlert;
    bool declined = false;
};

// One build's parameters, destination, prompts, progress and result; params.book, params.prompts
// and params.progress must be set.
class ExportRun {
public:
    // A build on several jobs starts making the copies of libtidy its page workers tidy with,
    // beside the build's own thread, unless they are made or under way already.
    explicit ExportRun(const ExportToHTMLParams& params);
    ~ExportRun();
    ExportRun(const ExportRun&) = delete;
    ExportRun& operator=(const ExportRun&) = delete;

    // Once the build is over, whatever its outcome, records the files it wrote into the
    // destination, so that the next build deletes those and nothing else.
    void KeepBuildRecord();

protected:
    // True, with the result set to cancelled, once the caller asked to stop.
    bool Cancelled();
    void Step(const char16_t* name);
    // The build stops; without a reason the last alert says why.
    void Stop(const QString& reason = QString());
    void StopWithAlert(const QString& message);
    // A step that could not put its files in place: the build goes on, but does not succeed.
    void Fail(const QString& message, bool alert);
    // The driver's steps from the output on, in order, with what each writes (null: nothing the
    // writer would miss), so that a build cancelled part-way can say what it left.
    struct WritingStep {
        const char16_t* step;
        const char16_t* writes;
    };
    void WritingSteps(std::vector<WritingStep> steps) { pWritingSteps = std::move(steps); }
    // The converter's context for this build's pages: the caller's model and libraries, the
    // run, the list the left-out pages go into and the book's folders.
    ConvertContext PageContext(HTMLUtils::RunState& run, OmittedPages& omitted, const BookSettings& book);
    // Before the pages are converted, the page files looked at on the build's jobs: each page of
    // the tree whose file is missing or is no regular file gets a line in the run's error log and
    // joins the omitted pages, so that the contents leave it out, and the run's unreadable pages,
    // so that no neighbour link leads to it; then each other page the book's target leaves out (its
    // omit placeholder) joins the omitted pages and the run's LeftOut, so that no page, contents
    // list or navigation link made afterwards leads to it. Each in the tree's order.
    void LeaveOutPages(HTMLUtils::RunState& run, OmittedPages& omitted, BookSettings& book, const ConvertContext& ctx);
    // Before the page loop: waits for the page workers' copies of libtidy under way and makes any
    // still missing; returns once all are made.
    void WaitForTidyCopies();
    // After the page loop on several jobs: unloads the workers' copies of libtidy on a thread of
    // its own while the build goes on, rather than at the process's end.
    void UnloadTidyCopiesBeside();
    // On several jobs, starts reading the links between the book's pages on a thread of its own,
    // beside the page loop, for LogLinksToLeftOutPages.
    void ReadLinksBesideThePages();
    // After the pages are converted: each link of a written page to a page the build left out
    // (unreadable, left out of the target, or a row outside the tree) gets a line in the run's
    // error log naming both, in the order of the linking page and the link's row.
    void LogLinksToLeftOutPages(HTMLUtils::RunState& run, const OmittedPages& omitted);
    // The pages the target left out, without the unreadable ones.
    static QList<qint32> TargetOmitted(const HTMLUtils::RunState& run, const OmittedPages& omitted);

    // Makes the finished output readable by everyone (ExportFolders::SetExecutePermissions). With
    // nothing written into the destination afterwards (forRecord), the walk that does it keeps
    // the files it finds for KeepBuildRecord, which then need not walk the output again.
    bool SetOutputPermissions(bool forRecord);

    // Empties the output folder as EmptyDestination does, keeping what KeepBuildRecord needs,
    // and from then on records each file the build puts in place (BuildJournal).
    bool EmptyOutput(const BookSettings& book, const QString& folder, const QStringList& alsoRemoved = {});

    const ExportToHTMLParams& pParams;
    // Read once: the book's settings may change while the build runs, and are never written
    // for it.
    const QString pDest;
    ExportRecordingPrompts pUI;
    ExportFolders::DestinationEmptying pEmptying;
    Progress& pProgress;
    ExportToHTMLResult pResult;

private:
    std::future<void> pTidyCopies;
    std::future<void> pTidyUnload;
    std::optional<PageLinks::Reader> pLinks;
    // The output as the walk that set its permissions found it, when it found it whole.
    std::optional<BuildRecord> pWalkedOutput;
    // The record as the build writes, until KeepBuildRecord writes the whole one.
    std::unique_ptr<BuildJournal> pJournal;
    std::vector<WritingStep> pWritingSteps;
    // The step the build is at.
    QString pStep;
    // What a cancel after the emptying left in the destination, and that the next build mends it.
    QString PartlyWrittenMessage() const;
};
