/*
 * Lends the build's settings and class registry to page runs on other threads and merges what the
 * pages bring back. The constructor copies the settings and publishes a snapshot of the registry;
 * Start gives each page its copy, and TakeClasses, on the build's thread, accepts a page's changes
 * and publishes the next snapshot. Version numbers tell whether a page's snapshot is still
 * current; an outdated page has its journal replayed against the newer registry.
 */
#include "export/PagePool.h"

#include "model/BookSettings.h"
#include "model/ImageRef.h"

#include <QThread>

namespace PageBuild {

int DefaultJobs() { return qMax(1, QThread::idealThreadCount()); }

// One job gives 0 workers, so the build's thread renders by itself; 4 jobs give 4 workers besides
// it.
int WorkersFor(int jobs) { return jobs > 1 ? jobs : 0; }

BuildRun::BuildRun(HTMLUtils::RunState& run)
    : pRun(run)
{
    // Written by the build before the loop and only read while it runs; copied, so that the
    // workers never read the build's run while the build's thread writes it.
    pBase.PreviewMode = run.PreviewMode;
    pBase.CHMSave = run.CHMSave;
    pBase.HTMLSuffix = run.HTMLSuffix;
    pBase.isContents = run.isContents;
    pBase.hasExtras = run.hasExtras;
    pBase.UnreadablePages = run.UnreadablePages;
    pBase.TabSub = run.TabSub;
    pBase.AppleNavLinksStylesStr = run.AppleNavLinksStylesStr;
    pBase.LeftOut = run.LeftOut;
    // Start and Recheck ask this copy only whether there is a registry; its classes come from the
    // published snapshot.
    pBase.StylesDict = run.StylesDict;
    Publish();
}

void BuildRun::Publish()
{
    // A new object for each version, never changed once published, so pages still copying from an
    // older one are undisturbed.
    auto classes = std::make_shared<Classes>();
    if (pRun.StylesDict)
        classes->dict = *pRun.StylesDict;
    classes->lastStyleNum = pRun.LastStyleNum;
    classes->version = pVersion;
    std::lock_guard lock(pMutex);
    pPublished = std::move(classes);
    pPublishedVersion.store(pVersion);
}

std::unique_ptr<PageRun> BuildRun::Start() const
{
    std::shared_ptr<const Classes> classes;
    {
        std::lock_guard lock(pMutex);
        classes = pPublished;
    }
    auto page = std::make_unique<PageRun>();
    HTMLUtils::RunState& run = page->run;
    run.PreviewMode = pBase.PreviewMode;
    run.CHMSave = pBase.CHMSave;
    run.HTMLSuffix = pBase.HTMLSuffix;
    run.isContents = pBase.isContents;
    run.hasExtras = pBase.hasExtras;
    run.UnreadablePages = pBase.UnreadablePages;
    run.TabSub = pBase.TabSub;
    run.AppleNavLinksStylesStr = pBase.AppleNavLinksStylesStr;
    run.LeftOut = pBase.LeftOut;
    run.HTMLImageDict.emplace();
    if (pBase.StylesDict)
        run.StylesDict = classes->dict;
    run.LastStyleNum = classes->lastStyleNum;
    run.classJournal = &page->classes;
    run.bookReadOnly = true;
    page->classVersion = classes->version;
    return page;
}

bool BuildRun::TakeClasses(const PageRun& page)
{
    if (page.classes.IsEmpty())
        return true;
    if (page.classVersion == pVersion) {
        // The page started from the registry as it stands: what it made of it is what this
        // thread would have made.
        if (page.run.ClassChanges == 0)
            return true;
        pRun.StylesDict = page.run.StylesDict;
        pRun.LastStyleNum = page.run.LastStyleNum;
    } else {
        // Pages taken since it started changed the registry: ask it again.
        HTMLUtils::RunState check;
        check.StylesDict = pRun.StylesDict;
        check.LastStyleNum = pRun.LastStyleNum;
        if (!page.classes.Replay(check))
            return false;
        // Classes reused without a change leave the version alone, so waiting pages of that
        // version need no replay.
        if (check.ClassChanges == 0)
            return true;
        pRun.StylesDict = std::move(check.StylesDict);
        pRun.LastStyleNum = check.LastStyleNum;
    }
    // Raised before Publish, which stamps the snapshot with it.
    ++pVersion;
    Publish();
    return true;
}

bool BuildRun::Recheck(PageRun& page) const
{
    // This reading may be overtaken by a later Publish; TakeClasses then finds the versions
    // unequal and replays.
    if (page.classes.IsEmpty() || page.classVersion == pPublishedVersion.load())
        return true;
    std::shared_ptr<const Classes> classes;
    {
        std::lock_guard lock(pMutex);
        classes = pPublished;
    }
    HTMLUtils::RunState check;
    if (pBase.StylesDict)
        check.StylesDict = classes->dict;
    check.LastStyleNum = classes->lastStyleNum;
    if (!page.classes.Replay(check))
        return false;
    page.run.StylesDict = std::move(check.StylesDict);
    page.run.LastStyleNum = check.LastStyleNum;
    // TakeClasses reads this count once the versions agree; a count from the older registry could
    // make it skip a change or publish a needless version.
    page.run.ClassChanges = check.ClassChanges;
    page.classVersion = classes->version;
    return true;
}

void BuildRun::TakeRest(const PageRun& page, OmittedPages* omitted)
{
    const HTMLUtils::RunState& run = page.run;
    pRun.HTMLErrorLogStr += run.HTMLErrorLogStr;
    pRun.TidyErrors += run.TidyErrors;
    if (run.HTMLImageDict) {
        for (int i = 0; i < run.HTMLImageDict->Count(); ++i)
            pRun.AddImage(run.HTMLImageDict->ValueAt(i));
    }
    for (const qint32 id : page.omitted) {
        if (omitted != nullptr)
            omitted->append(id);
    }
    pContentsLinkNamed = pContentsLinkNamed || run.ContentsLinkNamed;
}

void BuildRun::NameContentsLink(BookSettings& book)
{
    // Put off until here because workers read the book; a text already set is kept.
    if (pContentsLinkNamed && book.ContentsLinkString.isEmpty())
        book.ContentsLinkString = QStringLiteral("Contents");
}

} // namespace PageBuild
