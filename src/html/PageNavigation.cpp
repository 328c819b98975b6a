#include "html/PageNavigation.h"

#include "foundation/TextHelpers.h"
#include "foundation/Utilities.h"
#include "html/HTMLUtils.h"
#include "model/BookSettings.h"
#include "model/FolderRef.h"
#include "model/HierListReader.h"
#include "model/ModelContext.h"
#include "model/PageMarkup.h"
#include "platform/HtmlEntities.h"

namespace PageNavigation {

namespace {

constexpr QChar kNavEOL = u'\n';

const QString kPreviousLinkHead = QStringLiteral("<p class=\"navlinks\"><a href=\"");
const QString kWideHrefEnd = QStringLiteral("\"> ");
const QString kHrefEnd = QStringLiteral("\">");
const QString kAnchorEnd = QStringLiteral("</a>");
const QString kOpener = QStringLiteral("<p class=\"navlinks\">");
const QString kSeparator = QStringLiteral("<span class=\"navlinks\">&nbsp; &nbsp; &nbsp;</span>");
const QString kSpanHead = QStringLiteral("<span class=\"navlinks\"><a href=\"");
const QString kSpanTail = QStringLiteral("</a></span>");
const QString kBlockEnd = QStringLiteral("</p>");
const QString kPrintLinkHead = QStringLiteral("<span class=\"navlinks\"><a href=\"javascript:self.print();\">");
const QString kNavBoxLinkStyle = QStringLiteral("\" style=\"text-decoration:none; font-size: 8pt; color: #666;\">"
                                                "<span class=\"navlink\">");

// A link text of the settings, or a chapter's name, as HTML that shows what the text shows
// where it stands as HTML: a character reference in it ("&raquo;") shows its character, while a
// bare "&" or "<" shows as itself.
QString NavEncoded(const QString& text) { return Globals::EncodeForHTML(HtmlEntities::DecodingFromHTML(text)); }

QString Href(const HTMLUtils::RunState& run, const FolderRef& node)
{
    return Utilities::FormatAsInteger(node.id) + run.HTMLSuffix;
}

// The text of a link to a sibling: chapters and pages have texts of their own.
QString SiblingText(const FolderRef& node, const QString& chapterText, const QString& pageText)
{
    return NavEncoded(node.directory ? chapterText : pageText);
}

// The up link's text for a chapter of that (unencoded) name.
QString UpText(const BookSettings& book, const QString& chapterName)
{
    if (!book.ShowChapterNameInUpLinks)
        return NavEncoded(book.UpOneLevelLinkText);
    if (book.UseUpToChapterPrefix && !book.UpChapterPrefixText.isEmpty())
        return NavEncoded(book.UpChapterPrefixText) + QStringLiteral(" \"") + NavEncoded(chapterName) + u'"';
    return NavEncoded(chapterName);
}

QString PrintLink(const BookSettings& book) { return kPrintLinkHead + NavEncoded(book.PrintPageLinkText) + kSpanTail; }

// Opens the paragraph for the first link of the block, separates the later ones.
void AppendSpanLink(QString& block, const QString& href, const QString& text, const QString& hrefEnd)
{
    block += block.isEmpty() ? kOpener : kSeparator;
    block += kSpanHead + href + hrefEnd + text + kSpanTail;
}

// The next or previous sibling that the build writes: a page the build leaves out is passed over.
FolderRefPtr WrittenNeighbour(
    const HTMLUtils::RunState& run, const ModelContext& context, const FolderRef& page, bool next)
{
    FolderRefPtr node = next ? page.NextPage(context) : page.PreviousPage(context);
    while (node && HTMLUtils::LeftOutOfBuild(run, node->id))
        node = next ? node->NextPage(context) : node->PreviousPage(context);
    return node;
}

// The chapter the up link leads to: the nearest one above the page that the build writes, from
// the project window's node cache (no query); none when that is the index page or there is none.
FolderRefPtr WrittenChapterAbove(const HTMLUtils::RunState& run, const ModelContext& context, const FolderRef& page)
{
    qint32 parent = page.parent;
    for (qint32 steps = 0; parent != 0 && steps <= kMaxTreeDepth; ++steps) {
        const FolderRefPtr node = context.RefDict.Value(parent);
        if (!node || node->isIndex)
            return nullptr;
        if (!HTMLUtils::LeftOutOfBuild(run, node->id))
            return node;
        parent = node->parent;
    }
    return nullptr;
}

} // namespace

QString GetPageNavPrintLinks(
    const HTMLUtils::RunState& run, const ModelContext* context, const BookSettings& book, const FolderRef& page)
{
    if (IsCHMTarget(book.Target()))
        return {};

    QString block;
    if (book.ShowNextPreviousLinks && context != nullptr) {
        if (const FolderRefPtr previous = WrittenNeighbour(run, *context, page, false)) {
            const QString text = SiblingText(*previous, book.PreviousChapterLinkText, book.PrevPageStr);
            if (!text.isEmpty())
                block += kPreviousLinkHead + Href(run, *previous) + kWideHrefEnd + text + kAnchorEnd;
        }
        if (!book.NextPageStr.isEmpty()) {
            if (const FolderRefPtr next = WrittenNeighbour(run, *context, page, true)) {
                const QString text = SiblingText(*next, book.NextChapterLinkText, book.NextPageStr);
                if (!text.isEmpty())
                    AppendSpanLink(block, Href(run, *next), text, kWideHrefEnd);
            }
        }
    }

    if (book.ShowUpLevelLinks && context != nullptr) {
        if (const FolderRefPtr parent = WrittenChapterAbove(run, *context, page)) {
            QString name = parent->name;
            if (context->expandPlaceholders && Text::Contains(name, PageMarkup::kPlaceholderStart))
                name = context->expandPlaceholders(name, book);
            const QString text = UpText(book, name);
            if (!text.isEmpty())
                AppendSpanLink(block, Href(run, *parent), text, kHrefEnd);
        }
    }

    if (!block.isEmpty())
        block += kBlockEnd;

    if (book.ShowPrintPageLink && !book.PrintPageLinkText.isEmpty())
        block += block.isEmpty() ? PrintLink(book) : kOpener + PrintLink(book) + kBlockEnd;
    return block;
}

QString ContentsLinkStr(HTMLUtils::RunState& run, BookSettings& book, const FolderRef& page)
{
    if (!book.IncludeHomeLInks || run.CHMSave || page.isIndex)
        return {};
    const QString text = book.ContentsLinkString.isEmpty() ? QStringLiteral("Contents") : book.ContentsLinkString;
    // A page rendered on a worker leaves the book alone: the build names the text when the page
    // takes its place.
    if (book.ContentsLinkString.isEmpty()) {
        if (run.bookReadOnly)
            run.ContentsLinkNamed = true;
        else
            book.ContentsLinkString = text;
    }

    QString target = run.PreviewMode ? QString() : QStringLiteral("../");
    target += (book.ContentsOnHomePage || book.UseFrames) ? HTMLUtils::BookIndexFileName(&book) : QStringLiteral("toc");
    target += run.HTMLSuffix;

    QString link = QStringLiteral("<p><a href=\"") + target + u'"';
    if (book.UseFrames)
        link += QStringLiteral(" target=\"_top\"");
    link += u'>' + NavEncoded(text) + kAnchorEnd;
    return link;
}

QString BuildNextPrevLink(const HTMLUtils::RunState& run, const ModelContext* context, const FolderRef* ref,
    const BookSettings* book, const QString& name)
{
    if (ref == nullptr || book == nullptr || IsCHMTarget(book->Target()))
        return {};

    if (Text::Equals(name, QStringLiteral("ZOV-Print-Page-Link")))
        return book->PrintPageLinkText.isEmpty() ? QString() : PrintLink(*book);

    FolderRefPtr node;
    QString text;
    if (Text::Equals(name, QStringLiteral("ZOV-Next-Page-Link"))) {
        if (context != nullptr)
            node = WrittenNeighbour(run, *context, *ref, true);
        if (node)
            text = SiblingText(*node, book->NextChapterLinkText, book->NextPageStr);
    } else if (Text::Equals(name, QStringLiteral("ZOV-Previous-Page-Link"))) {
        if (context != nullptr)
            node = WrittenNeighbour(run, *context, *ref, false);
        if (node)
            text = SiblingText(*node, book->PreviousChapterLinkText, book->PrevPageStr);
    } else if (Text::Equals(name, QStringLiteral("ZOV-Up-To-Chapter-Link"))) {
        if (context != nullptr)
            node = ref->ParentRef(*context);
        // A parent id without a stored row gives an empty node: there is no chapter to link to.
        // A chapter the build leaves out passes the link on to the one above it.
        if (node && node->id != 0 && HTMLUtils::LeftOutOfBuild(run, node->id))
            node = WrittenChapterAbove(run, *context, *node);
        if (node && node->id == 0)
            node = nullptr;
        if (node)
            text = UpText(*book, node->DisplayName(*context));
    }

    if (!node || text.isEmpty())
        return {};
    // The index page above a top-level page is written as the home page, not under its id.
    const QString href = node->id < HTMLUtils::kFirstPageID
        ? HTMLUtils::GetRelativeLink(run, context, ref->id, node->id, *book)
        : Href(run, *node);
    return kSpanHead + href + kHrefEnd + text + kSpanTail;
}

QString AddAppleNavBox(const HTMLUtils::RunState& run, const ModelContext* context, const BookSettings& book,
    const FolderRef& page, const QString& html)
{
    if (IsCHMTarget(book.Target()) || !book.AppleNavLinks)
        return html;
    const int body = Text::InStr(html, QStringLiteral("<body>"));
    if (body == 0)
        return html;

    // The index page lies at the top of the output, beside the home and contents pages.
    const QString prefix = page.isIndex ? QString() : HTMLUtils::GetRelativeLink(run, context, page.id, 0, book);
    QString home = prefix + HTMLUtils::BookIndexFileName(&book) + run.HTMLSuffix;
    QString contents = prefix + QStringLiteral("toc.html");
    if (book.UseFrames && !run.PreviewMode) {
        // Every page of a frames site lies in html/; the frameset above it holds the contents.
        home = QStringLiteral("../") + HTMLUtils::BookIndexFileName(&book) + run.HTMLSuffix
            + QStringLiteral("\" target=\"_top");
        contents = home;
    }

    // A book that stores no texts gets the words its settings page shows.
    const QString homeText = book.AppleNavHomeLinkText.isEmpty() ? QStringLiteral("Home") : book.AppleNavHomeLinkText;
    const QString contentsText
        = book.AppleNavContentsLinkText.isEmpty() ? QStringLiteral("Contents") : book.AppleNavContentsLinkText;
    QString box = QStringLiteral("<div id=\"navbox\">");
    if (!page.isIndex)
        box += QStringLiteral("<div id=\"navleftbox\"><a href=\"") + home + kNavBoxLinkStyle + NavEncoded(homeText)
            + QStringLiteral("</span></a></div>");
    if (!book.ContentsOnHomePage)
        box += QStringLiteral("<div id=\"navrightbox\"><a href=\"") + contents + kNavBoxLinkStyle
            + NavEncoded(contentsText) + QStringLiteral("</span></a></div>");
    box += QStringLiteral("</div>") + kNavEOL;

    // After "<body>" and the line end the head writes behind it.
    const qsizetype at = qMin(html.size(), qsizetype(body - 1 + 6 + 1));
    QString result = html;
    result.insert(at, box);
    return result;
}

QString SavePageLinksHTML(HTMLUtils::RunState& run, const ModelContext& context, const FolderRef* chapter)
{
    if (chapter == nullptr || chapter->isIndex)
        return {};

    QString text = QStringLiteral("<div class=\"pagelinks\">") + kNavEOL;
    for (const FolderRefPtr& child : chapter->ItemsInOrder()) {
        if (!child) {
            run.HTMLErrorLogStr.append(QStringLiteral("Unknown page name"));
            continue;
        }
        // A page the build leaves out is not listed: no link may lead to a file not written.
        if (HTMLUtils::LeftOutOfBuild(run, child->id))
            continue;
        text += QStringLiteral("<br><a href=\"") + Href(run, *child) + kHrefEnd
            + Globals::EncodeForHTML(child->DisplayName(context)) + kAnchorEnd + kNavEOL;
    }
    text += QStringLiteral("</div>") + kNavEOL;
    return text;
}

} // namespace PageNavigation
