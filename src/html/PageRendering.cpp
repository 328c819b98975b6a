#include "html/PageRendering.h"

#include "foundation/BusyScope.h"
#include "foundation/TextHelpers.h"
#include "foundation/Utilities.h"
#include "html/BookStyleSheet.h"
#include "html/HTMLUtils.h"
#include "html/StylesToHTML.h"
#include "model/BookSettings.h"
#include "model/ModelContext.h"
#include "model/PageFiles.h"
#include "model/ProjectLoading.h"
#include "platform/Database.h"
#include "platform/SafeFiles.h"
#include "platform/XMLEncoding.h"

#include <QFileInfo>

#include <utility>

namespace PageRendering {

namespace {

constexpr QChar kRenderEOL = u'\n';
const QString kStyleClose = QStringLiteral("</style>");
const QString kHeadClose = QStringLiteral("</head>");

// The page file of the node, when it exists on disk; empty otherwise.
QString ExistingSourceFile(const ModelContext* model, const FolderRef* ref)
{
    if (model == nullptr || ref == nullptr)
        return {};
    const QString file = ref->SourceFile(*model);
    return !file.isEmpty() && QFileInfo(file).isFile() ? file : QString();
}

// The error log's line for a page whose placeholders would have grown it past its allowance.
QString PlaceholderRoomMessage(qint32 pageID)
{
    return QStringLiteral("The placeholders of page ID ") + Utilities::FormatAsInteger(pageID)
        + QStringLiteral(" would insert more than ") + QString::number(RTFHelpers::kMaxPlaceholderTextPerPage)
        + QStringLiteral(" characters; those past that were left unexpanded.");
}

// Puts the insertion in front of the character just before the first marker (ignoring case),
// which in our heads is the line end that closes the element's text. False without the marker.
bool InsertBeforeLineEndOf(QString& page, const QString& insertion, const QString& marker)
{
    const int at = Text::InStr(page, marker);
    if (at == 0)
        return false;
    page.insert(qMax(0, at - 2), insertion);
    return true;
}

// Puts the insertion directly in front of the first marker (ignoring case).
bool InsertDirectlyBefore(QString& page, const QString& insertion, const QString& marker)
{
    const int at = Text::InStr(page, marker);
    if (at == 0)
        return false;
    page.insert(at - 1, insertion);
    return true;
}

// The book's style sheet takes the place of the page's own rules in its first style element.
// The contents rules inserted earlier (insertedLength characters just before the line end that
// precedes "</style>") stay behind it.
QString ReplaceStyleContent(const QString& page, const QString& sheet, bool inserted, qsizetype insertedLength)
{
    const int open = Text::InStr(page, QStringLiteral("<style"));
    if (open == 0)
        return page;
    const int gt = Text::InStr(open, page, QStringLiteral(">"));
    if (gt == 0)
        return page;
    const int close = Text::InStr(gt + 2, page, kStyleClose);
    if (close == 0)
        return page;

    // 0-based: the content starts at the second character after ">", so the line end that
    // follows the tag stays.
    const qsizetype contentStart = gt + 1;
    qsizetype contentEnd = close - 1;
    if (inserted)
        contentEnd = close - 2 - insertedLength;
    contentEnd = qBound(contentStart, contentEnd, qsizetype(close - 1));
    return page.left(contentStart) + sheet + page.mid(contentEnd);
}

} // namespace

// --- Page conversion ---

QString ConvertToHTML(const FolderRefPtr& ref, BookSettings& book, bool fullPage, const ConvertContext& ctx)
{
    if (!ref)
        return {};

    QString bodyFont;
    qint32 bodySize = 0;
    // The page file is parsed once, here or by the caller, for its fonts and text and for the
    // head and images after them.
    ConvertContext pageCtx = ctx;
    // A page file the caller has just read is not looked for on disk again.
    const QString handedFile = ctx.pageFile.doc && ctx.model != nullptr ? ref->SourceFile(*ctx.model) : QString();
    const QString file = !handedFile.isEmpty() && handedFile == ctx.pageFile.file
        ? handedFile
        : ExistingSourceFile(ctx.model, ref.get());
    if (!file.isEmpty()) {
        if (!pageCtx.pageFile.doc || pageCtx.pageFile.file != file)
            pageCtx.pageFile = ParsedPageFile::Read(file);
        const pugi::xml_document* doc = pageCtx.pageFile.doc.get();
        if (doc && doc->first_child()) {
            const pugi::xml_node root = doc->first_child();
            bodyFont = QString::fromUtf8(root.attribute("textfont").value());
            bodySize = Utilities::IntegerVal(QString::fromUtf8(root.attribute("fontsize").value()));
        }
        if (!pageCtx.pageRTF) {
            // A new page nobody typed in is an empty page, not one whose text was lost.
            const QString rtf = PageFiles::PageRTFToConvert(doc);
            pageCtx.pageRTF = [rtf](const FolderRef&) { return rtf; };
        }
    }
    if (bodySize == 0)
        bodySize = 12;

    // Without records the page's link runs simply find no target.
    const std::optional<LinkDict> links = SetFolderRefLinks(ref.get(), ctx);
    StylesToHTML converter(ref, &book, links ? &*links : nullptr, bodyFont, bodySize, pageCtx);
    if (converter.ErrorCode < 0 && ctx.run != nullptr) {
        QString line = QStringLiteral("Error converting content for page ID ") + Utilities::FormatAsInteger(ref->id);
        // The file and its fault, named as the page's editor names them.
        if (!file.isEmpty() && !pageCtx.pageFile.doc)
            line += QStringLiteral(": ") + PageFiles::UnreadableReason(file);
        ctx.run->HTMLErrorLogStr.append(line);
    }
    QString html = converter.HTML(fullPage);
    // A page the target leaves out is not written, so what its placeholders did is no matter.
    if (converter.PlaceholderRoomExceeded() && !converter.DontExport() && ctx.run != nullptr)
        ctx.run->HTMLErrorLogStr.append(PlaceholderRoomMessage(ref->id));
    return html;
}

bool LeftOutOfTarget(const FolderRefPtr& ref, BookSettings& book, const ConvertContext& ctx, QByteArray pageFile)
{
    if (!ref)
        return false;
    const auto isControl = [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 && u != '\t' && u != '\n' && u != '\r';
    };
    // Nearly every page holds none: a branch-free pass, which the compiler vectorises, looks first.
    unsigned anyControl = 0;
    for (const char c : std::as_const(pageFile)) {
        const auto u = static_cast<unsigned char>(c);
        anyControl |= unsigned(u < 0x20) & unsigned(u != '\t') & unsigned(u != '\n') & unsigned(u != '\r');
    }
    if (anyControl != 0)
        pageFile.removeIf(isControl);
    pugi::xml_document doc;
    if (!XMLEncoding::ToUTF8(pageFile).Ok()
        || !doc.load_buffer(
            pageFile.constData(), std::size_t(pageFile.size()), pugi::parse_default, pugi::encoding_utf8))
        return false;
    HTMLUtils::RunState run;
    run.BeginBuild(ctx.run != nullptr && ctx.run->CHMSave);
    ConvertContext pageCtx = ctx;
    pageCtx.run = &run;
    pageCtx.omitArr = nullptr;
    pageCtx.imageFiles = nullptr;
    pageCtx.pageFile = {};
    const QString rtf = PageFiles::PageRTFToConvert(&doc);
    pageCtx.pageRTF = [rtf](const FolderRef&) { return rtf; };
    StylesToHTML converter(ref, &book, nullptr, QString(), 12, pageCtx);
    return converter.ErrorCode >= 0 && converter.LeftOutOfTarget();
}

std::optional<LinkDict> SetFolderRefLinks(const FolderRef* ref, const ConvertContext& ctx)
{
    if (ref == nullptr || ctx.model == nullptr)
        return std::nullopt;
    Database* db = ProjectLoading::GetDB(*ctx.model);
    if (db == nullptr || !db->IsConnected())
        return std::nullopt;
    const auto rows = db->SQLSelect(QStringLiteral("SELECT * FROM LinksTable WHERE pageID = ?"), { ref->id });
    if (!rows || db->Error())
        return std::nullopt;

    LinkDict links;
    const LinkRef::Columns columns(*rows);
    for (; !rows->AtEnd(); rows->MoveNext()) {
        const LinkRef link(rows.get(), columns);
        links.SetValue(link.LinkText, link);
        BusyScope::Yield();
    }
    return links;
}

// --- Preview and single-page HTML ---

QString GetInlineContents(const BookSettings& book, const PreviewContents& contents)
{
    if (book.CollapsedIndex) {
        const QString fragment = contents.collapsibleContents ? contents.collapsibleContents(book, true) : QString();
        const QString scripts = contents.collapsibleScripts ? contents.collapsibleScripts(book) : QString();
        const QString styles = contents.collapsibleStyles ? contents.collapsibleStyles(book, true) : QString();
        return fragment + kContentsSectionSeparator + scripts + kContentsSectionSeparator + styles;
    }
    return contents.contentsText ? contents.contentsText(book, false, true) : QString();
}

QString GetPreviewOrSingleSaveHTML(
    BookSettings& book, FolderRefPtr page, bool fullPage, const ConvertContext& ctx, const PreviewContents& contents)
{
    const ModelContext* model = ctx.model;
    if (model != nullptr && model->saveListState)
        model->saveListState();

    // A node from an editor may be stale; the project window's tree knows the current one.
    if (ExistingSourceFile(model, page.get()).isEmpty()) {
        if (page && model != nullptr)
            page = page->id == 0 ? nullptr : model->RefDict.Value(page->id);
        if (ExistingSourceFile(model, page.get()).isEmpty())
            return {};
    }
    if (ctx.run == nullptr)
        return {};
    HTMLUtils::RunState& run = *ctx.run;
    run.BookInit(&book);

    QString html = ConvertToHTML(page, book, fullPage, ctx);
    if (html.isEmpty())
        return {};

    // Asked of the page as converted, before contents with classes of their own go in.
    const bool caption = Text::Contains(html, QStringLiteral("class=\"zov-caption\""));
    const bool navLinks = Text::Contains(html, QStringLiteral("class=\"navlinks\""));
    const QString sheet = BookStyleSheet::StyleDefinitionContent(run, book, caption, navLinks);

    // The contents rules put just before the style element's last line end, and their length.
    bool stylesInserted = false;
    qsizetype insertedStyles = 0;

    if (fullPage && !IsCHMTarget(book.Target()) && book.DesignatedContentsPage) {
        const QString inlineText = GetInlineContents(book, contents);
        if (!book.CollapsedIndex) {
            html = Text::ReplaceFirst(html, kContentsPlaceholder, inlineText);
        } else {
            const QStringList sections = inlineText.split(kContentsSectionSeparator);
            html = Text::ReplaceFirst(html, kContentsPlaceholder, sections.value(0));
            const QString rules = kRenderEOL + sections.value(2);
            if (InsertBeforeLineEndOf(html, rules, kStyleClose)) {
                stylesInserted = true;
                insertedStyles += rules.size();
            }
            InsertBeforeLineEndOf(html, kRenderEOL + sections.value(1), kHeadClose);
        }
    }

    if (fullPage && page->isIndex && run.PreviewMode && !IsCHMTarget(book.Target()) && book.ContentsOnHomePage
        && model != nullptr) {
        const QString contentsText
            = contents.contentsText ? contents.contentsText(book, book.CollapsedIndex, false) : QString();
        const QString rules = contents.contentsStyles ? contents.contentsStyles(book, book.CollapsedIndex) : QString();
        if (InsertBeforeLineEndOf(html, rules, kStyleClose)) {
            stylesInserted = true;
            insertedStyles += rules.size();
        }
        InsertDirectlyBefore(html, contentsText, QStringLiteral("</body>"));
        if (book.CollapsedIndex) {
            const QString scripts = contents.collapsibleScripts ? contents.collapsibleScripts(book) : QString();
            InsertDirectlyBefore(html, scripts, kHeadClose);
            const bool copied
                = !book.ImageFolder.isEmpty() && contents.saveUpDownGIFs && contents.saveUpDownGIFs(book.ImageFolder);
            if (!copied)
                run.HTMLErrorLogStr.append(QStringLiteral("Error saving Up/Down images to Images folder"));
        }
    }

    if (!run.HTMLErrorLogStr.isEmpty() && model != nullptr)
        model->Alert(QStringLiteral("There was an error converting this page to HTML:") + kRenderEOL
                + run.HTMLErrorLogStr.join(kRenderEOL),
            true);

    html = Text::ReplaceFirst(html, QStringLiteral("<!--extra navigation links placeholder-->"), QString());
    return ReplaceStyleContent(html, sheet, stylesInserted, insertedStyles);
}

// --- Save As HTML ---

QString SingleSaveSuffix(const BookSettings& book)
{
    return IsCHMTarget(book.Target()) ? QStringLiteral(".htm") : QStringLiteral(".html");
}

QString SuggestedHTMLFileName(qint32 pageID, const QString& suffix)
{
    const QString id = Utilities::FormatAsInteger(pageID);
    return (id == u"0" ? QStringLiteral("untitled") : id) + suffix;
}

bool SaveAsHTML(const FolderRefPtr& page, bool isDirty, const ConvertContext& ctx, const PreviewContents& contents)
{
    if (ctx.run != nullptr)
        ctx.run->hasExtras = false;
    if (!page)
        return false;
    const ModelContext* model = ctx.model;
    if (isDirty) {
        if (model != nullptr)
            model->Alert(QStringLiteral("Please save your changes (choose File>Save) before proceeding."), false);
        return false;
    }
    if (model == nullptr)
        return false;
    if (!model->CurrentBook || ctx.run == nullptr) {
        model->Beep();
        return false;
    }
    BookSettings& book = *model->CurrentBook;
    HTMLUtils::RunState& run = *ctx.run;

    // The suffix is set before rendering, so that the page's own links carry it too.
    run.PreviewMode = true;
    run.HTMLSuffix = SingleSaveSuffix(book);
    const QString html = GetPreviewOrSingleSaveHTML(book, page, true, ctx, contents);
    if (html.isEmpty()) {
        model->Alert(QStringLiteral("There was a problem saving this file as HTML."), true);
        return false;
    }

    // Nobody to ask counts as a cancel.
    if (model->prompts == nullptr)
        return true;
    const QString file = model->prompts->ChooseSaveFile(
        QStringLiteral("Save HTML file as..."), SuggestedHTMLFileName(page->id, run.HTMLSuffix));
    if (file.isEmpty())
        return true;

    // The page names the book's encoding in its content-type meta; write it in that encoding.
    if (!SafeFiles::AtomicWrite(file, HTMLUtils::PageBytes(html, book))) {
        model->Alert(QStringLiteral("There was a problem saving the file to disk."), true);
        return false;
    }
    if (Text::Contains(html, QStringLiteral("<img id=")))
        model->Alert(QStringLiteral("Don't forget to move your images folder to your HTML folder."), true);
    return true;
}

} // namespace PageRendering
