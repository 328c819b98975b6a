/*
 * Builds the collapsible contents as one HTML string by walking the page tree in order and
 * recursing into chapters. Each chapter is a heading followed by an open block, and the call that
 * adds its entries also writes the block's closing tag, so the two belong together as a pair. One
 * counter, passed down by reference, supplies the numbers that tie arrow, block and click handler
 * to each other. Links and the tests for what is listed come from ContentsList; the script and
 * style writers supply the matching functions and class rules.
 */
#include "export/CollapsibleContents.h"

#include "foundation/BusyScope.h"
#include "foundation/Globals.h"
#include "foundation/Utilities.h"
#include "html/HTMLUtils.h"
#include "html/StyleText.h"
#include "model/BookSettings.h"
#include "model/FolderRef.h"
#include "model/ModelContext.h"
#include "platform/HtmlEntities.h"

namespace CollapsibleContents {

namespace {

using ContentsList::kEOL;

QString Number(qint32 value) { return Utilities::FormatAsInteger(value); }

// Leaves its last div open: the caller must append SaveCollapsedContentsChapterText, which closes
// it, or what follows would land inside this chapter's block. With number 3 the handler reads
// toggle('image3', 'chapter3') and the same two ids go on the picture and the block. The arrow
// starts as up.gif because collapseAll hides blocks without touching the pictures.
QString ChapterHead(
    const ContentsRun& in, const BookSettings& book, const FolderRef& chapter, qint32 number, bool isInline)
{
    const QString n = Number(number);
    return QStringLiteral("<p class=\"chapterindex\">") + kEOL + QStringLiteral("<a onclick=\"toggle('image") + n
        + QStringLiteral("', 'chapter") + n + QStringLiteral("')\">") + QStringLiteral("<img id=")
        + Globals::Enquote(QStringLiteral("image") + n) + QStringLiteral(" src=")
        + Globals::Enquote(ImagePrefix(in, &book, isInline) + QStringLiteral("images/up.gif")) + QStringLiteral("></a>")
        + kEOL + ContentsList::EntryTag(in, book, chapter, isInline) + kEOL + QStringLiteral("</p>") + kEOL
        + QStringLiteral("<div class=\"pages\" id=") + Globals::Enquote(QStringLiteral("chapter") + n) + u'>' + kEOL;
}

bool Omitted(const ContentsRun& in, const FolderRef& node) { return ContentsList::LeftOut(in, node); }

} // namespace

QString ImagePrefix(const ContentsRun& in, const BookSettings* book, bool isInline)
{
    // A null book counts as one without frames, so SaveCollapsibleHTMLScripts can hand its pointer
    // on unchecked.
    const bool frames = book != nullptr && book->UseFrames;
    return in.run.PreviewMode || (isInline && !frames) ? QStringLiteral("../") : QString();
}

QString SaveCollapsibleHTMLContents(
    const ContentsRun& in, const FolderRef* root, const BookSettings* book, bool isInline)
{
    if (root == nullptr || book == nullptr || in.NoDestination(*book))
        return {};

    QString text;
    // The functions must be defined before the table, because the call to collapseAll at its end
    // runs as soon as the browser reaches it.
    if (isInline) {
        text += QStringLiteral("<style type=\"text/css\">") + kEOL + SaveCollapsibleHTMLStyles(*book, true) + kEOL
            + QStringLiteral("</style>") + SaveCollapsibleHTMLScripts(in, book, true) + kEOL;
    }

    text += QStringLiteral("<table cellpadding=\"0\" cellspacing=\"0\" border=\"0\"");
    if (book->UseFrames)
        text += QStringLiteral(" width=") + Globals::Enquote(Number(book->FrameFixedWidthPixels));
    text += u'>' + QString(kEOL) + QStringLiteral("<tr>") + kEOL + QStringLiteral("<td width=")
        + Globals::Enquote(Number(book->UseFrames ? 10 : 50)) + QStringLiteral(" valign=\"top\">")
        + QStringLiteral("<!-- THIS ADDS SOME SPACING ON THE LEFT SIDE OF THE PAGE-->&nbsp;</td>") + kEOL
        + QStringLiteral("<td bgcolor=\"white\" valign=\"top\">");

    // Numbers run through the levels in document order. If the first chapter holds two
    // sub-chapters, it takes 1, they take 2 and 3, and the increment after it gives the next
    // top-level chapter 4.
    qint32 chapterNumber = 1;
    for (const FolderRefPtr& child : root->ItemsInOrder()) {
        if (child && child->directory) {
            if (!Omitted(in, *child) && ContentsList::HasPageFile(in, *child)) {
                // The head takes the number before the sub-chapters advance it.
                text += ChapterHead(in, *book, *child, chapterNumber, isInline);
                text += SaveCollapsedContentsChapterText(in, book, child.get(), chapterNumber, isInline);
            }
            // A top-level chapter uses up its number even when it is not written.
            ++chapterNumber;
        } else if (child && !Omitted(in, *child) && ContentsList::HasPageFile(in, *child)) {
            // A page outside a chapter gets the class "pages" for the same indent and link look,
            // but no id, so toggle and collapseAll do not reach it.
            text += QStringLiteral("<div class=\"pages\">") + kEOL + ContentsList::EntryTag(in, *book, *child, isInline)
                + QStringLiteral("</div><br>") + kEOL;
        }
        BusyScope::Yield();
    }

    // The call comes after the entries because collapseAll finds blocks by id, and a block the
    // browser has not parsed yet would not be found. The markup itself hides nothing, so with
    // scripting off the chapters stay open.
    text += QStringLiteral("<script language=\"javascript\">") + kEOL + QStringLiteral("collapseAll();") + kEOL
        + QStringLiteral("</script>") + kEOL + QStringLiteral("</div>") + kEOL + QStringLiteral("</td>") + kEOL
        + QStringLiteral("</tr>") + kEOL + QStringLiteral("</table>");
    if (!isInline)
        text += QStringLiteral("</body>") + kEOL + QStringLiteral("</html>");
    return text;
}

// Passing the counter by reference keeps the ids unique across the tree. Called with 1 for a
// chapter that holds A, which holds B, and then C, it numbers them 2, 3 and 4 and leaves 4 behind
// for the caller.
QString SaveCollapsedContentsChapterText(
    const ContentsRun& in, const BookSettings* book, const FolderRef* chapter, qint32& chapterNumber, bool isInline)
{
    if (book == nullptr || chapter == nullptr)
        return {};
    QString text;
    for (const FolderRefPtr& child : chapter->ItemsInOrder()) {
        // A node skipped here takes its subtree with it and uses no number, unlike a skipped
        // chapter at the top level.
        if (!child || child->dontIndex || Omitted(in, *child)) {
            BusyScope::Yield();
            continue;
        }
        if (child->directory) {
            // The current value already belongs to the enclosing chapter or an earlier
            // sub-chapter, so it advances first. No page file is required: EntryTag then gives the
            // bare name.
            ++chapterNumber;
            text += ChapterHead(in, *book, *child, chapterNumber, isInline);
            text += SaveCollapsedContentsChapterText(in, book, child.get(), chapterNumber, isInline) + kEOL;
        } else if (ContentsList::HasPageFile(in, *child)) {
            text += ContentsList::EntryTag(in, *book, *child, isInline) + QStringLiteral("<br>") + kEOL;
        }
        BusyScope::Yield();
    }
    return text + QStringLiteral("</div>") + kEOL;
}

// An element's style.display is empty until something sets it, so toggle treats whatever is not
// "none" as open. Once collapseAll has set "none", the first click shows the block and swaps in
// down.gif.
QString SaveCollapsibleHTMLScripts(const ContentsRun& in, const BookSettings* book, bool isInline)
{
    const QString prefix = ImagePrefix(in, book, isInline);
    const QString lines[] = {
        QStringLiteral("<script language=\"javascript\" type=\"text/javascript\">"),
        QStringLiteral("// this function toggles the display of chapter pages"),
        QStringLiteral("function toggle(image,list)"),
        QStringLiteral("{"),
        QStringLiteral("  var listElementStyle=document.getElementById(list).style;"),
        QStringLiteral("  if (listElementStyle.display==\"none\")"),
        QStringLiteral("  {"),
        QStringLiteral("    listElementStyle.display=\"block\";"),
        QStringLiteral("    document.getElementById(image).src=")
            + Globals::Enquote(prefix + QStringLiteral("images/down.gif")) + u';',
        QStringLiteral("  }"),
        QStringLiteral("  else"),
        QStringLiteral("  {"),
        QStringLiteral("    listElementStyle.display=\"none\";"),
        QStringLiteral("    document.getElementById(image).src=")
            + Globals::Enquote(prefix + QStringLiteral("images/up.gif")) + u';',
        QStringLiteral("  }"),
        QStringLiteral("}"),
        QString(),
        QStringLiteral("// used to start off with a page of only chapter headings"),
        QStringLiteral("function collapseAll()"),
        QStringLiteral("{"),
        QStringLiteral("  var el;"),
        QStringLiteral("  var cnt = document.getElementsByClassName(\"chapterindex\").length;"),
        QStringLiteral("  for (i=0; i <= cnt; i++)"),
        QStringLiteral("  {"),
        QStringLiteral("    el = document.getElementById(\"chapter\" + (i + 1));"),
        QStringLiteral("    if (el != null)"),
        QStringLiteral("      el.style.display=\"none\";"),
        QStringLiteral("  }"),
        QStringLiteral("}"),
        QStringLiteral("</script>"),
    };
    QStringList list;
    for (const QString& line : lines)
        list.append(line);
    return list.join(kEOL);
}

QString SaveCollapsibleHTMLStyles(const BookSettings& book, bool isInline)
{
    const QString font = book.Font();
    const QString size = Number(book.Size());
    QStringList lines = {
        QStringLiteral("h1 {"),
        QStringLiteral("  font-family: ") + font + u';',
        QStringLiteral("  font-size: ") + Number(book.Size() + 2) + QStringLiteral("pt;"),
        QStringLiteral("}"),
    };
    if (!isInline) {
        lines << QStringLiteral("body {") << QStringLiteral("  font-family: ") + font + u';'
              << QStringLiteral("  font-size: ") + size + QStringLiteral("pt;") << QStringLiteral("  color: black;")
              << QStringLiteral("  text-decoration: none;") << QStringLiteral("}");
    }
    // Sub-chapter blocks lie inside their parent's block, so the left margin adds up: .25in for a
    // chapter's entries, .5in one level further down, without a rule for each level.
    lines << QStringLiteral(".chapterindex {") << QStringLiteral("  font-size: ") + size + QStringLiteral("pt;")
          << QStringLiteral("  line-height: 80%;") << QStringLiteral("}") << QStringLiteral(".chapterindex a {")
          << QStringLiteral("  text-decoration: none;") << QStringLiteral("  color: black;") << QStringLiteral("}")
          << QStringLiteral(".chapterindex a:hover {") << QStringLiteral("  color: blue;")
          << QStringLiteral("  font-weight: bold;") << QStringLiteral("}") << QStringLiteral(".pages {")
          << QStringLiteral("  font-size: ") + size + QStringLiteral("pt;") << QStringLiteral("  line-height: 160%;")
          << QStringLiteral("  margin-left: .25in;") << QStringLiteral("}") << QStringLiteral(".pages a {")
          << QStringLiteral("  color: black;") << QStringLiteral("  text-decoration: none;") << QStringLiteral("}")
          << QStringLiteral(".pages a:hover {") << QStringLiteral("  color: blue;")
          << QStringLiteral("  font-weight: bold;") << QStringLiteral("}");
    return StyleText::ForStyleElement(lines.join(kEOL));
}

} // namespace CollapsibleContents
