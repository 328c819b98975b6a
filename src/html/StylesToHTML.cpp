#include "html/StylesToHTML.h"

#include "foundation/TextHelpers.h"
#include "foundation/Utilities.h"
#include "model/BookSettings.h"
#include "model/ModelContext.h"
#include "model/PageFiles.h"
#include "model/PageMarkup.h"
#include "platform/HtmlEntities.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"

#include <limits>
#include <utility>

namespace {

// Stands in for an ampersand the editor escaped, so that no entity decoding reaches it.
constexpr QChar kAmpersandMark = QChar(0x0006);

// The page's RTF without the closing brace of the document, read in place rather than copied.
QStringView DocumentBody(const QString& rtf) { return rtf.isEmpty() ? QStringView() : QStringView(rtf).chopped(1); }

} // namespace

StylesToHTML::StylesToHTML(FolderRefPtr page, BookSettings* pageBook, const LinkDict* links, QString bodyFont,
    qint32 bodySize, const ConvertContext& context)
    : pCtx(context)
{
    if (pCtx.run == nullptr) {
        pOwnRun = std::make_unique<HTMLUtils::RunState>();
        pCtx.run = pOwnRun.get();
    }
    if (!page || pageBook == nullptr) {
        ErrorCode = -2;
        return;
    }
    book = pageBook;
    SourceRef = page;

    QString rtf;
    if (pCtx.pageRTF)
        rtf = pCtx.pageRTF(*page);
    else if (pCtx.model != nullptr)
        rtf = PageFiles::PageRTFForFolderRef(*pCtx.model, page.get());
    if (rtf.isEmpty()) {
        ErrorCode = -1;
        return;
    }
    BaseFont = bodyFont;
    BaseSize = bodySize;
    initFromRTF(rtf, page, pageBook, links);
}

StylesToHTML::~StylesToHTML() = default;

HTMLUtils::RunState& StylesToHTML::Run() const { return *pCtx.run; }

void StylesToHTML::initFromRTF(
    const QString& rtf, const FolderRefPtr& page, BookSettings* pageBook, const LinkDict* links)
{
    book = pageBook;
    SourceRef = page;
    RTFData = rtf;
    pLinkDict = LinkDict();
    ZOVSetLinkDict(links);
    if (Text::Equals(BaseFont, QStringLiteral("System")))
        BaseFont = QStringLiteral("Lucida Grande");
    BodyFont = BaseFont;
    // The plain state is 12 points whatever the page's body size: runs are measured against
    // BaseSize, not against this.
    PlainState = std::make_unique<StyleDef>(BodyFont, 12);
    PlainState->StyleName = QStringLiteral("plain");
    // The book counts alignments as its menu does (0 left, 1 centre, 2 right, 3 default); the
    // converter's codes are 0 none, 1 left, 2 centre, 3 right.
    BaseAlignment = book->textalign >= 0 && book->textalign <= 2 ? book->textalign + 1 : 0;
    Init();
}

void StylesToHTML::Init()
{
    HTMLStr.clear();
    Colors.clear();
    linkStyle = std::make_unique<StyleDef>();
    linkStyle->FontColor = Color(0x0000FF);
    linkStyle->Bold = true;
    linkStyle->Underline = true;
    if (!PlainState)
        PlainState = std::make_unique<StyleDef>(BaseFont, BaseSize);
    PlainState->StyleName = QStringLiteral("plain");
}

void StylesToHTML::ZOVSetLinkDict(const LinkDict* links)
{
    pLinkDict = LinkDict();
    if (links == nullptr)
        return;
    for (const auto& [key, value] : *links) {
        if (!Text::Contains(key, PageMarkup::kPlaceholderStart)) {
            pLinkDict->SetValue(key, value);
            continue;
        }
        // The page text's placeholders are expanded before the parse, so its link runs carry
        // the expanded text: the key must too.
        LinkRef link = value;
        link.LinkText = ExpandPlaceholdersForLinkText(key);
        pLinkDict->SetValue(link.LinkText, link);
    }
}

void StylesToHTML::ReadTables(const QString& rtf)
{
    const QStringView text = DocumentBody(rtf);
    FontDict = RTFHelpers::RTFParseFonts(text);
    Colors = RTFHelpers::RTFParseColors(text);
}

QString StylesToHTML::Preparse(const QString& rtf) { return RTFHelpers::PreParseRTFColor(DocumentBody(rtf)); }

QString StylesToHTML::PreparsedText()
{
    QString text = Preparse(RTFData);
    if (Text::Contains(text, QStringLiteral("\\u")))
        text = RTFHelpers::PreParseUnicode(std::move(text));
    if (Text::ContainsExact(text, u"\\&"))
        text.replace(QStringLiteral("\\&"), QString(kAmpersandMark));
    if (text.contains(u'\t'))
        text.replace(u'\t', Run().TabSub);
    text = PageMarkup::TranslationTagsToComments(text);
    return ZOVConvertHTMLPlaceholders(text, book);
}

bool StylesToHTML::LeftOutOfTarget()
{
    if (book == nullptr || !SourceRef || RTFData.isEmpty())
        return false;
    Init();
    PreparsedText();
    return dontExport;
}

void StylesToHTML::InitParse()
{
    if (!PlainState)
        Init();
    State = std::make_unique<StyleDef>(*PlainState);
    pConvertAllSpaces = Preferences::BooleanValue(PreferenceKeys::kConvertAllSpaces, false);
    pStyleBase = BookStyleSheet::StyleBaseFor(book);
    pRunStyleTexts.clear();

    ReadTables(RTFData);
    QString text = PreparsedText();
    if (text.isEmpty()) {
        RTFData.clear();
        return;
    }

    // The three markers open with "[[", which has no case: one plain search rules them out.
    if (Text::ContainsExact(text, PageMarkup::kTagStart)) {
        if (Text::Contains(text, PageMarkup::kQuickStyleStart))
            text = ConvertQuickStylesLogged(text);
        if (Text::Contains(text, PageMarkup::kCSSQuickStyleStart))
            text = ConvertCSSStylesLogged(text);
        if (Text::Contains(text, PageMarkup::kAnchorStart))
            text = ZOVConvertAnchors(text);
    }
    if (Text::Contains(text, QStringLiteral("<zovhtml>")))
        text = PreParseForZOVHTML(text);
    else if (Text::Contains(text, u"class"))
        // Elements written into the text itself, as the palette wraps the selection in a div or
        // a span, name their class just as raw-HTML sections do.
        text = AddZOVCSSStyles(text);

    if (text.contains(kAmpersandMark))
        text.replace(kAmpersandMark, QStringLiteral("&amp;"));
    if (!text.isEmpty())
        ParseRTF(text);
}

QString StylesToHTML::BodyHTML()
{
    Init();
    InitParse();
    if (dontExport && RTFData.isEmpty())
        return {};
    return CleanHTMLStyle();
}

QString StylesToHTML::InsertBefore(const QString& text, const QString& insertion, const QString& marker)
{
    const int p = Text::InStr(text, marker);
    if (p == 0)
        return text;
    // In front of the character before the marker: in the head that is the line end that
    // closes the style text.
    const int head = qMax(0, p - 2);
    return text.left(head) + insertion + text.mid(head);
}

// ---- Links -------------------------------------------------------------------------------------

void StylesToHTML::CompleteLink(LinkRef& link) const
{
    if (!link.WebURL.isEmpty())
        return;
    if (link.isAHVLink) {
        link.WebURL = link.LinkID;
        return;
    }
    // A link to the index page reaches the home page under the name the build writes it with.
    const qint32 target = Utilities::IntegerVal(link.LinkID);
    if (book != nullptr && !Run().PreviewMode && target > 0 && target < HTMLUtils::kFirstPageID
        && link.LinkID == Utilities::FormatAsInteger(target)) {
        link.WebURL = HTMLUtils::HomePageLink(Run(), SourceRef && SourceRef->isIndex, *book);
        if (!link.WebURL.isEmpty())
            return;
    }
    // The home page made from the index page sits above html/, beside the pages' folder.
    const bool fromHomePage = SourceRef && SourceRef->isIndex && !Run().PreviewMode && !Run().CHMSave && book != nullptr
        && !book->UseFrames;
    link.WebURL = (fromHomePage ? QStringLiteral("html/") : QString()) + link.LinkID + Run().HTMLSuffix;
}

bool StylesToHTML::LeadsToPageNotWritten(const LinkRef& link) const
{
    if (link.isWebLink || link.isAHVLink || !link.ExternalBook.isEmpty() || !link.WebURL.isEmpty())
        return false;
    const qint32 target = Utilities::IntegerVal(link.LinkID);
    return target >= HTMLUtils::kFirstPageID && link.LinkID == Utilities::FormatAsInteger(target)
        && !HTMLUtils::PageIsWritten(Run(), pCtx.model, target);
}

void StylesToHTML::LogLinkNotWritten(qint64 target)
{
    const QString name = SourceRef ? SourceRef->name : QString();
    const qint32 id = SourceRef ? SourceRef->id : 0;
    // The window's node cache holds every page of the book, in the tree or not.
    const bool gone = pCtx.model != nullptr && pCtx.model->RefDict.Count() > 0
        && target <= std::numeric_limits<qint32>::max() && !pCtx.model->RefDict.HasKey(qint32(target))
        && !HTMLUtils::LeftOutOfBuild(Run(), qint32(target));
    Run().HTMLErrorLogStr.append(QStringLiteral("The page \"") + name + QStringLiteral("\" (")
        + Utilities::FormatAsInteger(id) + QStringLiteral(") links to page ") + QString::number(target)
        + (gone ? QStringLiteral(", which is no longer in the book")
                : QStringLiteral(", which was left out of the build"))
        + QStringLiteral("; the link was written as its text alone."));
}

void StylesToHTML::AddLink(QStringView text, LinkRef& link)
{
    // The link goes inside the style span of the text before it.
    QString spanEnd;
    if (Text::EndsWith(HTMLStr, QStringLiteral("</span>"))) {
        spanEnd = HTMLStr.right(7);
        HTMLStr.chop(7);
    }

    const QString target = book != nullptr ? book->Target() : QString();
    QString address = Globals::EncodeForHTML(link.WebURL);
    if (!link.anchor.isEmpty()) {
        if (Text::Equals(target, kAppleTarget) && book->appleanchorlinks)
            address = QStringLiteral("help:anchor='") + Globals::EncodeForHTML(link.anchor) + u'\'';
        else
            address += u'#' + Globals::EncodeForHTML(link.anchor);
        if (!link.ExternalBook.isEmpty()) {
            if (Run().PreviewMode) {
                address = QStringLiteral("**external book**");
            } else if (IsCHMTarget(target)) {
                address = Globals::EncodeForHTML(link.ExternalBook + QStringLiteral(".chm::/HTML/") + link.LinkID
                    + Run().HTMLSuffix + u'#' + link.anchor);
            }
        }
    }
    HTMLStr += QStringLiteral("<a href=\"") + address + QStringLiteral("\">") + text + QStringLiteral("</a>") + spanEnd;
}
