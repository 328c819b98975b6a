/*
 * Applies one edit of a settings page, given as a key and a loosely typed value, to the book's
 * settings. Apply picks the method for the handler; that method looks the key up in its own table
 * and runs the setter found there, which converts the value with ReadInteger, ReadText or
 * ReadBoolean and writes it to the book. The tables are static, built on first use and shared by
 * every SettingsPosts object, so a setter receives the book as an argument and must not capture
 * one. The result tells whether the key was known, not whether the value was usable.
 */
#include "windows/settings/SettingsPosts.h"

#include "foundation/Color.h"
#include "foundation/Utilities.h"
#include "model/BookSettings.h"
#include "model/StyleDef.h"

#include <QHash>
#include <QRegularExpression>

#include <cmath>
#include <functional>

namespace {

using Setter = std::function<void(BookSettings&, const QVariant&)>;
using Table = QHash<QString, Setter>;

// Keys match without regard to case because the posted key is lowered: "SourceFolder" finds
// "sourcefolder". The table keys must therefore be written in lower case; one with a capital would
// never be found. An unknown key changes nothing and gives false.
bool Run(const Table& table, BookSettings& book, const QString& key, const QVariant& value)
{
    const auto found = table.constFind(key.toLower());
    if (found == table.constEnd())
        return false;
    found.value()(book, value);
    return true;
}

// Takes a pointer to member, so one factory serves every boolean field, and the book is supplied
// only when the setter runs. It writes the field directly; a property that has a setter method
// needs its own lambda in the table instead.
Setter Boolean(bool BookSettings::*member)
{
    return [member](BookSettings& book, const QVariant& value) { book.*member = SettingsPosts::ReadBoolean(value); };
}

// A value that cannot be read as a number is stored as 0 and does not leave the old number in
// place.
Setter Integer(qint32 BookSettings::*member)
{
    return [member](BookSettings& book, const QVariant& value) { book.*member = SettingsPosts::ReadInteger(value); };
}

Setter Text(QString BookSettings::*member)
{
    return [member](BookSettings& book, const QVariant& value) { book.*member = SettingsPosts::ReadText(value); };
}

Setter Colour(Color BookSettings::*member)
{
    return [member](BookSettings& book, const QVariant& value) {
        // A value that holds no colour resets the field to a default Color instead of keeping the
        // old one.
        book.*member = value.canConvert<Color>() ? value.value<Color>() : Color();
    };
}

// A file item: a path is stored; anything else clears the property, or keeps it with keep.
Setter FileItem(QString BookSettings::*member, bool keep)
{
    return [member, keep](BookSettings& book, const QVariant& value) {
        // Only a QString counts as a path. A boolean or an invalid value becomes the empty text
        // here and takes the same way as an empty path: with keep the old path stays, without it
        // the property is emptied.
        const QString file = value.typeId() == QMetaType::QString ? value.toString() : QString();
        if (!file.isEmpty())
            book.*member = file;
        else if (!keep)
            book.*member = QString();
    };
}

// Font name, bold, italic, underline and colour of a posted style.
struct LinkStyleMembers {
    // The font goes through a setter method of the book while the other four are plain fields,
    // hence the one pointer to a member function among pointers to data.
    void (BookSettings::*font)(const QString&);
    bool BookSettings::*bold;
    bool BookSettings::*italic;
    bool BookSettings::*underline;
    Color BookSettings::*color;
};

Setter Style(LinkStyleMembers members)
{
    return [members](BookSettings& book, const QVariant& value) {
        // A value that is no StyleDef leaves all five properties alone, so a style is taken whole
        // or not at all. Run still answers true, since the key was known.
        if (!value.canConvert<StyleDef>())
            return;
        const StyleDef style = value.value<StyleDef>();
        (book.*members.font)(style.FontName);
        book.*members.bold = style.Bold;
        book.*members.italic = style.Italic;
        book.*members.underline = style.Underline;
        book.*members.color = style.FontColor;
    };
}

} // namespace

// Never fails: a type not listed, or an invalid value, gives 0. True gives 1, and text is handed
// to IntegerVal.
qint32 SettingsPosts::ReadInteger(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        // All numeric types take one path through double, which holds whole numbers exactly up to
        // 2^53; ToInt32 then brings the result to 32 bits.
        return Utilities::ToInt32(value.toDouble());
    case QMetaType::QString:
        return Utilities::IntegerVal(value.toString());
    default:
        return 0;
    }
}

QString SettingsPosts::ReadText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        // Whole numbers as plain digits, others in their shortest form ("2.5").
        const double number = value.toDouble();
        // The finite test keeps NaN and infinity from the cast, and the bound keeps the number
        // well inside qint64. So 3.0 gives "3", while 1e15 fails the bound and is written "1e+15"
        // below.
        if (std::isfinite(number) && number == std::trunc(number) && std::abs(number) < 1e15)
            return QString::number(qint64(number));
        // Fifteen digits hide the rounding noise of binary fractions: 0.1 + 0.2 is written "0.3".
        return QString::number(number, 'g', 15);
    }
    case QMetaType::Bool:
        // ReadBoolean accepts these words again, as it compares without regard to case.
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.isValid() ? value.toString() : QString();
    }
}

// Text is true only when it is the word "true" in any case. The text "1" is therefore false, while
// the number 1 is true, because only values that are not text go through ReadInteger. An invalid
// value is false.
bool SettingsPosts::ReadBoolean(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::QString:
        return value.toString().compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
    default:
        return value.isValid() && ReadInteger(value) != 0;
    }
}

// Text that is a single plain number is passed through Val; other text is returned unchanged. So
// "12" and "1.5" go to Val, while "1.2.3" and "2b" stay text. The digits are optional in the
// pattern, so an empty text or a lone "-" also goes to Val.
QVariant SettingsPosts::VersionValue(const QString& text)
{
    static const QRegularExpression plain(QStringLiteral("^\\s*-?(\\d+\\.?\\d*|\\.\\d+)?\\s*$"));
    if (plain.match(text).hasMatch())
        return Utilities::Val(text);
    return text;
}

QString SettingsPosts::ReadLocation(const QVariant& value) { return ReadText(value); }

// A key is looked up only in the table of its handler, so a known key sent with the wrong handler
// gives false and changes nothing. The switch has no default, which lets a compiler warn when a
// new handler has no case; the last return serves a value outside the enumeration.
bool SettingsPosts::Apply(Handler handler, const QString& key, const QVariant& value)
{
    switch (handler) {
    case Handler::CHMContainer:
        return ApplyCHM(key, value);
    case Handler::FolderSettings:
        return ApplyFolder(key, value);
    case Handler::FontSettings:
        return ApplyFont(key, value);
    case Handler::HTMLContainer:
        return ApplyHTML(key, value);
    case Handler::LinkStyleContainer:
        return ApplyLinkStyle(key, value);
    case Handler::MetaDataAutoGen:
        return ApplyMetaData(key, value);
    }
    return false;
}

bool SettingsPosts::ApplyCHM(const QString& key, const QVariant& value)
{
    // Two keys, "fulltext" and "fullsearch", set the same field, so the later post wins. The pane
    // width goes through the book's NavWidth method, unlike the window's position and size, which
    // are plain fields.
    static const Table table = {
        { QStringLiteral("winleft"), Integer(&BookSettings::WinLeft) },
        { QStringLiteral("wintop"), Integer(&BookSettings::WinTop) },
        { QStringLiteral("winwidth"), Integer(&BookSettings::WinWidth) },
        { QStringLiteral("winheight"), Integer(&BookSettings::WinHeight) },
        { QStringLiteral("navpaneef"),
            [](BookSettings& book, const QVariant& v) { book.NavWidth(SettingsPosts::ReadInteger(v)); } },
        { QStringLiteral("printbutton"), Boolean(&BookSettings::HasPrintBtn) },
        { QStringLiteral("optionsbutton"), Boolean(&BookSettings::HasOptionsBtn) },
        { QStringLiteral("refreshbutton"), Boolean(&BookSettings::HasRefreshBtn) },
        { QStringLiteral("forwardbutton"), Boolean(&BookSettings::HasForwardBtn) },
        { QStringLiteral("backbutton"), Boolean(&BookSettings::HasBackBtn) },
        { QStringLiteral("showhidebutton"), Boolean(&BookSettings::HasShowHideBtn) },
        { QStringLiteral("hascontents"), Boolean(&BookSettings::HasCHMContents) },
        { QStringLiteral("hasindex"), Boolean(&BookSettings::HasCHMIndex) },
        { QStringLiteral("fulltext"), Boolean(&BookSettings::HasCHMFullSearch) },
        { QStringLiteral("fullsearch"), Boolean(&BookSettings::HasCHMFullSearch) },
    };
    return Run(table, pBook, key, value);
}

bool SettingsPosts::ApplyFolder(const QString& key, const QVariant& value)
{
    // Source folder, destination folder and title go through the book's own methods; the image
    // folder is written straight to its field. An empty text is a valid value:
    // SettingsFolderContainer posts one to take back a folder that the rules refused.
    static const Table table = {
        { QStringLiteral("sourcefolder"),
            [](BookSettings& book, const QVariant& v) { book.SrcFolder(SettingsPosts::ReadLocation(v)); } },
        { QStringLiteral("destfolder"),
            [](BookSettings& book, const QVariant& v) { book.DestFolder(SettingsPosts::ReadLocation(v)); } },
        { QStringLiteral("imagefolder"),
            [](BookSettings& book, const QVariant& v) { book.ImageFolder = SettingsPosts::ReadLocation(v); } },
        { QStringLiteral("titletext"),
            [](BookSettings& book, const QVariant& v) { book.Title(SettingsPosts::ReadText(v)); } },
        { QStringLiteral("indexfileid"), Integer(&BookSettings::IndexFileID) },
        { QStringLiteral("indexfilename"), Text(&BookSettings::IndexFileName) },
        { QStringLiteral("styleset"), Text(&BookSettings::StyleSet) },
        { QStringLiteral("glossaryset"), Text(&BookSettings::GlossarySet) },
        { QStringLiteral("placeholderset"), Text(&BookSettings::PlaceholdersSet) },
        { QStringLiteral("htmlset"), Text(&BookSettings::HTMLSet) },
        { QStringLiteral("cssset"), Text(&BookSettings::CSSSet) },
    };
    return Run(table, pBook, key, value);
}

bool SettingsPosts::ApplyFont(const QString& key, const QVariant& value)
{
    // Body font, body size and caption font go through methods of the book, while the caption size
    // is a plain field. Keep that difference when adding a key: the field factories would pass
    // over whatever a method does besides storing.
    static const Table table = {
        { QStringLiteral("font"),
            [](BookSettings& book, const QVariant& v) { book.Font(SettingsPosts::ReadText(v)); } },
        { QStringLiteral("size"),
            [](BookSettings& book, const QVariant& v) { book.Size(SettingsPosts::ReadInteger(v)); } },
        { QStringLiteral("captionfont"),
            [](BookSettings& book, const QVariant& v) { book.CaptionFont(SettingsPosts::ReadText(v)); } },
        { QStringLiteral("captionsize"), Integer(&BookSettings::CaptionSize) },
        { QStringLiteral("captionbold"), Boolean(&BookSettings::CaptionBold) },
        { QStringLiteral("captionitalic"), Boolean(&BookSettings::CaptionItalic) },
        { QStringLiteral("captionunderline"), Boolean(&BookSettings::CaptionUnderline) },
        { QStringLiteral("captioncolor"), Colour(&BookSettings::CaptionColor) },
        { QStringLiteral("encoding"), Text(&BookSettings::TextEncoding) },
        { QStringLiteral("exportforlocalization"), Boolean(&BookSettings::exportForLocalization) },
        { QStringLiteral("translationexclusion"), Text(&BookSettings::translationExclusionList) },
    };
    return Run(table, pBook, key, value);
}

bool SettingsPosts::ApplyHTML(const QString& key, const QVariant& value)
{
    // The sub-index and base language keys set the CHM target's own setting.
    const auto byTarget = [](bool BookSettings::*chm, bool BookSettings::*other) -> Setter {
        // The target is read when the post arrives, not when the table is built, so one table
        // serves a book whose target changes. The member pointers are captured by value because
        // byTarget has returned long before the setter runs.
        return [chm, other](BookSettings& book, const QVariant& v) {
            book.*(IsCHMTarget(book.Target()) ? chm : other) = SettingsPosts::ReadBoolean(v);
        };
    };
    // The two kinds of file item differ on an empty path: "customcontentscssfile" keeps the old
    // file, while "upgraphicfile" and "downgraphicfile" are emptied by it.
    static const Table table = {
        { QStringLiteral("framecheck"), Boolean(&BookSettings::UseFrames) },
        { QStringLiteral("framewidthbtn"), Integer(&BookSettings::FrameFixedWidthPane) },
        { QStringLiteral("framewidthvalue"), Integer(&BookSettings::FrameFixedWidthPixels) },
        { QStringLiteral("navframetoppadding"), Integer(&BookSettings::NavFrameTopPadding) },
        { QStringLiteral("contentframetoppadding"), Integer(&BookSettings::ContentFrameTopPadding) },
        { QStringLiteral("tablecheck"), Boolean(&BookSettings::UseTableToContrainWidth) },
        { QStringLiteral("tablewidthvalue"), Integer(&BookSettings::TableWidthPixels) },
        { QStringLiteral("contentsonhomepage"), Boolean(&BookSettings::ContentsOnHomePage) },
        { QStringLiteral("homelinks"), Boolean(&BookSettings::IncludeHomeLInks) },
        { QStringLiteral("contentslinkstring"), Text(&BookSettings::ContentsLinkString) },
        { QStringLiteral("omitcontentspage"), Boolean(&BookSettings::OmitContentsPage) },
        { QStringLiteral("designatedcontentspage"), Boolean(&BookSettings::DesignatedContentsPage) },
        { QStringLiteral("applenavlinks"), Boolean(&BookSettings::AppleNavLinks) },
        { QStringLiteral("applenavhomelinktext"), Text(&BookSettings::AppleNavHomeLinkText) },
        { QStringLiteral("applenavcontentslinktext"), Text(&BookSettings::AppleNavContentsLinkText) },
        { QStringLiteral("subindex"), byTarget(&BookSettings::HasCHMSubindex, &BookSettings::HasSubIndexLinks) },
        { QStringLiteral("subindexfont"),
            [](BookSettings& book, const QVariant& v) {
                // Chooses by target as byTarget does, but for an integer field. For a CHM target a
                // post of 10 sets CHMSubIndexFontSize to 10 and leaves SubIndexFontSize as it was.
                book
                    .*(IsCHMTarget(book.Target()) ? &BookSettings::CHMSubIndexFontSize
                                                  : &BookSettings::SubIndexFontSize)
                    = SettingsPosts::ReadInteger(v);
            } },
        { QStringLiteral("collapsedindex"), Boolean(&BookSettings::CollapsedIndex) },
        { QStringLiteral("contentsliststyle"), Text(&BookSettings::ContentsListType) },
        { QStringLiteral("usecustomcontentscssfile"), Boolean(&BookSettings::UseCustomContentsCSS) },
        { QStringLiteral("customcontentscssfile"), FileItem(&BookSettings::CustomContentsCSSFile, true) },
        { QStringLiteral("upgraphicfile"), FileItem(&BookSettings::UpGraphicFile, false) },
        { QStringLiteral("downgraphicfile"), FileItem(&BookSettings::DownGraphicFile, false) },
        { QStringLiteral("shownextprevlinks"), Boolean(&BookSettings::ShowNextPreviousLinks) },
        { QStringLiteral("nextpagestr"), Text(&BookSettings::NextPageStr) },
        { QStringLiteral("prevpagestr"), Text(&BookSettings::PrevPageStr) },
        { QStringLiteral("nextchapstr"), Text(&BookSettings::NextChapterLinkText) },
        { QStringLiteral("prevchapstr"), Text(&BookSettings::PreviousChapterLinkText) },
        { QStringLiteral("showuplevellinks"), Boolean(&BookSettings::ShowUpLevelLinks) },
        { QStringLiteral("uplevellinktext"), Text(&BookSettings::UpOneLevelLinkText) },
        { QStringLiteral("usechapternamesforuplinks"), Boolean(&BookSettings::ShowChapterNameInUpLinks) },
        { QStringLiteral("useupchapterprefix"), Boolean(&BookSettings::UseUpToChapterPrefix) },
        { QStringLiteral("upchapterprefixtext"), Text(&BookSettings::UpChapterPrefixText) },
        { QStringLiteral("showprintpagelinks"), Boolean(&BookSettings::ShowPrintPageLink) },
        { QStringLiteral("printpagetext"), Text(&BookSettings::PrintPageLinkText) },
        { QStringLiteral("navlinktextsize"), Integer(&BookSettings::navlinktextsize) },
        { QStringLiteral("iconfile"),
            [](BookSettings& book, const QVariant& v) { book.AppleIcon(SettingsPosts::ReadLocation(v)); } },
        { QStringLiteral("appleanchorlinks"), Boolean(&BookSettings::appleanchorlinks) },
        { QStringLiteral("ignorekeywordscheck"), Boolean(&BookSettings::IgnoreKeyWords) },
        { QStringLiteral("indexonexport"), Boolean(&BookSettings::IndexingOnExport) },
        { QStringLiteral("indexingomitanchors"), Boolean(&BookSettings::IndexingOmitAnchors) },
        { QStringLiteral("indexinguseremote"), Boolean(&BookSettings::IndexingUseRemote) },
        { QStringLiteral("indexingremoteurl"), Text(&BookSettings::IndexingRemoteURL) },
        { QStringLiteral("isapplebundle"), Boolean(&BookSettings::isAppleBundle) },
        { QStringLiteral("helpbundlename"), Text(&BookSettings::bundlebundlename) },
        { QStringLiteral("bundleidentifier"), Text(&BookSettings::bundleidentifier) },
        { QStringLiteral("bundlecontentversion"), Text(&BookSettings::bundleContentVersion) },
        { QStringLiteral("bundlekbtagcode"), Text(&BookSettings::bundleKBTagCode) },
        { QStringLiteral("bundlesupportsiteurl"), Text(&BookSettings::bundleSupportSiteURL) },
        { QStringLiteral("bundleremotecontenturl"), Text(&BookSettings::BundleRemoteContentURL) },
        { QStringLiteral("baselanguage"),
            [](BookSettings& book, const QVariant& v) {
                (IsCHMTarget(book.Target()) ? book.CHMBaseLanguage : book.baselanguage) = SettingsPosts::ReadText(v);
            } },
    };
    return Run(table, pBook, key, value);
}

bool SettingsPosts::ApplyLinkStyle(const QString& key, const QVariant& value)
{
    // The braces fill LinkStyleMembers by position: font, bold, italic, underline, colour. The
    // three booleans have the same type, so two of them swapped would still compile and store,
    // say, italic as bold.
    static const Table table = {
        { QStringLiteral("linkdefault"), Boolean(&BookSettings::linkdefault) },
        { QStringLiteral("applestylelinks"), Boolean(&BookSettings::AppleStyleLinks) },
        { QStringLiteral("linkstyle"),
            Style({ &BookSettings::LinkFont, &BookSettings::LinkBold, &BookSettings::LinkItalic,
                &BookSettings::LinkUnderline, &BookSettings::LinkColor }) },
        { QStringLiteral("visitedstyle"),
            Style({ &BookSettings::VisitedFont, &BookSettings::VisitedBold, &BookSettings::VisitedItalic,
                &BookSettings::VisitedUnderline, &BookSettings::VisitedColor }) },
        { QStringLiteral("hoverstyle"),
            Style({ &BookSettings::HoverFont, &BookSettings::HoverBold, &BookSettings::HoverItalic,
                &BookSettings::HoverUnderline, &BookSettings::HoverColor }) },
    };
    return Run(table, pBook, key, value);
}

// Both values use the common readers, so a minimum length posted as a number or as text is stored
// as an integer, and a boolean may come as true, "True" or 1.
bool SettingsPosts::ApplyMetaData(const QString& key, const QVariant& value)
{
    static const Table table = {
        { QStringLiteral("minautokeywordlen"), Integer(&BookSettings::minAutoKeyWordLen) },
        { QStringLiteral("ignoreampersandkeywords"), Boolean(&BookSettings::IgnoreAmpersandKeywords) },
    };
    return Run(table, pBook, key, value);
}
