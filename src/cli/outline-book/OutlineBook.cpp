/*
 * Turns an outline and a folder of lightly marked text files into a complete help book. Generate
 * drives it: ParseOutline yields the page tree, the tree is stored first so that each page has an
 * id, and then ReadPage turns each text into styled paragraphs, links and anchors, which are saved
 * page by page. PageReader does the markup work and writes into a PageContent it doesn't own.
 * Lists of nodes, texts and stored references share one index, the node's place in the outline.
 * Database work runs in one transaction, committed before the settings file is written.
 */
#include "OutlineBook.h"

#include "model/BookSettings.h"
#include "model/DBManager.h"
#include "model/FolderRef.h"
#include "model/MetaDataInfo.h"
#include "model/ModelContext.h"
#include "model/PageIds.h"
#include "model/PageMarkup.h"
#include "model/ProjectLoading.h"
#include "platform/Database.h"
#include "platform/SafeFiles.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <memory>

namespace OutlineBook {

namespace {

// Given to the model context and to each saved page. PageReader doesn't use it: its base look
// comes from the StyledPage in PageContent, so a change here alone leaves the styled text as it
// was.
const QString kBaseFont = QStringLiteral("Helvetica");

// Answers false so that a caller can store the message and leave in one statement. A null error is
// allowed and drops the message.
bool Fail(QString* error, const QString& message)
{
    if (error != nullptr)
        *error = message;
    return false;
}

// An empty file and an unreadable one both give an empty text; only *ok tells them apart, so ok
// must not be null.
QString ReadText(const QString& file, bool* ok)
{
    QFile in(file);
    *ok = in.open(QIODevice::ReadOnly);
    return *ok ? QString::fromUtf8(in.readAll()) : QString();
}

// "== Heading {anchor}": the heading and the anchor; false for another line.
bool AnchorHeading(const QString& line, QString& heading, QString& anchor)
{
    // "== Setting up {setup}" gives "Setting up" and "setup". The heading part is greedy, so only
    // the last braces count: "== A {x} {y}" gives "A {x}" and "y".
    static const QRegularExpression pattern(QStringLiteral("^==\\s+(.*\\S)\\s*\\{([A-Za-z0-9_.-]+)\\}\\s*$"));
    const QRegularExpressionMatch match = pattern.match(line);
    if (!match.hasMatch())
        return false;
    heading = match.captured(1);
    anchor = match.captured(2);
    return true;
}

// The blocks of a page: runs of lines between blank lines, each line trimmed.
QList<QStringList> Blocks(const QString& markup)
{
    QList<QStringList> blocks;
    QStringList current;
    for (const QString& raw : markup.split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty()) {
            if (!current.isEmpty())
                blocks.append(current);
            current.clear();
        } else {
            current.append(line);
        }
    }
    // The last block usually has no blank line after it, so it is still waiting here.
    if (!current.isEmpty())
        blocks.append(current);
    return blocks;
}

// Writes one page into content as it goes. It keeps references only, so the resolver and the
// content must outlive it. A method that answers false has put the reason in problem, and content
// may then be half filled.
class PageReader {
public:
    PageReader(const LinkResolver& resolve, PageContent& content)
        : pResolve(resolve)
        , pContent(content)
    {
    }

    bool Title(const QString& title)
    {
        pContent.page.StartParagraph();
        CharStyle style = Plain();
        style.font = QStringLiteral("Georgia");
        style.size = 18;
        style.bold = true;
        style.color = Color(0x1F3A5F);
        pContent.page.Append(title, style);
        return true;
    }

    // The anchor's tags become part of the paragraph's text, so they count in the plain text and
    // shift the positions of the links after them. The check for a repeated anchor covers this
    // page; Generate checks across pages.
    bool Heading(const QString& heading, const QString& anchor)
    {
        if (pContent.anchors.HasKey(anchor))
            return Problem(QStringLiteral("the anchor \"") + anchor + QStringLiteral("\" is used twice"));
        pContent.page.StartParagraph();
        CharStyle style = Plain();
        style.size = 14;
        style.bold = true;
        style.color = Color(0x1F3A5F);
        pContent.page.Append(PageMarkup::AnchorOpenTag(anchor) + heading + PageMarkup::AnchorCloseTag(), style);
        pContent.anchors.SetValue(anchor, AnchorRef(anchor, heading));
        return true;
    }

    // The prefix is appended as it stands, in the plain look, and isn't searched for marks; only
    // text goes through Inline.
    bool Paragraph(const QString& text, const QString& prefix = QString())
    {
        pContent.page.StartParagraph();
        if (!prefix.isEmpty())
            pContent.page.Append(prefix, Plain());
        return Inline(text);
    }

    // An empty paragraph: the space between blocks, as a writer leaves it.
    void Gap() { pContent.page.StartParagraph(); }

    QString problem;

private:
    CharStyle Plain() const { return pContent.page.Plain(); }

    bool Problem(const QString& message)
    {
        problem = message;
        return false;
    }

    // Collects characters in run and writes them out whenever the look changes. "a **b** c"
    // becomes "a " plain, "b" bold and " c" plain. Marks toggle, so bold and italic may overlap.
    bool Inline(const QString& text)
    {
        bool bold = false;
        bool italic = false;
        bool typed = false;
        QString run;
        // Uses the look as it is at the moment of the call, so it must run before a flag is
        // toggled; the other way round, the text before a mark would get the look after it.
        const auto flush = [&] {
            if (run.isEmpty())
                return;
            CharStyle style = Plain();
            style.bold = bold;
            style.italic = italic;
            if (typed)
                style.font = QStringLiteral("Courier New");
            pContent.page.Append(run, style);
            run.clear();
        };
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QStringView rest = QStringView(text).mid(i);
            // Between backticks the rest is literal: "**", "__" and "[" lose their meaning until
            // the closing backtick.
            if (typed && text.at(i) != u'`') {
                run += text.at(i);
            } else if (rest.startsWith(u"**") || rest.startsWith(u"__")) {
                flush();
                (rest.startsWith(u"**") ? bold : italic) = !(rest.startsWith(u"**") ? bold : italic);
                // Skips the mark's second character; the loop steps over the first.
                ++i;
            } else if (text.at(i) == u'`') {
                flush();
                typed = !typed;
            } else if (text.at(i) == u'[') {
                // Link writes to the page directly and records a position, so the text before it
                // has to be there already.
                flush();
                // In "[Home](index)" i is 0, middle 5 and end 12, so the text is 4 characters from
                // 1 and the target 5 characters from 7. A "[" outside backticks must begin a link,
                // and the target ends at the first ")".
                const qsizetype middle = text.indexOf(QStringLiteral("]("), i);
                const qsizetype end = middle < 0 ? -1 : text.indexOf(u')', middle);
                if (end < 0)
                    return Problem(QStringLiteral("a link is not closed: ") + text.mid(i, 40));
                if (!Link(text.mid(i + 1, middle - i - 1), text.mid(middle + 2, end - middle - 2)))
                    return false;
                i = end;
            } else {
                run += text.at(i);
            }
        }
        flush();
        // Marks don't carry over into the next paragraph or list item; one left open is an error.
        if (bold || italic || typed)
            return Problem(QStringLiteral("a mark is not closed in: ") + text.left(60));
        return true;
    }

    bool Link(const QString& linkText, const QString& target)
    {
        if (linkText.isEmpty() || target.isEmpty())
            return Problem(QStringLiteral("a link without text or target"));
        // Links are kept under their text, so a second one with the same text would clash with the
        // first, even with another target.
        if (pContent.links.HasKey(linkText))
            return Problem(QStringLiteral("two links have the text \"") + linkText + u'"');
        const bool web = target.startsWith(QStringLiteral("https://")) || target.startsWith(QStringLiteral("http://"))
            || target.startsWith(QStringLiteral("mailto:"));
        // "guide#setup" splits into "guide" and "setup". "#setup" leaves the name empty, which the
        // resolver in Generate takes as the page being read. A web address isn't split and serves
        // as the id itself.
        const QString name = web ? QString() : target.section(u'#', 0, 0);
        const QString anchor = web ? QString() : target.section(u'#', 1);
        const QString pageId = web ? target : pResolve(name, anchor);
        if (pageId.isEmpty())
            return Problem(QStringLiteral("the link \"") + linkText + QStringLiteral("\" reaches nothing: ") + target);
        // Append answers the 1-based position in the plain text, and the link is stored with it
        // and its length in UTF-16 units. Text inserted before it later would make the position
        // wrong.
        const qint32 start = pContent.page.Append(linkText, pContent.page.LinkStyle());
        LinkRef link(pageId, linkText, start, qint32(linkText.size()), anchor, web);
        link.isWebLink = web;
        pContent.links.SetValue(linkText, link);
        return true;
    }

    const LinkResolver& pResolve;
    PageContent& pContent;
};

// The text of a paragraph without its marks, for the page's description.
QString Unmarked(const QString& text)
{
    // Keeps a link's text and drops its target: "See **[Home](index)**" ends as "See Home".
    static const QRegularExpression link(QStringLiteral("\\[([^\\]]*)\\]\\([^)]*\\)"));
    QString plain = text;
    plain.replace(link, QStringLiteral("\\1"));
    plain.remove(QStringLiteral("**"));
    plain.remove(QStringLiteral("__"));
    plain.remove(u'`');
    return plain;
}

} // namespace

// Answers the nodes in outline order, so a parent stands before its children; Generate relies on
// that when it looks up a parent's id. An empty list means failure.
QList<Node> ParseOutline(const QString& text, QString* error)
{
    QList<Node> nodes;
    QSet<QString> names;
    QList<int> openAtLevel; // the last node of each level
    const QStringList lines = text.split(u'\n');
    for (int number = 1; number <= lines.size(); ++number) {
        const QString line = lines.at(number - 1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
            continue;
        const auto fail = [&](const QString& reason) {
            Fail(error, QStringLiteral("outline line ") + QString::number(number) + QStringLiteral(": ") + reason);
            return QList<Node>();
        };
        // Only blanks count. A line indented by a tab reads as level 0, which is refused once the
        // first page is there.
        qsizetype blanks = 0;
        while (blanks < line.size() && line.at(blanks) == u' ')
            ++blanks;
        if (blanks % 2 != 0)
            return fail(QStringLiteral("indent by two blanks a level"));
        Node node;
        node.level = int(blanks / 2);
        // The last bar separates, so a title may hold bars: "A | B | ab" gives the title "A | B"
        // and the name "ab". Without a bar the name stays empty and the line is refused below.
        const qsizetype bar = trimmed.lastIndexOf(u'|');
        node.title = trimmed.left(bar).trimmed();
        node.name = bar < 0 ? QString() : trimmed.mid(bar + 1).trimmed();
        if (node.title.isEmpty() || node.name.isEmpty())
            return fail(QStringLiteral("write \"Title | name\""));
        // The name becomes a file name, so an empty path from the helper refuses it. "#" is
        // refused because link targets are split there.
        if (SafeFiles::SafeChildPath(QStringLiteral("/"), node.name + QStringLiteral(".txt")).isEmpty()
            || node.name.contains(u'#'))
            return fail(QStringLiteral("the name is no plain file name: ") + node.name);
        if (names.contains(node.name))
            return fail(QStringLiteral("the name is used twice: ") + node.name);
        // With levels 0 and 1 open, the next line may be at level 1 or 2 but not 3. Level 0 is
        // allowed once, so the book has a single root.
        if (nodes.isEmpty() ? node.level != 0 : (node.level < 1 || node.level > openAtLevel.size()))
            return fail(QStringLiteral("only the first line is at the left edge, and a line goes at most one level "
                                       "deeper than the one before"));
        names.insert(node.name);
        const int index = int(nodes.size());
        if (node.level > 0) {
            // Parent and children are held as indexes, which stay right while the list grows.
            node.parent = openAtLevel.at(node.level - 1);
            nodes[node.parent].children.append(index);
        }
        // Closes the levels from this one down. After levels 0, 1, 2 a new line at level 1 leaves
        // only the root and itself, so a level 2 line after it becomes its child.
        openAtLevel.resize(node.level);
        openAtLevel.append(index);
        nodes.append(node);
    }
    if (nodes.isEmpty())
        Fail(error, QStringLiteral("the outline names no page"));
    return nodes;
}

// Finds headings by the same two helpers as ReadPage, so a link can be checked against a page that
// hasn't been read yet.
QStringList AnchorNames(const QString& markup)
{
    QStringList anchors;
    for (const QStringList& block : Blocks(markup)) {
        QString heading;
        QString anchor;
        if (AnchorHeading(block.join(u' '), heading, anchor))
            anchors.append(anchor);
    }
    return anchors;
}

// Fills content in place and stops at the first problem, which it reports with the page's title in
// front.
bool ReadPage(
    const QString& title, const QString& markup, const LinkResolver& resolve, PageContent& content, QString* error)
{
    PageReader reader(resolve, content);
    reader.Title(title);
    for (const QStringList& block : Blocks(markup)) {
        QString heading;
        QString anchor;
        bool ok = true;
        // Goes before each block, the first one included, so an empty paragraph also separates the
        // title from the text.
        reader.Gap();
        if (AnchorHeading(block.join(u' '), heading, anchor)) {
            ok = reader.Heading(heading, anchor);
        } else if (block.first().startsWith(QStringLiteral("* "))) {
            // One bulleted paragraph per item; a line without the mark goes on the item before.
            QStringList items;
            // The block's first line has the mark, so items is never empty when a line without it
            // is joined to the last item.
            for (const QString& line : block) {
                if (line.startsWith(QStringLiteral("* ")))
                    items.append(line.mid(2));
                else
                    items.last() += u' ' + line;
            }
            for (const QString& item : items) {
                // The assignment is meant: ok stays false after the break and is reported below.
                if (!(ok = reader.Paragraph(item, QString::fromUtf16(u"\u2022 "))))
                    break;
            }
        } else {
            const QString text = block.join(u' ');
            // Only the first ordinary paragraph is used; headings and lists never supply the
            // description.
            if (content.description.isEmpty())
                content.description = Unmarked(text);
            ok = reader.Paragraph(text);
        }
        if (!ok)
            return Fail(error, title + QStringLiteral(": ") + reader.problem);
    }
    return true;
}

// Reads the outline and all the page texts before it creates anything, so a missing source file
// leaves the destination untouched. A later failure can leave folders and files behind. *result is
// written only on success and may be null.
bool Generate(const QString& sourceFolder, const QString& bookFolder, Result* result, QString* error)
{
    bool ok = false;
    const QString outline = ReadText(QDir(sourceFolder).filePath(QStringLiteral("outline.txt")), &ok);
    if (!ok)
        return Fail(error, QStringLiteral("Couldn't read the outline in ") + sourceFolder);
    const QList<Node> nodes = ParseOutline(outline, error);
    if (nodes.isEmpty())
        return false;
    QList<QString> markups;
    for (const Node& node : nodes) {
        const QString file = QDir(sourceFolder).filePath(QStringLiteral("pages/") + node.name + QStringLiteral(".txt"));
        markups.append(ReadText(file, &ok));
        if (!ok)
            return Fail(error, QStringLiteral("Couldn't read the page ") + file);
    }

    const QString folder = QDir::cleanPath(QDir(bookFolder).absolutePath());
    // A missing folder is fine and is created below. Hidden entries count too, so a folder holding
    // just a dot file is refused.
    if (QDir(folder).exists() && !QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        return Fail(error, QStringLiteral("The folder is not empty: ") + folder);
    // The settings file lies outside both the source folder and the destination, as the book
    // settings window requires: the pages go into a folder of their own, the site beside the book.
    const QString pagesFolder = QDir(folder).filePath(QStringLiteral("pages"));
    // One call makes the book folder, its pages folder and the images folder.
    if (!QDir().mkpath(QDir(pagesFolder).filePath(QStringLiteral("images"))))
        return Fail(error, QStringLiteral("Couldn't create the book folders in ") + folder);
    // The root's title is also the book's title and names the settings file, so it has to work as
    // a file name.
    const QString title = nodes.first().title;
    const QString settingsFile = SafeFiles::SafeChildPath(folder, title + QStringLiteral(".zo5i"));
    if (settingsFile.isEmpty())
        return Fail(error, QStringLiteral("The title can't name a settings file: ") + title);

    BookGenerator::CollectingPrompts ui;
    // Adds what the model told its prompts, as in "message (first; second)". Use it rather than
    // Fail once the model is at work, or those reasons are lost.
    const auto failed = [&](const QString& message) {
        return Fail(error,
            ui.messages.isEmpty() ? message
                                  : message + QStringLiteral(" (") + ui.messages.join(QStringLiteral("; ")) + u')');
    };
    auto book = std::make_shared<BookSettings>(settingsFile);
    BookGenerator::SetBookSettings(*book, pagesFolder, title, folder + QStringLiteral("-site"));
    book->initDBFileName();
    book->DBFile(book->GetDBFile());
    ModelContext context;
    context.prompts = &ui;
    context.CurrentBook = book;
    context.SourceFolder = pagesFolder;
    context.baseFont = kBaseFont;
    if (!DBManager::OpenDatabase(book.get(), context))
        return failed(QStringLiteral("Couldn't open the index database of ") + settingsFile);
    Database& db = *book->DB();
    Database::Transaction transaction(db);

    // The tree first, so that every page can link to any other.
    QList<FolderRefPtr> refs;
    QHash<QString, int> byName;
    for (int i = 0; i < nodes.size(); ++i) {
        const Node& node = nodes.at(i);
        // The parent was saved in an earlier round, so its id is known. The root gets 0.
        const qint32 parentId = node.parent < 0 ? 0 : refs.at(node.parent)->id;
        auto ref = std::make_shared<FolderRef>(0, node.title, parentId);
        // The root is a directory even when it has no children.
        ref->directory = node.parent < 0 || !node.children.isEmpty();
        ref->isIndex = node.parent < 0;
        // The place among the siblings in outline order, counted from 0.
        ref->sortOrder = node.parent < 0 ? 0 : qint32(nodes.at(node.parent).children.indexOf(i));
        // The reference is built with id 0, and its id is read only after this has succeeded, for
        // the index page, the parent's list and the links.
        if (ref->Save(book.get(), PageIds::GetMaxRefID(context, book.get(), node.parent < 0)) < 1)
            return failed(QStringLiteral("Couldn't store the page ") + node.title);
        if (node.parent < 0) {
            book->IndexFileID = ref->id;
            // The home page's file is named after its page name.
            book->IndexFileName = node.name;
            PageIds::SetIndexID(ref->id, book.get());
        } else {
            refs.at(node.parent)->SetValue(ref->id, ref);
        }
        refs.append(ref);
        byName.insert(node.name, i);
    }

    Result out;
    QList<QString> fonts;
    for (int i = 0; i < nodes.size(); ++i) {
        const auto resolve = [&](const QString& name, const QString& anchor) -> QString {
            // An empty name means the page being read, and an unknown one gives -1. The empty
            // answer makes Link report the target. Anchors are looked up in the target's source
            // text, since that page may come later in the loop.
            const int target = name.isEmpty() ? i : byName.value(name, -1);
            if (target < 0 || (!anchor.isEmpty() && !AnchorNames(markups.at(target)).contains(anchor)))
                return {};
            return QString::number(refs.at(target)->id);
        };
        PageContent content;
        if (!ReadPage(nodes.at(i).title, markups.at(i), resolve, content, error))
            return false;
        MetaDataInfo meta;
        meta.Description = content.description;
        PageData data;
        data.SourceRef = refs.at(i);
        data.book = book.get();
        data.BaseFont = kBaseFont;
        data.BaseSize = 12;
        // The RTF, the plain text and the alignments come from the same StyledPage, so the link
        // positions recorded while reading fit the text that is saved.
        data.rtf = content.page.ToRTF();
        data.plainText = content.page.PlainText();
        data.paragraphAlignments = content.page.Alignments();
        data.MetaData = meta;
        data.PageLinks = content.links;
        data.PageAnchors = content.anchors;
        const PageEditorHooks hooks;
        // A page counts as saved only if the call succeeds and leaves no error text.
        if (!PageStore::SaveFile(data, context, hooks) || !data.SaveErrors.isEmpty())
            return failed(QStringLiteral("Couldn't save the page ") + nodes.at(i).title + u' ' + data.SaveErrors);
        for (const QString& font : content.page.Fonts()) {
            if (!fonts.contains(font))
                fonts.append(font);
        }
        out.contents.append({ refs.at(i)->id, nodes.at(i).title });
        for (const QString& anchor : content.anchors.Keys()) {
            // An anchor is looked up in the whole book, so it names one place.
            for (const auto& [known, page] : std::as_const(out.anchors)) {
                // Repeats within one page were refused by Heading, so a match here comes from an
                // earlier page.
                if (known == anchor)
                    return Fail(error,
                        nodes.at(i).title + QStringLiteral(": the anchor \"") + anchor
                            + QStringLiteral("\" is also in another page"));
            }
            out.anchors.append({ anchor, refs.at(i)->id });
        }
    }
    // The fonts of all pages in order of first use. They are stored before the commit, so they
    // belong to the same transaction as the pages.
    context.DocumentFonts = fonts;
    if (!ProjectLoading::SaveDocumentFonts(context))
        return failed(QStringLiteral("Couldn't store the document fonts."));
    if (!transaction.Commit())
        return failed(QStringLiteral("Couldn't write the index database: ") + db.ErrorMessage());
    if (!book->Write(context))
        return failed(QStringLiteral("Couldn't write the settings file ") + settingsFile);
    // A message from the model counts as failure even when each call succeeded. The book is
    // already on disk by then, but the caller gets false and no result.
    if (!ui.messages.isEmpty())
        return failed(QStringLiteral("The book model reported problems"));
    out.settingsFile = book->File();
    if (result != nullptr)
        *result = out;
    return true;
}

// One entry a page in outline order, the root first: id, tab, title, carriage return.
QString ContentsText(const Result& result)
{
    QString text;
    for (const auto& [id, title] : result.contents)
        text += QString::number(id) + u'\t' + title + u'\r';
    return text;
}

// Here the name comes first and the page's id second, the reverse of ContentsText.
QString AnchorsText(const Result& result)
{
    QString text;
    for (const auto& [anchor, id] : result.anchors)
        text += anchor + u'\t' + QString::number(id) + u'\r';
    return text;
}

} // namespace OutlineBook
