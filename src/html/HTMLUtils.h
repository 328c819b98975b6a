#pragma once

// The state of one conversion run (a build, a page preview, a single-page save), the Tidy pass
// every finished page goes through, the addresses between output files, and placeholder
// expansion.
//
// A run owns its RunState: the build driver or preview makes one, sets it up with BeginBuild or
// BeginPreview, and hands it to every writer. Nothing here is process-wide, so one run's logs,
// classes and images never reach the next.

#include "foundation/OrderedDict.h"
#include "html/OmittedPages.h"
#include "rtf/RTFHelpers.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class BookSettings;
class FolderRef;
class GlossaryEntry;
class ImageRef;
struct ModelContext;

namespace BookStyleSheet {
class ClassJournal;
}

namespace HTMLUtils {

// Pages and chapters have ids from here up; index pages have ids below it.
inline constexpr qint32 kFirstPageID = 100000;

class RunState {
public:
    // Rendering for the preview window, a single saved page or the keyword fill.
    bool PreviewMode = false;
    // Building the CHM target.
    bool CHMSave = false;
    // Extension of page files and page links: ".html", or ".htm" for CHM.
    QString HTMLSuffix;
    // The head of a contents page is being written.
    bool isContents = false;
    // The build copies the book's "extras" folder.
    bool hasExtras = false;
    // The run's error log, one line per problem.
    QStringList HTMLErrorLogStr;
    // Pages of a build whose file could not be read: left out, and no neighbour link leads there.
    QSet<qint32> UnreadablePages;
    // Tidy's messages: per page with messages, "<id>\n<messages>" and then an empty entry.
    QStringList TidyErrors;
    // Images used by the converted pages, by ImageRef::BuildKey; the first registration of a key stays.
    // Absent until BookInit.
    std::optional<OrderedDict<QString, std::shared_ptr<ImageRef>>> HTMLImageDict;
    // CSS classes of the run: class name to declaration text. Absent until BookInit. Class
    // names are told apart by letter case, as HTML tells them.
    using ClassRegistry = OrderedDict<QString, QString, ExactKeys<QString>>;
    std::optional<ClassRegistry> StylesDict;
    // n of the last generated class name "Style<n>".
    qint32 LastStyleNum = 0;
    // What replaces each tab of a page's text.
    QString TabSub;
    // The navigation-bar style sheet text; BookInit leaves it alone.
    QString AppleNavLinksStylesStr;
    // Pages the build leaves out (omit placeholders): next and previous links pass over them.
    OmittedPages LeftOut;
    // Grows with every change of the class registry (a class added or its text changed).
    quint64 ClassChanges = 0;
    // Set while a page renders on a worker of a parallel build: its uses of the class registry
    // are written down here (BookStyleSheet::ClassJournal). Null otherwise.
    BookStyleSheet::ClassJournal* classJournal = nullptr;
    // Set while a page renders on a worker: the book is shared by all of them and is not written.
    // The contents link then says here that it named the book's empty ContentsLinkString.
    bool bookReadOnly = false;
    bool ContentsLinkNamed = false;

    // Resets the run: empty class registry and counter, empty logs, empty image list, and the
    // tab text from the preference "TabSpaces" (2 to 12 no-break spaces). The book is not read.
    void BookInit(const BookSettings* book = nullptr);
    // A build: not preview, CHM or not with its suffix, no extras, then BookInit.
    void BeginBuild(bool chm);
    // A preview or single-page save with its page suffix, then BookInit.
    void BeginPreview(const QString& suffix);
    // Registers an image under its ImageName unless that name is registered; false when it was
    // or when the image list does not exist yet.
    bool AddImage(const std::shared_ptr<ImageRef>& image);
};

// --- The Tidy pass ---

// The Tidy encoding name a book's pages are written in: its TextEncoding, lowercased; "utf8"
// when that is empty or a name we cannot write, and for an HTML Help book in UTF-16
// (PagesLeaveUTF16).
QString OutputEncoding(const BookSettings& book);
// Whether the book is an HTML Help book in UTF-16, whose pages are written in UTF-8: the HTML
// Help compiler reads no page in UTF-16. The build's log says so (kPagesLeaveUTF16Note).
bool PagesLeaveUTF16(const BookSettings& book);
inline const QString kPagesLeaveUTF16Note
    = QStringLiteral("The pages were written in UTF-8, not in the book's text encoding: the HTML Help compiler "
                     "cannot read pages in UTF-16.");
// The charset name of that encoding, for the content-type meta ("iso-8859-1" for "latin1").
QString OutputCharset(const BookSettings& book);

// Cleans a complete page document: XHTML output, forced output even after errors. Tidy reads
// and writes UTF-8 text; the result names the book's encoding in its content-type meta (and,
// outside an HTML Help build, in an XML declaration where XML needs one), so write it with
// PageBytes. Tidy's messages are
// added to run.TidyErrors when the preference for the run's kind ("TidyPreviewErrors" or
// "TidyExportErrors") is on. Tidy's generator meta names Quillory instead.
QString ApplyTidy(RunState& run, const QString& html, const BookSettings& book, const FolderRef* ref);

// Every line end (CR, LF or CR LF) as LF; then each comment joined to the line before it, as a
// finished page has them. untidied is the page as it went into Tidy: where white space stood
// before a comment there, the line break that Tidy made of it becomes a blank.
QString FinalLineEnds(const QString& text, QStringView untidied = {});

// A finished page that had HTML put into it after its Tidy pass (a contents list, whose items
// and pictures stay open, and its scripts), cleaned again so that it stays XHTML. The messages of
// this pass are not kept: the page's own pass told them. A page that is not XHTML (it opens no
// XHTML document) comes back as it is.
QString RetidyPage(const RunState& run, const QString& page, const BookSettings& book);

// A finished page in the book's encoding; characters the encoding cannot hold become numeric
// character references.
QByteArray PageBytes(const QString& page, const BookSettings& book);

// --- Output paths ---

// The relative address from page fromID to page toID (toID 0 or below: the top of the output):
// outside preview, a page reaches the top through "../" and the index page reaches a page
// through "html/"; frames builds, HTML Help builds and the preview use no prefix. An index page
// as the target is the home page the build writes (HomePageLink). Empty without a project window
// (context null). A fromID the window does not know counts as an ordinary page.
QString GetRelativeLink(
    const RunState& run, const ModelContext* context, qint32 fromID, qint32 toID, const BookSettings& book);

// Whether the run is a build that leaves the page with this id out (LeftOut, UnreadablePages).
bool LeftOutOfBuild(const RunState& run, qint32 id);
// Whether a link to the page with this id reaches a file of the run. In a preview, and for an
// index page (written as the home page), always; in a build, not for a page it leaves out or one
// outside the tree (no node, or a chain of parents that does not reach the root), so that no
// link to such a page is written. Without the window's node cache only the first is known.
bool PageIsWritten(const RunState& run, const ModelContext* context, qint32 id);

// The address of the home page, the book's converted index page, from a page of a build: beside
// the html/ folder as <stem><suffix>, or html/index<suffix> in a frames site and an HTML Help
// build, where it lies beside the pages. Empty in a preview and without a usable stem.
QString HomePageLink(const RunState& run, bool fromHomePage, const BookSettings& book);

// The home page's file stem: the book's IndexFileName with its blanks removed. Empty without a
// book, and when the stem is not one plain file name (a separator, ".", "..", NUL).
QString BookIndexFileName(const BookSettings* book);
// The home page file inside the output folder (stem plus suffix), or empty when the book's
// home page name would not be one file in that folder.
QString HomePageFile(const QString& outputFolder, const BookSettings* book, const QString& suffix);

// --- Attribute values ---

// The 1-based position of the character that ends the attribute value holding the 1-based
// position inside: its closing quote when the value is quoted (a double or single quote, the
// nearest one before inside, is found before any "="), otherwise the first blank, line end,
// ">" or quote at or after inside. 0 when nothing ends it. Raw HTML may leave a value unquoted
// ("<img src= [IMAGEFOLDER]/a.png >"); such a value must not run on to a later quote.
int AttributeValueEnd(const QString& html, int inside);

} // namespace HTMLUtils

namespace Placeholders {

// The placeholder library: name to entry. A null entry counts as an item that is not a text.
using Dict = OrderedDict<QString, std::shared_ptr<GlossaryEntry>>;

// Placeholders whose texts hold each other's tags stop expanding at this depth.
inline constexpr int kMaxDepth = RTFHelpers::kMaxPlaceholderDepth;

// Replaces every tag "[[placeholder...]]name[[/placeholder]]" by the placeholder's text (a name
// the library does not hold gives nothing). Tags inside a placeholder's text are expanded too,
// down to kMaxDepth. With asRTF the inserted text is RTF: the entry's bold, italic and underline
// codes around it, "\", "{" and "}" escaped, line ends as "\par", and characters above 127 as
// "\uN" and a blank. A null library leaves the text as it is. Unclosed or interleaved tags stay.
// At most RTFHelpers::kMaxPlaceholderTextPerPage characters are inserted; the tags past that
// stay. The event loop may run once per tag looked at.
QString ExpandAllPlaceHolders(const QString& text, bool asRTF, const Dict* placeholders);

// The most characters that placeholders may insert into one page name. A name is repeated in
// every contents entry, title and link that names its page, so it gets far less room than a page
// (RTFHelpers::kMaxPlaceholderTextPerPage).
inline constexpr qsizetype kMaxPlaceholderTextPerName = 4096;

// A page name with its tags expanded as plain text, for callers that encode the name
// themselves: the marker form of HTMLUtils::ExpandXMLPlaceholders without its encoding (a name
// the library lacks, or holds as no text, shows as that bare name), within
// kMaxPlaceholderTextPerName; the tags past that stay as they are.
QString ExpandNamePlaceholders(const QString& name, const Dict* placeholders);

// A placeholder's plain text as RTF, without emphasis codes (RTFHelpers::EncodeRTFText).
QString TextAsRTF(const QString& text);

// One step of a tag-by-tag walk. From the 1-based start, finds a tag: start becomes its
// position and endAt the position of its "[[/placeholder]]" (0 for either when missing; then the
// result is the text). The name is the text from start + 15 to endAt. For a name the library
// holds, name is set to it and the result is the entry's text HTML-encoded; otherwise the result
// is the bare name. The caller replaces start .. endAt + 15 by the result.
QString ExtractPlaceholderNameAndStyle(
    const QString& text, qint32& start, qint32& endAt, QString& name, const Dict* placeholders);

// Removes the first of two "<element" tags that both stand before "<body": from the first one
// up to the next tag. Otherwise the page comes back unchanged.
QString DeleteDuplicateTag(const QString& page, const QString& element);

// The built-in placeholders, whose names the element form of ExpandXMLPlaceholders leaves alone.
bool IsBuiltInName(const QString& name);

} // namespace Placeholders

namespace HTMLUtils {

// A short text outside a page body (a page or chapter name, a stored XML text) with both
// placeholder forms expanded as HTML. No library: the text as it is.
// - Element form, "<stylerun placeholder="true" ... />" followed by "<![CDATA[name]]>": the
//   name becomes the placeholder's text HTML-encoded, in a span of the class its style is
//   registered under in run (when given) and the style's CSS is long enough; a raw-HTML section
//   in the text goes in as markup with its line ends as blanks; a name the library lacks becomes
//   Missing placeholder for "name". The element becomes "<stylerun />". An empty or built-in
//   name leaves the element as it is. When an element lacks its "/>", CDATA section or "]]", the
//   text is returned as it stands at that point.
// - Marker form, as Placeholders::ExpandNamePlaceholders with the inserted texts (and the bare
//   name of one the library lacks) HTML-encoded.
// The event loop may run once per element or tag.
QString ExpandXMLPlaceholders(
    const QString& text, const Placeholders::Dict* placeholders, const BookSettings* book, RunState* run = nullptr);

} // namespace HTMLUtils
