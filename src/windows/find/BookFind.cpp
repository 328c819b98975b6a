/*
 * Searches the pages of a book for a text and collects the hits in memory, without touching a
 * window. LoadScope first writes the page ids into the handler; FindLoop then walks those ids,
 * reads each page's file and passes its text to FindInPageLoop, which appends to one shared hit
 * list. The handler carries the request, the scope and the place reached, so LoadScope has to come
 * before FindLoop. A stop flag, set from outside while the search yields, ends it between pages or
 * between hits and keeps what was found.
 */
#include "windows/find/BookFind.h"

#include "foundation/BusyScope.h"
#include "foundation/TextHelpers.h"
#include "model/ModelContext.h"
#include "rtf/ZOVFindXMLParser.h"
#include "ui/FindHandler.h"
#include "ui/FindMatching.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <exception>

namespace {

FolderRefPtr RefFromID(const ModelContext& context, qint32 id)
{
    // The dictionary answers first; the tree is searched only for an id it lacks. The result can
    // be null, so callers test it.
    if (context.RefDict.HasKey(id))
        return context.RefDict.Value(id);
    return context.BookRef ? context.BookRef->FindChildByID(id) : nullptr;
}

QString NormalisedLineEnds(QString text)
{
    // Stored text ends its paragraphs with CR: most pages need no replacement at all.
    if (!text.contains(u'\n'))
        return text;
    // Pairs go first: replacing the single LF first would turn "a\r\nb" into "a\r\rb", which has
    // an extra empty paragraph.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    text.replace(u'\n', u'\r');
    return text;
}

} // namespace

namespace BookFind {

void DoFindLoadFindIDs(const FolderRef& node, FindHandler& handler)
{
    for (int i = 0; i < node.Count(); ++i) {
        const FolderRefPtr& child = node.ValueAt(i);
        if (!child)
            continue;
        // The id goes in before the recursion. A chapter 5 holding pages 6 and 7, followed by page
        // 8, gives 5, 6, 7, 8.
        handler.FindScopeIDs.append(child->id);
        if (child->directory)
            DoFindLoadFindIDs(*child, handler);
    }
}

void LoadScope(FindHandler& handler, const ModelContext& context)
{
    handler.FindScopeIDs.clear();
    if (!handler.searchChapter.isEmpty()) {
        bool ok = false;
        const qint32 id = handler.searchChapter.toInt(&ok);
        if (const FolderRefPtr chapter = ok ? RefFromID(context, id) : nullptr)
            DoFindLoadFindIDs(*chapter, handler);
        // Returns even when the chapter's id is not a number or is not found: the scope then stays
        // empty instead of widening to the whole book.
        return;
    }
    if (!context.BookRef)
        return;
    // The book's root page holds text like any other page.
    handler.FindScopeIDs.append(context.BookRef->id);
    DoFindLoadFindIDs(*context.BookRef, handler);
}

bool FindInPageLoop(const QString& text, const FolderRefPtr& node, int start, const FindHandler& handler,
    QList<FindRef>& results, qsizetype limit, const std::atomic_bool* stop)
{
    int number = 0;
    int from = start;
    // The end of the line of the last hit (its CR, or the text's end): the hits of one line
    // share it, so a long line is not scanned again for each of them.
    qsizetype lineEnd = -1;
    while (true) {
        if (number > 0) {
            BusyScope::Yield();
            // Tested right after the yield, because it is during the yield that an Escape can set
            // the flag.
            if (stop != nullptr && stop->load())
                return false;
        }
        const int hit = FindMatching::NextHit(text, handler, from);
        if (hit == 0)
            return true;
        // Tested only once a further hit is known. With a limit of 2, a page with exactly two hits
        // returns true, and a third hit makes it false.
        if (results.size() >= limit)
            return false;
        ++number;
        const qsizetype at = hit - 1;
        // Positions from NextHit count from 1, line ends from 0. With lineEnd at 40, hits at 12
        // and 30 reuse it, and one at 41 looks up the next line end.
        if (at > lineEnd)
            lineEnd = FindMatching::LineEnd(text, hit);
        results.append(FindRef(FindMatching::DisplayText(text, hit, lineEnd), hit, node, number));
        // Moves on by one character, not by the length of the match, so overlapping hits count:
        // "aa" in "aaa" is looked for again from position 2.
        from = hit + 1;
    }
}

FindResult FindLoop(FindHandler& handler, const ModelContext& context, const std::atomic_bool* stop)
{
    FindResult result;
    if (handler.FindStr.isEmpty() || context.SourceFolder.isEmpty())
        return result;
    const QDir folder(context.SourceFolder);
    const qsizetype last = handler.FindScopeIDs.size();
    for (qsizetype k = qMax<qsizetype>(handler.LastFindFileNum, 0); k < last; ++k) {
        if (stop != nullptr && stop->load()) {
            result.stopped = true;
            break;
        }
        const qint32 id = handler.FindScopeIDs.at(k);
        const QFileInfo file(folder.filePath(QString::number(id) + QStringLiteral(".xml")));
        if (!file.isFile())
            continue;
        const FolderRefPtr node = RefFromID(context, id);
        if (!node)
            continue;
        try {
            const QString text = ZOVFindXMLParser(context, node.get()).Parse();
            // Yields here as well, so that a long run of pages without hits still lets the windows
            // draw and Escape arrive.
            BusyScope::Yield();
            const int first = Text::InStr(text, handler.FindStr);
            if (first == 0) {
                handler.LastFindOffset = 0;
                continue;
            }
            const bool whole
                = FindInPageLoop(NormalisedLineEnds(text), node, first, handler, result.hits, kMaxHits, stop);
            handler.LastFindFileNum = qint32(k + 1);
            handler.LastFindOffset = first;
            if (!whole) {
                // A false result has two possible causes, and the flag tells them apart; if both
                // apply, the search counts as stopped, not capped.
                result.stopped = stop != nullptr && stop->load();
                result.capped = !result.stopped;
                break;
            }
        } catch (const std::exception&) {
            // A page that cannot be read has no hits; the search goes on.
            continue;
        }
    }
    return result;
}

QString EndNote(const FindResult& result)
{
    if (result.capped)
        return QStringLiteral("The search stopped at the first ")
            + QLocale(QLocale::English).toString(qlonglong(kMaxHits)) + QStringLiteral(" hits.");
    if (result.stopped)
        return QStringLiteral("The search was stopped; these are the hits found until then.");
    return {};
}

} // namespace BookFind
