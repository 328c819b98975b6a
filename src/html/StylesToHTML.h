#pragma once

// The page converter: one page's stored RTF, with the editor's inline markup in it, turned into
// the HTML body of that page for the run's target. One object converts one page, once: build it,
// read ErrorCode, call HTML (or BodyHTML) once, drop it.
//
// The application state it reads comes in through the ConvertContext; what it leaves behind is
// what it registers in the run (CSS classes, images) and the page ids it appends to the omit list.

#include "foundation/Color.h"
#include "html/BookStyleSheet.h"
#include "html/ConvertContext.h"
#include "model/FolderRef.h"
#include "model/PageStore.h"
#include "model/StyleDef.h"
#include "rtf/RTFHelpers.h"

#include <QList>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class BookSettings;
class MetaDataInfo;

class StylesToHTML {
public:
    // Reads the page's stored RTF and installs its links. A null links counts as none.
    // ErrorCode: 0 read, -1 the page has no stored RTF text, -2 no page or no book.
    StylesToHTML(FolderRefPtr page, BookSettings* book, const LinkDict* links, QString bodyFont, qint32 bodySize,
        const ConvertContext& ctx);
    StylesToHTML(const StylesToHTML&) = delete;
    StylesToHTML& operator=(const StylesToHTML&) = delete;
    ~StylesToHTML();

    qint32 ErrorCode = 0;
    // The book's default text alignment as an alignment code: 0 none, 1 left, 2 centre, 3 right
    // (from its textalign, which counts 0 left, 1 centre, 2 right, 3 default).
    qint32 BaseAlignment = 0;

    // Replaces the page's links: keys holding placeholder tags are stored under their expanded
    // text (and the link's LinkText becomes that text). Null: no links.
    void ZOVSetLinkDict(const LinkDict* links);

    // The reset before a conversion: empty body and colour list, the link look, the plain state.
    void Init();
    // The pre-parse pipeline and the body parse: fills HTMLStr, or sets dontExport for a page
    // the current target leaves out.
    void InitParse();
    // Init, InitParse and the body with its style elements cleaned; empty for a page left out.
    QString BodyHTML();
    // Whether the current target leaves the page out, found by the pre-parse alone (the body is
    // not parsed). The build asks before it converts any page, so that no page links to it.
    bool LeftOutOfTarget();

    // --- What the conversion left (read by the page assembly and by tests) ---
    const QString& Body() const { return HTMLStr; }
    bool DontExport() const { return dontExport; }
    const QString& RTF() const { return RTFData; }
    const FolderRefPtr& Page() const { return SourceRef; }
    BookSettings* Book() const { return book; }
    const ConvertContext& Context() const { return pCtx; }
    const QString& GetBaseFont() const { return BaseFont; }
    const QString& GetBodyFont() const { return BodyFont; }
    qint32 GetBaseSize() const { return BaseSize; }
    const StyleDef* GetPlainState() const { return PlainState.get(); }
    const StyleDef* GetState() const { return State.get(); }
    const StyleDef* GetLinkStyle() const { return linkStyle.get(); }
    const LinkDict* GetLinkDict() const { return pLinkDict ? &*pLinkDict : nullptr; }
    const QList<Color>& GetColors() const { return Colors; }
    // Whether the page's placeholders would have inserted more than its allowance
    // (RTFHelpers::kMaxPlaceholderTextPerPage), so that some of them stayed unexpanded.
    bool PlaceholderRoomExceeded() const { return pPlaceholderRoom.exceeded; }

    // --- Page assembly (defined with the document assembly, not here) ---
    QString HTML(bool fullPage);
    QString HTMLDocHead();
    QString AddAppleNavBox(const QString& html);
    QString CaptionStyle();
    QString ContentsLinkStr();
    QString GetPageNavPrintLinks();
    QString GetPreviewOrSingleSaveHTMLStyles();
    static std::optional<MetaDataInfo> PageMetaData(const ModelContext* context, const FolderRef* ref);
    static QString ZOVInsertStyleDefs(const QString& css, const QString& text);

    // --- Stored-RTF helpers shared with the other RTF readers (kept in RTFHelpers) ---
    static QString PreParseUnicode(const QString& text) { return RTFHelpers::PreParseUnicode(text); }
    static QString PreParseRTFColor(const QString& text) { return RTFHelpers::PreParseRTFColor(text); }
    static QList<Color> RTFParseColors(const QString& text) { return RTFHelpers::RTFParseColors(text); }
    static RTFFontTable RTFParseFonts(const QString& text) { return RTFHelpers::RTFParseFonts(text); }
    static QString CheckUTF(const QString& token) { return RTFHelpers::CheckUTF(token); }
    static QString CleanTag(const QString& token, const QString& word, bool keepIndent)
    {
        return RTFHelpers::CleanTag(token, word, keepIndent);
    }
    // A copy of HTMLStr with every "<br>" removed from its style elements.
    QString CleanHTMLStyle() const { return RTFHelpers::CleanHTMLStyle(HTMLStr); }

    // The text with the insertion put in front of the character just before the first marker
    // (ignoring case); unchanged without the marker.
    static QString InsertBefore(const QString& text, const QString& insertion, const QString& marker);

    // --- Marker passes (public: the page assembly and other writers use them too) ---
    // "[[style="name"]]text[[/style]]" runs become spans of the style's class. A run of a style
    // the library lacks becomes its text alone, and its name goes to missing (when given).
    static QString ZOVConvertQuickStyles(
        const QString& text, BookSettings* book, const ConvertContext& ctx, QStringList* missing = nullptr);
    // "[[CSSQuickStyle name="n" type="t"]]text[[/CSSQuickStyle]]" runs become elements of class n,
    // also when the library has no definition n; such names go to missing (when given).
    static QString ZOVConvertCSSStyles(const QString& text, const ConvertContext& ctx, QStringList* missing = nullptr);
    // "[[anchor name="n"]]text[[/anchor]]" runs become named anchors.
    static QString ZOVConvertAnchors(const QString& text);
    // Class attributes naming a CSS definition or a quick style are registered and mapped to
    // the run's class for them; a class that neither defines is logged.
    QString AddZOVCSSStyles(const QString& text);
    // Placeholder tags expanded (styled ones in a class span); empty, with dontExport set and
    // the page id added to the omit list, for a page the book's target leaves out.
    QString ZOVConvertHTMLPlaceholders(const QString& text, BookSettings* book);

    // --- Images ---
    // Every image tag replaced by the image's HTML (and caption); tags without a record stay.
    QString ConvertImageLinks(const QString& html);
    // Every image tag replaced by one blank.
    QString RemoveImageLinks(const QString& html) const;
    // Registers the files that raw-HTML sections name after "[IMAGEFOLDER]/".
    void AddZOVHTMLImagesToDict(const QString& text);
    // The folder prefix of an image address for where the page will be opened; ends in "/", or
    // is empty without a page or a book.
    static QString ImageURLPrefix(const HTMLUtils::RunState& run, const FolderRef* page, const BookSettings* book,
        const QString& folder, bool localLanguage);

    // --- Raw HTML ---
    // Page references "[id]" in the assembled page become relative links to those pages.
    QString ExtractLink(const QString& page);

private:
    void initFromRTF(const QString& rtf, const FolderRefPtr& page, BookSettings* pageBook, const LinkDict* links);
    // The font and colour tables that the body parse reads; whether a page is left out needs
    // neither.
    void ReadTables(const QString& rtf);
    QString Preparse(const QString& rtf);
    // The page text through the placeholder pass; empty, with dontExport set, for a page left out.
    QString PreparsedText();

    // Body parser.
    void ParseRTF(const QString& text);
    void AddText(QStringView text);
    void AddParagraph();
    void SetAlignment(QStringView token);
    static qint32 GetColor(QStringView token);
    static qint32 GetFont(QStringView token);
    static qint32 GetSize(QStringView token);

    // Run emitter.
    void AddHTML(QStringView text, bool isHTML);
    // The declaration text of a run's style against pStyleBase, made once per parse for each
    // style: a page's runs share a few.
    const QString& RunStyleText(const StyleDef& style);
    static QString AlignmentToString(qint32 code);
    static QString ReplaceFontString(const QString& name) { return name; }
    QString PreParseForZOVHTML(const QString& text);

    // Links.
    void AddLink(QStringView text, LinkRef& link);
    void CompleteLink(LinkRef& link) const;
    // Whether the link leads to a page of the book that the build does not write.
    bool LeadsToPageNotWritten(const LinkRef& link) const;
    // The log's line for a link to a page the build does not write.
    void LogLinkNotWritten(qint64 target);

    // Placeholders.
    struct PlaceholderPass;
    // Whether name is the omit placeholder of the book's target (never in preview).
    bool OmitsPage(const QString& name) const;
    // What one tag of the page pass becomes (RTFHelpers::ExpandPlaceholderTags does the walk):
    // nullopt keeps it, or marks the pass omitted.
    std::optional<QString> PagePlaceholderText(const QString& name, PlaceholderPass& pass);
    QString ExpandPlaceholderMarkers(const QString& text, PlaceholderPass& pass);
    QString ExpandPlaceholdersForLinkText(const QString& key);
    QString ExpandPlainPlaceholders(const QString& text, QStringList* missing = nullptr) const;
    // The log's line for a placeholder the library does not hold, once per name and page; a
    // preview shows the marker itself.
    void LogMissingPlaceholder(const QString& name);
    // The quick-style pass with the log's line for each style the library lacks, once per name
    // and page; a preview logs nothing.
    QString ConvertQuickStylesLogged(const QString& text);
    // The CSS quick-style pass with the log's line for each definition the library lacks, once
    // per name and page; a preview logs nothing.
    QString ConvertCSSStylesLogged(const QString& text);
    // Registers each name of a class attribute that the CSS library or a quick style defines,
    // and logs each other one that no rule of the build defines; once per page and name.
    void RegisterClassNames(const QString& value);

    HTMLUtils::RunState& Run() const;

    ConvertContext pCtx;
    FolderRefPtr SourceRef;
    BookSettings* book = nullptr;
    QString RTFData;
    QString BaseFont;
    qint32 BaseSize = 0;
    QString BodyFont;
    std::optional<LinkDict> pLinkDict;
    std::unique_ptr<StyleDef> PlainState;
    std::unique_ptr<StyleDef> State;
    std::unique_ptr<StyleDef> linkStyle;
    std::optional<RTFFontTable> FontDict;
    QList<Color> Colors;
    QString HTMLStr;
    bool dontExport = false;
    bool inited = false;
    bool InStyleBlock = false;
    bool LastItemWasDiv = false;
    bool NeedsDivEnd = false;
    bool NeedsSpanEnd = false;
    // "convertallspaces", read once per parse rather than per token.
    bool pConvertAllSpaces = false;
    // The book's base font and size that styled runs are measured against, read once per parse.
    BookStyleSheet::StyleBase pStyleBase;
    // What a run's style is made of (all that its declaration text reads), with that text.
    struct RunStyle {
        bool bold;
        bool italic;
        bool underline;
        bool useBaseFont;
        bool useBaseSize;
        qint32 size;
        Color color;
        QString font;
        QString text;
    };
    std::vector<RunStyle> pRunStyleTexts;
    // A run state for a context that brings none, so that nothing dereferences null.
    std::unique_ptr<HTMLUtils::RunState> pOwnRun;
    // The page's allowance for text that placeholders insert, shared by the page text, its link
    // texts and its image texts. Mutable: the image texts are expanded by a const reader.
    mutable RTFHelpers::PlaceholderRoom pPlaceholderRoom;
    // The names of the placeholders the library lacks that the log has named for this page.
    QSet<QString> pMissingPlaceholders;
    QSet<QString> pMissingQuickStyles;
    QSet<QString> pUnknownClasses;
};
