/*
 * Writes the bulleted contents as nested list markup and holds the rules both contents forms
 * share: which nodes are listed, whether a page has a file behind it, and how a link is spelled.
 * SaveHTMLGetContentsText is the entry point; it hands over to the collapsible writer or walks the
 * top level itself and recurses for what lies below. A build can look at the page files beforehand
 * with PageFilesLook, and HasPageFile then takes those answers before it turns to the disk.
 */
#include "export/ContentsList.h"

#include "export/CollapsibleContents.h"
#include "export/ParallelFor.h"
#include "foundation/BusyScope.h"
#include "foundation/Globals.h"
#include "foundation/TextHelpers.h"
#include "foundation/Utilities.h"
#include "html/HTMLUtils.h"
#include "model/BookSettings.h"
#include "model/FolderRef.h"
#include "model/ModelContext.h"
#include "platform/HtmlEntities.h"

#include <QFileInfo>

#include <vector>

PageFilesLook::PageFilesLook(const ModelContext& context, FolderRef& root, int threads)
{
    QList<FolderRefPtr> nodes;
    root.HierarchyRefs(nodes);
    // Chars rather than bools, because a vector of bool packs several flags into one byte and
    // threads setting neighbouring flags would race. Each index writes only its own slot.
    std::vector<char> has(std::size_t(nodes.size()), 0);
    PageBuild::ParallelFor(threads, nodes.size(), [&]() -> PageBuild::IndexWork {
        return [&](qsizetype i) {
            if (const FolderRefPtr& node = nodes.at(i)) {
                const QString file = node->SourceFile(context);
                has[std::size_t(i)] = !file.isEmpty() && QFileInfo(file).isFile();
            }
        };
    });
    // The hash is filled on one thread after the parallel pass, since QHash does not allow
    // concurrent inserts.
    pHas.reserve(nodes.size());
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        if (nodes.at(i))
            pHas.insert(nodes.at(i)->id, has[std::size_t(i)] != 0);
    }
}

// No value means the page was not looked at, which differs from a known false: HasPageFile goes to
// the disk for the first and accepts the second.
std::optional<bool> PageFilesLook::Has(qint32 id) const
{
    const auto found = pHas.constFind(id);
    if (found == pHas.cend())
        return std::nullopt;
    return *found;
}

QString ContentsRun::Destination(const BookSettings& book) const
{
    return destination.isEmpty() ? book.DestFolder() : destination;
}

bool ContentsRun::NoDestination(const BookSettings& book) const
{
    return !run.PreviewMode && Destination(book).isEmpty();
}

namespace ContentsList {

namespace {

bool IsOrderedList(const BookSettings& book)
{
    return Text::Equals(book.ContentsListType, QStringLiteral("Decimal"))
        || Text::Contains(book.ContentsListType, QStringLiteral("alpha"));
}

// A child the bulleted form lists, before its page file is looked at.
bool Listable(const ContentsRun& in, const FolderRefPtr& child)
{
    return child && !child->dontIndex && !LeftOut(in, *child);
}

// Every name is encoded: "Tips & Tricks" or "a < b" must not break the list's markup.
QString LinkTag(const ContentsRun& in, const BookSettings& book, const FolderRef& node, bool isInline)
{
    return QStringLiteral("<a href=") + Globals::Enquote(ContentsLinkPath(in, book, node, isInline))
        + ContentsLinkTarget(in, book) + u'>' + Globals::EncodeForHTML(node.DisplayName(in.context))
        + QStringLiteral("</a>");
}

} // namespace

// An unreadable page passes this test even when its id is among the omitted ones. HasPageFile
// answers false for it, so below the top level such a chapter appears as a bare name with its
// children.
bool LeftOut(const ContentsRun& in, const FolderRef& node)
{
    return in.omitted.contains(node.id) && !in.run.UnreadablePages.contains(node.id);
}

QString EntryTag(const ContentsRun& in, const BookSettings& book, const FolderRef& node, bool isInline)
{
    if (HasPageFile(in, node))
        return LinkTag(in, book, node, isInline);
    return Globals::EncodeForHTML(node.DisplayName(in.context));
}

QString ListOpenTag(const BookSettings& book)
{
    return IsOrderedList(book) ? QStringLiteral("<ol>") : QStringLiteral("<ul>");
}

QString ListCloseTag(const BookSettings& book)
{
    return IsOrderedList(book) ? QStringLiteral("</ol>") : QStringLiteral("</ul>");
}

QString ContentsLinkPath(const ContentsRun& in, const BookSettings& book, const FolderRef& node, bool isInline)
{
    // Page 12 with the suffix ".html" is linked as "html/12.html" when this holds and as "12.html"
    // otherwise.
    const bool fromTop = !in.run.PreviewMode && !isInline && !book.UseFrames;
    return (fromTop ? QStringLiteral("html/") : QString()) + Utilities::FormatAsInteger(node.id) + in.run.HTMLSuffix;
}

QString ContentsLinkTarget(const ContentsRun& in, const BookSettings& book)
{
    return book.UseFrames && !in.run.PreviewMode ? QStringLiteral(" target=\"contentframe\"") : QString();
}

bool HasPageFile(const ContentsRun& in, const FolderRef& node)
{
    // Asked first, because such a file can be on disk and still have no page written for it.
    if (in.run.UnreadablePages.contains(node.id))
        return false;
    if (in.pageFiles != nullptr) {
        if (const std::optional<bool> has = in.pageFiles->Has(node.id))
            return *has;
    }
    const QString file = node.SourceFile(in.context);
    return !file.isEmpty() && QFileInfo(file).isFile();
}

QString SaveHTMLGetContentsText(
    const ContentsRun& in, const BookSettings* book, const FolderRef* root, bool collapsible, bool isInline)
{
    if (root == nullptr || book == nullptr || in.NoDestination(*book))
        return {};
    if (book->CollapsedIndex || collapsible)
        return CollapsibleContents::SaveCollapsibleHTMLContents(in, root, book, isInline);
    if (in.context.SourceFolder.isEmpty() || !QFileInfo(in.context.SourceFolder).isDir())
        return {};

    const QString open = ListOpenTag(*book);
    const QString close = ListCloseTag(*book);
    QString text;
    for (const FolderRefPtr& child : root->ItemsInOrder()) {
        // A top-level chapter without a page file is dropped with all it holds, whereas the
        // recursion below keeps such a sub-chapter.
        if (Listable(in, child) && HasPageFile(in, *child)) {
            text += LinkTag(in, *book, *child, isInline) + kEOL + open
                + SaveHTMLBulletedContentsChapterText(in, book, child.get(), isInline) + close + kEOL;
        }
        BusyScope::Yield();
    }
    return text;
}

// Returns bare items; the caller puts the list tags around them. Items get no end tag, which HTML
// permits, since the next item or the end of the list closes them. A sub-chapter's list is written
// before the next item starts, so it nests inside its own item.
QString SaveHTMLBulletedContentsChapterText(
    const ContentsRun& in, const BookSettings* book, const FolderRef* chapter, bool isInline)
{
    if (book == nullptr || chapter == nullptr)
        return {};
    QString text;
    for (const FolderRefPtr& child : chapter->ItemsInOrder()) {
        if (Listable(in, child)) {
            if (child->directory) {
                // Sub-chapters are listed for their pages even when they have no page of their own.
                text += QStringLiteral("<li>") + EntryTag(in, *book, *child, isInline) + kEOL + ListOpenTag(*book)
                    + SaveHTMLBulletedContentsChapterText(in, book, child.get(), isInline) + ListCloseTag(*book);
            } else if (HasPageFile(in, *child)) {
                text += QStringLiteral("<li>") + LinkTag(in, *book, *child, isInline) + kEOL;
            }
        }
        BusyScope::Yield();
    }
    return text;
}

} // namespace ContentsList
