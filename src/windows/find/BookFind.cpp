#include "windows/find/BookFind.h"

#include "foundation/BusyScope.h"
#include "foundation/TextHelpers.h"
#include "model/ModelContext.h"
#include "rtf/ZOVFindXMLParser.h"
#include "ui/FindHandler.h"
#include "ui/FindMatching.h"

#include <QDir>
#include <QFileInfo>

#include <exception>

namespace {

FolderRefPtr RefFromID(const ModelContext& context, qint32 id)
{
    if (context.RefDict.HasKey(id))
        return context.RefDict.Value(id);
    return context.BookRef ? context.BookRef->FindChildByID(id) : nullptr;
}

QString NormalisedLineEnds(QString text)
{
    // Stored text ends its paragraphs with CR: most pages need no replacement at all.
    if (!text.contains(u'\n'))
        return text;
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
        return;
    }
    if (!context.BookRef)
        return;
    // The book's root page holds text like any other page.
    handler.FindScopeIDs.append(context.BookRef->id);
    DoFindLoadFindIDs(*context.BookRef, handler);
}

void FindInPageLoop(
    const QString& text, const FolderRefPtr& node, int start, const FindHandler& handler, QList<FindRef>& results)
{
    int number = 0;
    int from = start;
    // The end of the line of the last hit (its CR, or the text's end): the hits of one line
    // share it, so a long line is not scanned again for each of them.
    qsizetype lineEnd = -1;
    while (true) {
        if (number > 0)
            BusyScope::Yield();
        const int hit = FindMatching::NextHit(text, handler, from);
        if (hit == 0)
            return;
        ++number;
        const qsizetype at = hit - 1;
        if (at > lineEnd)
            lineEnd = FindMatching::LineEnd(text, hit);
        results.append(FindRef(FindMatching::DisplayText(text, hit, lineEnd), hit, node, number));
        from = hit + 1;
    }
}

QList<FindRef> FindLoop(FindHandler& handler, const ModelContext& context)
{
    QList<FindRef> results;
    if (handler.FindStr.isEmpty() || context.SourceFolder.isEmpty())
        return results;
    const QDir folder(context.SourceFolder);
    const qsizetype last = handler.FindScopeIDs.size();
    for (qsizetype k = qMax<qsizetype>(handler.LastFindFileNum, 0); k < last; ++k) {
        const qint32 id = handler.FindScopeIDs.at(k);
        const QFileInfo file(folder.filePath(QString::number(id) + QStringLiteral(".xml")));
        if (!file.isFile())
            continue;
        const FolderRefPtr node = RefFromID(context, id);
        if (!node)
            continue;
        try {
            const QString text = ZOVFindXMLParser(context, node.get()).Parse();
            const int first = Text::InStr(text, handler.FindStr);
            if (first == 0) {
                handler.LastFindOffset = 0;
                continue;
            }
            FindInPageLoop(NormalisedLineEnds(text), node, first, handler, results);
            handler.LastFindFileNum = qint32(k + 1);
            handler.LastFindOffset = first;
        } catch (const std::exception&) {
            // A page that cannot be read has no hits; the search goes on.
            continue;
        }
    }
    return results;
}

} // namespace BookFind
