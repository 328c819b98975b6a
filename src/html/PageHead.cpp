/*
 * Builds the start of an HTML page as one string, from the document type to an open table cell in
 * the body. The HTMLDocHead that takes a page gathers its meta data, adds the book's title and
 * icon, and calls the other overload for the markup. In a preview that markup carries a
 * placeholder inside its style element, which the page overload replaces with the page's rules
 * before it inserts the navigation rules behind them. Outside a preview a link to a style sheet
 * stands there instead. The remaining functions supply those pieces and can also be called on
 * their own.
 */
#include "html/PageHead.h"

#include "foundation/BusyScope.h"
#include "foundation/Globals.h"
#include "foundation/TextHelpers.h"
#include "foundation/Utilities.h"
#include "html/BookStyleSheet.h"
#include "html/ConvertContext.h"
#include "html/HTMLUtils.h"
#include "html/StyleText.h"
#include "model/BookSettings.h"
#include "model/FolderRef.h"
#include "model/MetaDataInfo.h"
#include "model/ModelContext.h"
#include "model/PageFiles.h"
#include "platform/HtmlEntities.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"

#include <QFileInfo>
#include <QSet>

namespace PageHead {

namespace {

constexpr QChar kHeadEOL = u'\n';
// The document type and content-type lines carry their own CR, whatever the line end is.
constexpr QChar kCR = u'\r';

QString Encoded(const QString& text) { return Globals::EncodeForHTML(text); }

// A meta tag whose content is a value from the page or the book.
QString MetaTag(const QString& name, const QString& value)
{
    // The value is encoded before Enquote adds the quotes around it. The name goes in as it is, so
    // it has to be a fixed word, as it is in the calls here.
    return QStringLiteral("<meta name=\"") + name + QStringLiteral("\" content=") + Globals::Enquote(Encoded(value))
        + u'>' + kHeadEOL;
}

// The body text rule of a preview's style element.
QString BaseFontRule(const HTMLUtils::RunState& run, const BookSettings* book)
{
    QString font;
    qint32 size = 0;
    if (book != nullptr) {
        font = book->Font();
        size = book->Size();
    } else {
        font = Preferences::StringValue(PreferenceKeys::kHTMLBaseFont, QString());
        // Only the font from the preferences is quoted here, when its name contains a blank; a
        // book's font is written just as Font() returns it.
        if (font.contains(u' '))
            font = Globals::Enquote(font);
        size = Preferences::IntegerValue(PreferenceKeys::kHTMLBaseSize, 0);
    }
    const QString selector = run.isContents ? QString() : QStringLiteral("body, p, td");
    return StyleText::ForStyleElement(selector + QStringLiteral(" {") + kHeadEOL + QStringLiteral("  font-family: ")
        + font + u';' + kHeadEOL + QStringLiteral("  font-size: ") + Utilities::FormatAsInteger(size)
        + QStringLiteral("pt;") + kHeadEOL + u'}');
}

QString StyleSheetLine(const HTMLUtils::RunState& run, const BookSettings* book, bool isIndex)
{
    if (run.isContents)
        return QStringLiteral("<link href=\"tocstyles.css\"  rel=\"stylesheet\" type=\"text/css\">") + kHeadEOL;
    // Pages of a site without frames lie in the "html" folder below the style sheet.
    const bool frames = book != nullptr && book->UseFrames;
    // An ordinary page of a frameless site gets "../styles.css", while its home page gets
    // "styles.css". A null book counts as frameless.
    const bool below = !run.CHMSave && !run.PreviewMode && !isIndex && !frames;
    return QStringLiteral("<link href=\"") + (below ? QStringLiteral("../") : QString())
        + QStringLiteral("styles.css\"  rel=\"stylesheet\" type=\"text/css\">");
}

} // namespace

QString HTMLDocHead(const HTMLUtils::RunState& run, const QString& title, const MetaDataInfo* meta,
    const BookSettings* book, qint32 /*pageID*/, bool isIndex)
{
    QString head = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"") + kCR
        + QStringLiteral("\"http://www.w3.org/TR/html4/loose.dtd\">") + kCR + QStringLiteral("<html>") + kCR
        + QStringLiteral("<head>") + kCR;
    // Names the encoding the finished page is written in, not the UTF-8 it is assembled in.
    const QString charset = book != nullptr ? HTMLUtils::OutputCharset(*book) : QStringLiteral("utf-8");
    head += QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=") + charset
        + QStringLiteral("\">") + kCR;

    // Without a book the keyword settings count as ignored: no ROBOTS tag is written, and keywords
    // appear only for IndexingNA.
    const bool ignoreKeywords = book == nullptr || book->IgnoreKeyWords;
    if (meta != nullptr) {
        if (!run.CHMSave && isIndex && !meta->AppleTitle.isEmpty()) {
            head += MetaTag(QStringLiteral("AppleTitle"), meta->AppleTitle);
            // Only the file name of the icon is written, not the folder it was chosen from.
            if (!meta->AppleIcon.isEmpty())
                head += MetaTag(QStringLiteral("AppleIcon"), QFileInfo(meta->AppleIcon).fileName());
        }
        if (!run.CHMSave && !meta->Keywords.isEmpty()
            && (meta->Indexing == MetaDataInfo::IndexingNA
                || (meta->Indexing == MetaDataInfo::IndexingKeywords && !ignoreKeywords)))
            head += MetaTag(QStringLiteral("keywords"), meta->Keywords);
        // With IgnoreKeyWords off, IndexingNone gives NOINDEX and no keywords tag, while
        // IndexingKeywords gives KEYWORDS along with the page's keywords. IndexingNA writes no
        // ROBOTS tag. This test and the one for the keyword object compare by order, so reordering
        // the enumerators would change which pages get them.
        if (!run.CHMSave && meta->Indexing > MetaDataInfo::IndexingNA && !ignoreKeywords) {
            const bool none = meta->Indexing == MetaDataInfo::IndexingNone;
            head += QStringLiteral("<meta name=\"ROBOTS\" content=\"")
                + (none ? QStringLiteral("NOINDEX") : QStringLiteral("KEYWORDS")) + QStringLiteral("\">") + kHeadEOL;
        }
        // Unlike the tags above, the description is written for CHM output too and whatever the
        // Indexing value is.
        if (!meta->Description.isEmpty())
            head += MetaTag(QStringLiteral("description"), meta->Description);
    }

    // The title must arrive as plain text, since one already encoded would be encoded a second
    // time.
    head += QStringLiteral("<title>") + Encoded(title) + QStringLiteral("</title>") + kHeadEOL;

    if (!run.PreviewMode) {
        head += StyleSheetLine(run, book, isIndex) + kHeadEOL;
    } else {
        // The placeholder stays in the returned head; a caller using this overload directly for a
        // preview has to replace it itself.
        head += QStringLiteral("<style type=\"text/css\">") + kHeadEOL + BaseFontRule(run, book) + kHeadEOL
            + kStylesPlaceholder + kHeadEOL + QStringLiteral("</style>") + kHeadEOL;
    }

    // "Constrain width" holds the content to the book's table width in pixels.
    const bool constrained = book != nullptr && book->UseTableToContrainWidth && book->TableWidthPixels > 0;
    // A width of zero or less counts as unconstrained and falls back to 98%.
    const QString width = constrained ? Utilities::FormatAsInteger(book->TableWidthPixels) : QStringLiteral("98%");
    head += QStringLiteral("</head>") + kHeadEOL + QStringLiteral("<body>") + kHeadEOL;
    // The keyword object opens the body: in the head, Tidy would take it for the start of the
    // body and move the head's later elements (the title, the description, the style sheet link)
    // there with it. HTML Help reads keyword objects anywhere in a page.
    if (run.CHMSave && meta != nullptr && meta->Indexing < MetaDataInfo::IndexingNone)
        head += MetaDataInfoToCHMString(*meta);
    head += QStringLiteral("<table width=\"") + width + QStringLiteral("\">");
    if (!run.PreviewMode && book != nullptr && book->UseFrames && book->ContentFrameTopPadding > 0)
        head += QStringLiteral("<tr><td height=\"") + Utilities::FormatAsInteger(book->ContentFrameTopPadding)
            + QStringLiteral("\">&nbsp;</td></tr>");
    // This row and cell stay open, as does the table, so the caller must close all three after the
    // content. The padding row above is complete in itself.
    head += QStringLiteral("<tr><td>") + kHeadEOL;
    if (book != nullptr && !IsCHMTarget(book->Target()) && book->AppleNavLinks)
        head += QStringLiteral("<br>");
    return head;
}

QString MetaDataInfoToCHMString(const MetaDataInfo& meta)
{
    QString keywords = meta.Keywords.trimmed();
    keywords.replace(u',', u' ');
    // One pass, as the keyword fields are split at single blanks anyway.
    keywords.replace(QStringLiteral("  "), QStringLiteral(" "));

    QString text = QStringLiteral("<Object type=\"application/x-oleobject\" "
                                  "classid=\"clsid:1e2a7bd0-dab9-11d0-b93a-00c04fc99f9e\">")
        + kHeadEOL;
    // Leftover blanks give empty fields, which the loop drops: "a, , b" becomes four blanks
    // between the words, then two, and splits into "a", "" and "b".
    const QStringList fields = keywords.split(u' ');
    // A word the page names twice ("album, new album") is one entry of the index, not two.
    QSet<QString> listed;
    for (const QString& field : fields) {
        const QString keyword = field.trimmed();
        if (!keyword.isEmpty() && !listed.contains(keyword.toCaseFolded())) {
            // The folded form serves only for the comparison, so "Album, ALBUM" writes the first
            // spelling, Album.
            listed.insert(keyword.toCaseFolded());
            text += QStringLiteral("<param name=\"Keyword\" value=") + Globals::Enquote(Encoded(keyword)) + u'>'
                + kHeadEOL;
        }
        BusyScope::Yield();
    }
    text += QStringLiteral("</OBJECT>") + kHeadEOL;
    return text;
}

std::optional<MetaDataInfo> PageMetaData(
    const ModelContext* context, const FolderRef* ref, const ParsedPageFile* parsed)
{
    if (context == nullptr || ref == nullptr)
        return std::nullopt;
    // A page already parsed saves fetching its document again. The result is held in a local
    // because FromPageDocument receives only the bare pointer.
    const auto doc = parsed != nullptr ? parsed->For(*context, ref) : PageFiles::GetXMLDocForFolderRef(*context, ref);
    return MetaDataInfo::FromPageDocument(doc.get());
}

QString HTMLDocHead(HTMLUtils::RunState& run, const ModelContext* context, const BookSettings& book,
    const FolderRef& page, const ParsedPageFile* parsed)
{
    // A page without meta data starts from an empty set, so the book's title and icon can still be
    // written. The changes below touch this local value only.
    MetaDataInfo meta = PageMetaData(context, &page, parsed).value_or(MetaDataInfo());
    if (Text::Equals(book.Target(), kAppleTarget) && book.isAppleBundle)
        meta.AppleTitle = HTMLUtils::BookIndexFileName(&book) + run.HTMLSuffix;
    else
        meta.AppleTitle = book.Title();
    // A path that names a folder is refused, but a path to a file that does not exist passes,
    // since isDir is false for it.
    const QString icon = book.AppleIcon();
    if (!icon.isEmpty() && !QFileInfo(icon).isDir())
        meta.AppleIcon = icon;

    const QString title = context != nullptr ? page.DisplayName(*context) : page.name;
    QString head = HTMLDocHead(run, title, &meta, &book, page.id, page.isIndex);

    if (run.PreviewMode) {
        // The order matters: the page's rules take the placeholder's place first, then the
        // navigation rules go in just before the end tag. They therefore come later in the element
        // and win over page rules of equal specificity.
        head = Text::ReplaceFirst(head, kStylesPlaceholder, GetPreviewOrSingleSaveHTMLStyles(run, book));
        head = ZOVInsertStyleDefs(BookStyleSheet::GetAppleNavStyles(run, &book), head);
    }

    // Closed after the body by the page assembly, for a whole page.
    if (book.AppleNavLinks)
        head += QStringLiteral("<table><tr><td>") + kHeadEOL;
    return head;
}

QString GetPreviewOrSingleSaveHTMLStyles(const HTMLUtils::RunState& run, const BookSettings& book)
{
    QString text = QStringLiteral(".zov-caption {") + BookStyleSheet::BuildCaptionStyle(book) + u'}' + kHeadEOL;
    text += BookStyleSheet::LinkStyleStr(book) + kHeadEOL;
    // With no registered classes, the caption and link rules make up the whole result.
    if (!run.StylesDict)
        return StyleText::ForStyleElement(text);
    const int count = run.StylesDict->Count();
    for (int i = 0; i < count; ++i) {
        const QString& name = run.StylesDict->Key(i);
        QString declarations = run.StylesDict->ValueAt(i);
        if (!Text::Equals(name, QStringLiteral("body")))
            text += u'.';
        // Drops a leading name from the stored text so that it is not written twice: key "note"
        // with "note {color:red}" gives ".note {color:red}", and key "body" with "body {margin:0}"
        // stays "body {margin:0}".
        if (Text::StartsWith(declarations, name))
            declarations = Text::ReplaceFirst(declarations, name, QString());
        text += name + declarations + kHeadEOL;
        // name refers to the dictionary's own key, so it is used up before events may run here.
        BusyScope::Yield();
    }
    return StyleText::ForStyleElement(text);
}

QString ZOVInsertStyleDefs(const QString& defs, const QString& text)
{
    const int at = Text::InStr(text, QStringLiteral("</style>"));
    if (at == 0)
        return text;
    // InStr counts from 1, with 0 for no match. In "a}", a line end and "</style>", at is 4: Left
    // keeps the two characters "a}", defs follow, and Mid resumes at the line end, character 3.
    return Text::Left(text, at - 2) + StyleText::ForStyleElement(defs) + Text::Mid(text, at - 1);
}

QString CaptionStyle(const BookSettings* book)
{
    if (book == nullptr)
        return {};
    QString text = QStringLiteral("caption {") + kHeadEOL + QStringLiteral("  font-family: ") + book->CaptionFont()
        + u';' + kHeadEOL + QStringLiteral("  font-size: ") + Utilities::FormatAsInteger(book->CaptionSize) + u';';
    // A setting that is off writes no declaration at all rather than "normal" or "none", so a
    // value set elsewhere still applies.
    if (book->CaptionBold)
        text += QStringLiteral("  font-weight: bold;") + kHeadEOL;
    if (book->CaptionItalic)
        text += QStringLiteral("  font-style: italic;") + kHeadEOL;
    if (book->CaptionUnderline)
        text += QStringLiteral("  text-decoration: underline;") + kHeadEOL;
    text += u'}' + QString(kHeadEOL) + kHeadEOL;
    return StyleText::ForStyleElement(text);
}

} // namespace PageHead
