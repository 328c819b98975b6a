// Reading and writing a book's ".zo5i" settings file: one element whose attributes are the
// settings. One table gives every attribute with its property, its text form and the conditions
// under which it is written and read; Read and Write both walk it.

#include "model/BookSettings.h"

#include "foundation/TextHelpers.h"
#include "foundation/Utilities.h"
#include "model/ModelContext.h"
#include "platform/FilesAndFolders.h"
#include "platform/HtmlEntities.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "platform/RegularFiles.h"
#include "platform/SafeFiles.h"
#include "platform/SaveInfo.h"
#include "platform/XMLEncoding.h"
#include "platform/XMLFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pugixml.hpp>

#include <algorithm>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace {

const QString kSettingsExtension = QStringLiteral(".zo5i");
const QString kPlatformMarker = QStringLiteral("mac");

// The value of one attribute's property, by the form's type.
using Value = std::variant<bool, qint32, Color, QString>;

// Base64 broken into lines of at most 76 characters, or on one line for a line length of 0.
QString ToBase64(const QByteArray& data, int lineLength)
{
    const QString text = QString::fromLatin1(data.toBase64());
    if (lineLength <= 0)
        return text;
    QStringList lines;
    for (qsizetype at = 0; at < text.size(); at += lineLength)
        lines.append(text.mid(at, lineLength));
    return lines.join(u'\n');
}

QByteArray FromBase64(const QString& text)
{
    QString compact = text;
    compact.remove(u'\n');
    compact.remove(u'\r');
    compact.remove(u' ');
    compact.remove(u'\t');
    return QByteArray::fromBase64(compact.toLatin1());
}

// The item that saved-location data names (the relative path first, so that a copied or moved
// book folder works on its own items, then the absolute one). When neither exists (a book from
// another machine), a folder of the same name beside the settings file is taken, and byName is
// set. Empty when nothing is found.
QString ResolveSaveInfo(const QByteArray& data, const QString& baseFolder, bool& byName)
{
    byName = false;
    const QString found = SaveInfo::Resolve(data, baseFolder);
    if (!found.isEmpty() || baseFolder.isEmpty())
        return found;
    const qsizetype lineEnd = data.indexOf('\n');
    const QString absolute = QString::fromUtf8(lineEnd < 0 ? data : data.left(lineEnd));
    const QString relative = lineEnd < 0 ? QString() : QString::fromUtf8(data.mid(lineEnd + 1));
    const QString name = QFileInfo(QDir::cleanPath(absolute.isEmpty() ? relative : absolute)).fileName();
    const QString beside = SafeFiles::SafeChildPath(baseFolder, name);
    if (beside.isEmpty() || !QFileInfo(beside).isDir())
        return {};
    byName = true;
    return beside;
}

// How the user knows each location that can be found by name.
QString LocationLabel(const QString& attribute)
{
    if (attribute == u"SourceFolder")
        return QStringLiteral("source folder");
    if (attribute == u"destfolder")
        return QStringLiteral("destination folder");
    if (attribute == u"imgfolder")
        return QStringLiteral("images folder");
    return attribute;
}

} // namespace

// A friend of BookSettings, so that the table can reach the backing fields that the file stores
// as they were set.
struct BookSettingsFile {
    enum class Form {
        Boolean, // "1" or "0"; only "1" reads as true
        Integer, // decimal text
        Colour, // hexadecimal RRGGBB
        Text, // unchanged
        HTMLText, // HTML entities on top of the XML escaping
        Location, // Base64 of the saved-location data, one line
        AbsoluteLocation, // the same, Base64 broken into lines of 76
        Base64Text, // the text's UTF-8 in Base64, lines of 76
    };

    enum class WriteWhen {
        Always,
        IfSet, // a location, only when the property names an item
        IfSubIndexLinks,
        IfFrames,
        IfTableWidth,
        IfHomeLinks,
        FileOrEmpty, // a picture: its location when it is an existing file, else empty
    };

    enum class ReadRule {
        Standard,
        PlatformTest, // only from a file that the marker says this platform wrote
        NonEmpty, // taken only when not empty
        Positive, // taken only when above 0
        CustomCSSSwitch, // true only when the style sheet just read exists
        IfSubIndexLinks,
        IfTableWidth,
        IfHomeLinks,
        AtLeast3,
        Marker, // read before everything else: it decides the platform test
    };

    using Getter = Value (*)(const BookSettings&);
    using Setter = void (*)(BookSettings&, const Value&);
    using Step = void (*)(BookSettings&);

    struct Attribute {
        const char16_t* name;
        Form form;
        Getter get;
        Setter set;
        WriteWhen write = WriteWhen::Always;
        ReadRule read = ReadRule::Standard;
        // A text that reads as empty gets this instead.
        const char16_t* emptyDefault = nullptr;
        // Runs just before the attribute is set on writing.
        Step beforeWrite = nullptr;
        // Runs just after the attribute was read (when it was read).
        Step afterRead = nullptr;

        Attribute& When(WriteWhen w)
        {
            write = w;
            return *this;
        }
        Attribute& Reading(ReadRule r)
        {
            read = r;
            return *this;
        }
        Attribute& Default(const char16_t* text)
        {
            emptyDefault = text;
            return *this;
        }
        Attribute& BeforeWrite(Step s)
        {
            beforeWrite = s;
            return *this;
        }
        Attribute& AfterRead(Step s)
        {
            afterRead = s;
            return *this;
        }
    };

    template <auto Member> static Value GetField(const BookSettings& book) { return book.*Member; }
    template <auto Member> static void SetField(BookSettings& book, const Value& value)
    {
        using T = std::remove_cvref_t<decltype(book.*Member)>;
        book.*Member = std::get<T>(value);
    }
    template <auto Member> static Attribute Field(const char16_t* name, Form form)
    {
        return Attribute { name, form, &GetField<Member>, &SetField<Member> };
    }
    static Attribute Accessor(const char16_t* name, Form form, Getter get, Setter set)
    {
        return Attribute { name, form, get, set };
    }

    // "title" is read right after "dbfilename", so that a book whose file has no database name
    // takes its title as the name rather than the empty text.
    static void NameDatabaseAfterTitle(BookSettings& book)
    {
        if (book.DBFileName.isEmpty())
            book.initDBFileName();
    }

    // Without a name there is no database file: a file named by the extension alone would be a
    // database nobody asked for.
    static QString NamedDBFile(BookSettings& book)
    {
        if (book.DBFileName.isEmpty())
            book.initDBFileName();
        return book.DBFileName.isEmpty() ? QString() : book.GetDBFile();
    }

    static void SetDatabaseFileBeforeWrite(BookSettings& book) { book.DBFile(NamedDBFile(book)); }

    static void FindDatabaseFileAfterRead(BookSettings& book)
    {
        const QString file = book.DBFile();
        if (file.isEmpty() || !QFileInfo::exists(file))
            book.DBFile(NamedDBFile(book));
    }

    // Makes the contents link text of the next new book the one just saved.
    static void RememberContentsLinkText(BookSettings& book)
    {
        if (!book.ContentsLinkString.isEmpty())
            Preferences::SetStringValue(PreferenceKeys::kContentsLinkNomenclature, book.ContentsLinkString);
    }

    static void MarkPlatform(BookSettings& book) { book.LastPlatformSave = kPlatformMarker; }

    static const std::vector<Attribute>& Table()
    {
        using F = Form;
        using W = WriteWhen;
        using R = ReadRule;
        using B = BookSettings;
        static const std::vector<Attribute> table = {
            Field<&B::DBFileName>(u"dbfilename", F::HTMLText),
            Accessor(
                u"title", F::HTMLText, [](const B& b) -> Value { return b.Title(); },
                [](B& b, const Value& v) { b.Title(std::get<QString>(v)); })
                .AfterRead(&NameDatabaseAfterTitle),
            Accessor(
                u"target", F::Text, [](const B& b) -> Value { return b.Target(); },
                [](B& b, const Value& v) { b.Target(std::get<QString>(v)); }),
            // The font list as it was set, not the normalised list the getter gives; the file's own
            // text while the list means the same, so that a saved copy, which holds it normalised,
            // rewrites no list the writer left alone.
            Accessor(
                u"basefont", F::HTMLText,
                [](const B& b) -> Value {
                    return !b.pBaseFontAsRead.isEmpty() && B::FontList(b.pBaseFontAsRead) == B::FontList(b.pFont)
                        ? b.pBaseFontAsRead
                        : b.pFont;
                },
                [](B& b, const Value& v) { b.pFont = b.pBaseFontAsRead = std::get<QString>(v); })
                .Reading(R::NonEmpty),
            Field<&B::pSize>(u"basesize", F::Integer).Reading(R::Positive),
            Field<&B::TextEncoding>(u"textencoding", F::Text),
            Field<&B::IndexFileName>(u"indexfilename", F::Text),
            Field<&B::IndexFileID>(u"indexfileid", F::Integer),
            Field<&B::pSrcFolder>(u"SourceFolder", F::Location).When(W::IfSet).Reading(R::PlatformTest),
            Field<&B::pDestFolder>(u"destfolder", F::Location).When(W::IfSet).Reading(R::PlatformTest),
            Field<&B::ImageFolder>(u"imgfolder", F::Location).When(W::IfSet).Reading(R::PlatformTest),
            Field<&B::CustomContentsCSSFile>(u"customcontentscssfile", F::AbsoluteLocation).When(W::IfSet),
            Field<&B::UseCustomContentsCSS>(u"usecustomcontentscssfile", F::Boolean).Reading(R::CustomCSSSwitch),
            Accessor(
                u"dbfile", F::Location, [](const B& b) -> Value { return b.DBFile(); },
                [](B& b, const Value& v) { b.DBFile(std::get<QString>(v)); })
                .When(W::IfSet)
                .Reading(R::PlatformTest)
                .BeforeWrite(&SetDatabaseFileBeforeWrite)
                .AfterRead(&FindDatabaseFileAfterRead),
            Field<&B::GlossarySet>(u"glossaryset", F::HTMLText),
            Field<&B::CSSSet>(u"cssset", F::HTMLText),
            Field<&B::HTMLSet>(u"htmlset", F::HTMLText),
            Field<&B::StyleSet>(u"styleset", F::HTMLText),
            Field<&B::PlaceholdersSet>(u"placeholderset", F::HTMLText),
            Field<&B::CaptionSize>(u"captionsize", F::Integer),
            Accessor(
                u"captionfont", F::HTMLText, [](const B& b) -> Value { return b.CaptionFont(); },
                [](B& b, const Value& v) { b.CaptionFont(std::get<QString>(v)); }),
            Field<&B::CaptionBold>(u"captionbold", F::Boolean),
            Field<&B::CaptionItalic>(u"captionitalic", F::Boolean),
            Field<&B::CaptionUnderline>(u"captionunderline", F::Boolean),
            Field<&B::CaptionColor>(u"captioncolor", F::Colour),
            Field<&B::IgnoreKeyWords>(u"IgnoreKeywords", F::Boolean),
            Field<&B::WinLeft>(u"winleft", F::Integer),
            Field<&B::WinTop>(u"wintop", F::Integer),
            Field<&B::WinWidth>(u"winwidth", F::Integer),
            Field<&B::WinHeight>(u"winheight", F::Integer),
            Accessor(
                u"navpanelwidth", F::Integer, [](const B& b) -> Value { return b.NavWidth(); },
                [](B& b, const Value& v) { b.NavWidth(std::get<qint32>(v)); }),
            Field<&B::HasCHMIndex>(u"haschmindex", F::Boolean),
            Field<&B::HasCHMContents>(u"haschmtableofcontents", F::Boolean),
            Field<&B::HasCHMFullSearch>(u"hasfullsearch", F::Boolean),
            Field<&B::HasBackBtn>(u"hasbackbutton", F::Boolean),
            Field<&B::HasForwardBtn>(u"hasforwardbutton", F::Boolean),
            Field<&B::HasOptionsBtn>(u"hasoptionsbutton", F::Boolean),
            Field<&B::HasPrintBtn>(u"hasprintbutton", F::Boolean),
            Field<&B::HasRefreshBtn>(u"hasrefreshbutton", F::Boolean),
            Field<&B::HasShowHideBtn>(u"hasshowhidebutton", F::Boolean),
            Field<&B::pAppleIconFile>(u"appleicon", F::Location).When(W::IfSet).Reading(R::PlatformTest),
            Field<&B::CollapsedIndex>(u"collapsedindex", F::Boolean),
            Field<&B::ContentsListType>(u"contentslisttype", F::Text),
            Field<&B::HasSubIndexLinks>(u"hassubindex", F::Boolean),
            Field<&B::HasCHMSubindex>(u"haschmsubindex", F::Boolean),
            Field<&B::CHMSubIndexFontSize>(u"chmsubindexfontsize", F::Integer),
            Field<&B::ContentsOnHomePage>(u"contentsonHomepage", F::Boolean),
            Field<&B::SubIndexFontSize>(u"subindexfontsize", F::Integer)
                .When(W::IfSubIndexLinks)
                .Reading(R::IfSubIndexLinks),
            Field<&B::UseFrames>(u"usehtmlframes", F::Boolean),
            // The frame values are read whatever the switch says, so they read 0 when absent.
            Field<&B::FrameFixedWidthPane>(u"framefixedpanel", F::Integer).When(W::IfFrames),
            Field<&B::FrameFixedWidthPixels>(u"fixedframepanelpixels", F::Integer).When(W::IfFrames),
            Field<&B::NavFrameTopPadding>(u"NavFrameTopPadding", F::Integer).When(W::IfFrames),
            Field<&B::ContentFrameTopPadding>(u"contentframetoppadding", F::Integer).When(W::IfFrames),
            Field<&B::UseTableToContrainWidth>(u"usetablestoconstrainwidth", F::Boolean),
            Field<&B::TableWidthPixels>(u"tablewidthpixels", F::Integer).When(W::IfTableWidth).Reading(R::IfTableWidth),
            Field<&B::IncludeHomeLInks>(u"includehomelinks", F::Boolean),
            Field<&B::ContentsLinkString>(u"ContentsLinkString", F::HTMLText)
                .When(W::IfHomeLinks)
                .Reading(R::IfHomeLinks),
            Field<&B::ShowNextPreviousLinks>(u"addnextprevpagelinks", F::Boolean)
                .BeforeWrite(&RememberContentsLinkText),
            Field<&B::NextPageStr>(u"nextpagestr", F::Text).Default(u"Next page"),
            Field<&B::PrevPageStr>(u"prevpagestr", F::Text).Default(u"Previous page"),
            Field<&B::NextChapterLinkText>(u"nextchapterlinktext", F::Text).Default(u"Next chapter"),
            Field<&B::PreviousChapterLinkText>(u"prevchapterlinktext", F::Text).Default(u"Previous chapter"),
            Field<&B::ShowPrintPageLink>(u"showprintpagelink", F::Boolean),
            Field<&B::PrintPageLinkText>(u"printpagelinktext", F::Text).Default(u"Print page"),
            Field<&B::ShowUpLevelLinks>(u"showuplevellinks", F::Boolean),
            Field<&B::ShowChapterNameInUpLinks>(u"showchapternameinuplinks", F::Boolean),
            Field<&B::UseUpToChapterPrefix>(u"useupchapterprefix", F::Boolean),
            Field<&B::UpChapterPrefixText>(u"upchapterprefixtext", F::Text).Default(u"Up to"),
            Field<&B::UpOneLevelLinkText>(u"uplevellinktext", F::Text).Default(u"Up"),
            Field<&B::navlinktextsize>(u"navlinktextsize", F::Integer),
            Field<&B::OmitContentsPage>(u"omitcontentspage", F::Boolean),
            Field<&B::DesignatedContentsPage>(u"designatedcontentspage", F::Boolean),
            Field<&B::appleanchorlinks>(u"appleanchorlinks", F::Boolean),
            Field<&B::AppleNavLinks>(u"applenavlinks", F::Boolean),
            Field<&B::AppleNavHomeLinkText>(u"applenavhomelinktext", F::Text),
            Field<&B::AppleNavContentsLinkText>(u"applenavcontentslinktext", F::Text),
            Accessor(
                u"linkfont", F::Text, [](const B& b) -> Value { return b.LinkFont(); },
                [](B& b, const Value& v) { b.LinkFont(std::get<QString>(v)); }),
            Field<&B::LinkBold>(u"linkbold", F::Boolean),
            Field<&B::LinkItalic>(u"linkitalic", F::Boolean),
            Field<&B::LinkUnderline>(u"linkunderline", F::Boolean),
            Field<&B::LinkColor>(u"linkcolor", F::Colour),
            Field<&B::linkdefault>(u"linkdefault", F::Boolean),
            Accessor(
                u"hoverfont", F::Text, [](const B& b) -> Value { return b.HoverFont(); },
                [](B& b, const Value& v) { b.HoverFont(std::get<QString>(v)); }),
            Field<&B::HoverBold>(u"hoverbold", F::Boolean),
            Field<&B::HoverItalic>(u"hoveritalic", F::Boolean),
            Field<&B::HoverUnderline>(u"hoverunderline", F::Boolean),
            Field<&B::HoverColor>(u"hovercolor", F::Colour),
            Accessor(
                u"visitedfont", F::Text, [](const B& b) -> Value { return b.VisitedFont(); },
                [](B& b, const Value& v) { b.VisitedFont(std::get<QString>(v)); }),
            Field<&B::VisitedBold>(u"visitedbold", F::Boolean),
            Field<&B::VisitedItalic>(u"visiteditalic", F::Boolean),
            Field<&B::VisitedUnderline>(u"visitedunderline", F::Boolean),
            Field<&B::VisitedColor>(u"visitedcolor", F::Colour),
            Field<&B::AppleStyleLinks>(u"applestylelinks", F::Boolean),
            Field<&B::exportForLocalization>(u"exportforlocalization", F::Boolean),
            Field<&B::baselanguage>(u"baselanguage", F::Text),
            Field<&B::CHMBaseLanguage>(u"CHMBaseLanguage", F::Text),
            Field<&B::isAppleBundle>(u"isAppleBundle", F::Boolean),
            Field<&B::bundlebundlename>(u"helpbundlename", F::Text),
            Field<&B::bundleContentVersion>(u"bundlecontentversion", F::Text),
            Field<&B::bundleKBTagCode>(u"bundlekbtagcode", F::Text),
            Field<&B::bundleSupportSiteURL>(u"bundlesupportsiteurl", F::Text),
            Field<&B::BundleRemoteContentURL>(u"bundleremotecontenturl", F::Text),
            Field<&B::bundleidentifier>(u"bundleidentifier", F::Text),
            Field<&B::textalign>(u"textalign", F::Integer),
            Field<&B::translationExclusionList>(u"translationexclusion", F::HTMLText),
            Field<&B::DownGraphicFile>(u"downgraphicfile", F::Location).When(W::FileOrEmpty).Reading(R::PlatformTest),
            Field<&B::UpGraphicFile>(u"upgraphicfile", F::Location).When(W::FileOrEmpty).Reading(R::PlatformTest),
            Field<&B::minAutoKeyWordLen>(u"minautokeywordlen", F::Integer).Reading(R::AtLeast3),
            Field<&B::IgnoreAmpersandKeywords>(u"ignoreampersandkeywords", F::Boolean),
            Field<&B::IndexingOnExport>(u"indexonexport", F::Boolean),
            Field<&B::IndexingOmitAnchors>(u"indexingomitanchors", F::Boolean),
            Field<&B::IndexingUseRemote>(u"indexinguseremote", F::Boolean),
            Field<&B::IndexingRemoteURL>(u"indexingremoteurl", F::Base64Text),
            Field<&B::LastPlatformSave>(u"lastplatformsave", F::Text).Reading(R::Marker).BeforeWrite(&MarkPlatform),
        };
        return table;
    }

    static bool IsLocation(Form form) { return form == Form::Location || form == Form::AbsoluteLocation; }

    static bool WriteCondition(const BookSettings& book, const Attribute& a)
    {
        switch (a.write) {
        case WriteWhen::Always:
        case WriteWhen::FileOrEmpty:
            return true;
        case WriteWhen::IfSet:
            return !std::get<QString>(a.get(book)).isEmpty();
        case WriteWhen::IfSubIndexLinks:
            return book.HasSubIndexLinks;
        case WriteWhen::IfFrames:
            return book.UseFrames;
        case WriteWhen::IfTableWidth:
            return book.UseTableToContrainWidth;
        case WriteWhen::IfHomeLinks:
            return book.IncludeHomeLInks;
        }
        return false;
    }

    // The attribute text of a location, or nothing when the attribute is not written.
    static std::optional<QString> LocationText(BookSettings& book, const Attribute& a, const QString& baseFolder)
    {
        const QString name = QString::fromUtf16(a.name);
        const QString path = std::get<QString>(a.get(book));
        const auto unresolved = book.pUnresolvedLocations.constFind(name);
        if (unresolved != book.pUnresolvedLocations.cend()) {
            if (unresolved->valueAfterRead == path)
                return unresolved->storedText;
            // The user chose another location since: the stored text no longer stands.
            book.pUnresolvedLocations.erase(unresolved);
        }
        if (a.write == WriteWhen::FileOrEmpty && !QFileInfo(path).isFile())
            return QString();
        if (path.isEmpty())
            return std::nullopt;
        return ToBase64(SaveInfo::Make(path, baseFolder), a.form == Form::AbsoluteLocation ? 76 : 0);
    }

    // The location that a switch needs: while it does not resolve, the switch reads as off.
    static const char16_t* TiedLocation(const Attribute& a)
    {
        return a.read == ReadRule::CustomCSSSwitch ? u"customcontentscssfile" : nullptr;
    }

    // A switch that the read turned off only because its location does not resolve now keeps its
    // stored text, as long as neither the switch nor the location was changed since.
    static std::optional<QString> HeldSwitchText(BookSettings& book, const Attribute& a, const QString& text)
    {
        const auto held = book.pUnresolvedLocations.constFind(QString::fromUtf16(a.name));
        if (held == book.pUnresolvedLocations.cend())
            return std::nullopt;
        if (held->valueAfterRead == text && book.pUnresolvedLocations.contains(QString::fromUtf16(TiedLocation(a))))
            return held->storedText;
        book.pUnresolvedLocations.erase(held);
        return std::nullopt;
    }

    static std::optional<QString> AttributeText(BookSettings& book, const Attribute& a, const QString& baseFolder)
    {
        if (IsLocation(a.form))
            return LocationText(book, a, baseFolder);
        if (TiedLocation(a) != nullptr) {
            if (auto held = HeldSwitchText(book, a, Utilities::BoolToString(std::get<bool>(a.get(book)))))
                return held;
        }
        if (!WriteCondition(book, a))
            return std::nullopt;
        const Value value = a.get(book);
        switch (a.form) {
        case Form::Boolean:
            return Utilities::BoolToString(std::get<bool>(value));
        case Form::Integer:
            return Utilities::FormatAsInteger(std::get<qint32>(value));
        case Form::Colour:
            return Utilities::ColorToString(std::get<Color>(value));
        case Form::Text:
            return std::get<QString>(value);
        case Form::HTMLText:
            return Globals::EncodeForHTML(std::get<QString>(value));
        case Form::Base64Text:
            return ToBase64(std::get<QString>(value).toUtf8(), 76);
        case Form::Location:
        case Form::AbsoluteLocation:
            break;
        }
        return std::nullopt;
    }

    static bool ReadCondition(const BookSettings& book, const Attribute& a, bool platformTest)
    {
        switch (a.read) {
        case ReadRule::PlatformTest:
            return platformTest;
        case ReadRule::IfSubIndexLinks:
            return book.HasSubIndexLinks;
        case ReadRule::IfTableWidth:
            return book.UseTableToContrainWidth;
        case ReadRule::IfHomeLinks:
            return book.IncludeHomeLInks;
        default:
            return true;
        }
    }

    // The location rule: an empty text keeps the property; data for an item on a volume that is
    // not mounted keeps it too; otherwise the property becomes the item found, or none. Whatever
    // is not found now is remembered with its text, so that writing does not lose it.
    static void ReadLocation(BookSettings& book, const Attribute& a, const QString& text, const QString& baseFolder,
        QStringList& foundByName)
    {
        const QString name = QString::fromUtf16(a.name);
        book.pUnresolvedLocations.remove(name);
        if (text.isEmpty())
            return;
        const QByteArray data = FromBase64(text);
        if (!Utilities::FolderItemAvailable(data)) {
            book.pUnresolvedLocations.insert(name, { text, std::get<QString>(a.get(book)) });
            return;
        }
        bool byName = false;
        const QString item = ResolveSaveInfo(data, baseFolder, byName);
        a.set(book, item);
        if (item.isEmpty())
            book.pUnresolvedLocations.insert(name, { text, std::get<QString>(a.get(book)) });
        if (byName)
            foundByName.append(LocationLabel(name) + QStringLiteral(": ") + item);
    }

    // Remembers the stored text of a switch that reads as off because its location does not
    // resolve now; an empty text forgets it.
    static void HoldSwitch(BookSettings& book, const Attribute& a, const QString& storedText)
    {
        const QString name = QString::fromUtf16(a.name);
        book.pUnresolvedLocations.remove(name);
        if (!storedText.isEmpty() && book.pUnresolvedLocations.contains(QString::fromUtf16(TiedLocation(a))))
            book.pUnresolvedLocations.insert(name, { storedText, Utilities::BoolToString(false) });
    }

    static void ReadAttribute(BookSettings& book, const Attribute& a, const QString& text, const QString& baseFolder,
        QStringList& foundByName)
    {
        switch (a.form) {
        case Form::Location:
        case Form::AbsoluteLocation:
            ReadLocation(book, a, text, baseFolder, foundByName);
            return;
        case Form::Boolean: {
            bool value = Utilities::StringToBool(text);
            if (TiedLocation(a) != nullptr) {
                const bool stored = value;
                value = value && !book.CustomContentsCSSFile.isEmpty() && QFileInfo::exists(book.CustomContentsCSSFile);
                HoldSwitch(book, a, stored != value ? text : QString());
            }
            a.set(book, value);
            return;
        }
        case Form::Integer: {
            qint32 value = Utilities::IntegerVal(text);
            if (a.read == ReadRule::Positive && value <= 0)
                return;
            if (a.read == ReadRule::AtLeast3)
                value = std::max<qint32>(3, value);
            a.set(book, value);
            return;
        }
        case Form::Colour:
            a.set(book, Utilities::StringToColor(text));
            return;
        case Form::Text:
        case Form::HTMLText:
        case Form::Base64Text: {
            QString value = text;
            if (a.form == Form::HTMLText)
                value = HtmlEntities::DecodingFromHTML(text);
            else if (a.form == Form::Base64Text)
                value = QString::fromUtf8(FromBase64(text));
            if (a.read == ReadRule::NonEmpty && value.isEmpty())
                return;
            if (value.isEmpty() && a.emptyDefault != nullptr)
                value = QString::fromUtf16(a.emptyDefault);
            a.set(book, value);
            return;
        }
        }
    }

    // The document of a settings file. Bytes that XML forbids are dropped in memory for a second
    // try; the file itself is never rewritten by reading it.
    static RegularFiles::ReadResult Parse(const QString& file, pugi::xml_document& document, QString& refusal)
    {
        QByteArray bytes;
        const RegularFiles::ReadResult read = RegularFiles::Read(file, bytes, RegularFiles::kMaxSettingsFileBytes);
        if (read != RegularFiles::ReadResult::Ok)
            return read;
        const XMLEncoding::Decoded decoded = XMLEncoding::ToUTF8(bytes);
        if (!decoded.Ok()) {
            refusal = XMLEncoding::RefusalText(file, decoded);
            return RegularFiles::ReadResult::ReadError;
        }
        if (document.load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default, pugi::encoding_utf8))
            return read;
        const qsizetype before = bytes.size();
        bytes.removeIf([](char c) {
            const auto u = static_cast<unsigned char>(c);
            return u < 0x20 && u != '\t' && u != '\n' && u != '\r';
        });
        return bytes.size() != before
                && document.load_buffer(
                    bytes.constData(), size_t(bytes.size()), pugi::parse_default, pugi::encoding_utf8)
            ? read
            : RegularFiles::ReadResult::ReadError;
    }
};

bool BookSettings::Read(const ModelContext& context)
{
    if (pFile.isEmpty() || !QFileInfo(pFile).isFile())
        return false;

    // Taken before the read: a change made while it reads shows as a change.
    const FileStamp stamp = FileStamp::Of(pFile);
    pugi::xml_document document;
    QString refusal;
    const RegularFiles::ReadResult read = BookSettingsFile::Parse(pFile, document, refusal);
    if (!refusal.isEmpty()) {
        context.Alert(QStringLiteral("There was a problem reading the Help Book settings file. ") + refusal);
        return false;
    }
    if (read == RegularFiles::ReadResult::TooLarge) {
        context.Alert(QStringLiteral("The Help Book settings file \"") + QFileInfo(pFile).fileName()
            + QStringLiteral("\" is larger than ") + RegularFiles::SizeText(RegularFiles::kMaxSettingsFileBytes)
            + QStringLiteral(", so it was not read."));
        return false;
    }
    if (read != RegularFiles::ReadResult::Ok) {
        context.Alert(QStringLiteral("There was a problem reading the Help Book settings file."));
        return false;
    }
    const pugi::xml_node root = document.first_child();
    if (!root || root.type() != pugi::node_element)
        return false;

    const QString baseFolder = QFileInfo(pFile).absolutePath();
    const auto text = [&root](const char16_t* name) {
        return QString::fromUtf8(root.attribute(QString::fromUtf16(name).toUtf8().constData()).value());
    };

    using Rule = BookSettingsFile::ReadRule;
    const auto& table = BookSettingsFile::Table();
    QStringList foundByName;
    for (const auto& a : table) {
        if (a.read == Rule::Marker)
            BookSettingsFile::ReadAttribute(*this, a, text(a.name), baseFolder, foundByName);
    }
    const bool platformTest = Text::Equals(LastPlatformSave, kPlatformMarker);

    for (const auto& a : table) {
        if (a.read == Rule::Marker || !BookSettingsFile::ReadCondition(*this, a, platformTest))
            continue;
        BookSettingsFile::ReadAttribute(*this, a, text(a.name), baseFolder, foundByName);
        if (a.afterRead != nullptr)
            a.afterRead(*this);
    }
    BaseTextMissing = HtmlEntities::DecodingFromHTML(text(u"basefont")).trimmed().isEmpty()
        || Utilities::IntegerVal(text(u"basesize")) <= 0;
    if (!foundByName.isEmpty()) {
        context.Alert(QStringLiteral("Some folders of this book were not where its settings file says. Folders of the "
                                     "same name beside the settings file are used instead:\n")
            + foundByName.join(u'\n'));
    }
    FileAsRead = stamp;
    return true;
}

namespace {

QString FolderAttribute(BookSettings::Folder folder)
{
    return folder == BookSettings::Folder::Source ? QStringLiteral("SourceFolder") : QStringLiteral("destfolder");
}

} // namespace

BookSettings::FolderTried BookSettings::Tried(Folder folder) const
{
    const auto unresolved = pUnresolvedLocations.constFind(FolderAttribute(folder));
    if (unresolved == pUnresolvedLocations.cend())
        return {};
    const QByteArray data = FromBase64(unresolved->storedText);
    const qsizetype lineEnd = data.indexOf('\n');
    FolderTried tried;
    tried.stored = unresolved->storedText;
    // Our data is UTF-8 text: an absolute path, or a path relative to the settings file alone;
    // anything else was saved by another system.
    const QByteArray first = lineEnd < 0 ? data : data.left(lineEnd);
    const QString path = QString::fromUtf8(first);
    const bool relativeAlone = lineEnd < 0 && !path.isEmpty() && QDir::isRelativePath(path);
    if ((!QDir::isAbsolutePath(path) && !relativeAlone) || path.contains(QChar::ReplacementCharacter)
        || std::any_of(first.cbegin(), first.cend(), [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
        tried.unreadable = true;
        return tried;
    }
    QString relative = lineEnd < 0 ? QString() : QString::fromUtf8(data.mid(lineEnd + 1));
    // One relative path alone is looked for beside the settings file, as the reading does.
    if (relativeAlone)
        relative = path;
    else
        tried.absolute = QDir::cleanPath(path);
    if (!relative.isEmpty() && !pFile.isEmpty())
        tried.relative = QDir::cleanPath(QDir(QFileInfo(pFile).absolutePath()).absoluteFilePath(relative));
    // An absolute path that is there but was passed over is the original book's folder: it is
    // neither named as looked for nor made.
    if (!tried.relative.isEmpty() && tried.relative != tried.absolute && QFileInfo::exists(tried.absolute)
        && QFileInfo(QFileInfo(tried.relative).absolutePath()).isDir())
        tried.absolute.clear();
    return tried;
}

bool BookSettings::FindAgain(Folder folder)
{
    const QString name = FolderAttribute(folder);
    const auto unresolved = pUnresolvedLocations.constFind(name);
    QString& value = folder == Folder::Source ? pSrcFolder : pDestFolder;
    if (unresolved == pUnresolvedLocations.cend() || value != unresolved->valueAfterRead)
        return false;
    bool byName = false;
    const QString found = ResolveSaveInfo(FromBase64(unresolved->storedText), QFileInfo(pFile).absolutePath(), byName);
    if (found.isEmpty() || !QFileInfo(found).isDir())
        return false;
    value = found;
    pUnresolvedLocations.erase(unresolved);
    return true;
}

bool BookSettings::Write(const ModelContext& context)
{
    if (pFile.isEmpty())
        return false;

    pugi::xml_document document;
    pugi::xml_node root = document.append_child("root");
    if (!root) {
        context.Alert(QStringLiteral("There is a problem creating the file."), true);
        return false;
    }

    const QString baseFolder = QFileInfo(pFile).absolutePath();
    for (const auto& a : BookSettingsFile::Table()) {
        if (a.beforeWrite != nullptr)
            a.beforeWrite(*this);
        const std::optional<QString> value = BookSettingsFile::AttributeText(*this, a, baseFolder);
        if (value)
            root.append_attribute(QString::fromUtf16(a.name).toUtf8().constData())
                .set_value(value->toUtf8().constData());
    }

    if (!Globals::WriteXML(pFile, &document))
        return false;

    // A file saved under a name without the extension takes it on; when that name is taken, the
    // file keeps the name it was written under rather than replace another file.
    const QFileInfo written(pFile);
    if (!Text::EndsWith(written.fileName(), kSettingsExtension)) {
        const QString renamed = pFile + kSettingsExtension;
        if (!QFileInfo::exists(renamed) && QFile::rename(pFile, renamed))
            pFile = renamed;
    }
    FileAsRead = FileStamp::Of(pFile);
    return true;
}
