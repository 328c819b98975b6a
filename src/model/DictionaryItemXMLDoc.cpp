/*
 * Converts between a library's XML file and a list of items, with the kind given at construction
 * deciding which elements are read and written. Reading turns the file into UTF-8, parses it and
 * passes each child of the root through one item reader; writing builds a fresh document from the
 * list and serializes it. Before it replaces a file, the writer parses what is there with that
 * same item reader, to find out whether anything would be lost. A file that cannot be read is
 * moved aside, and one holding more than its items is copied first. The reading and writing
 * branches for a kind must therefore change together.
 */
#include "model/DictionaryItemXMLDoc.h"

#include "foundation/TextHelpers.h"
#include "foundation/Utilities.h"
#include "model/GlossaryEntry.h"
#include "model/StyleDef.h"
#include "model/UserDefCSS.h"
#include "platform/HtmlEntities.h"
#include "platform/RegularFiles.h"
#include "platform/SafeFiles.h"
#include "platform/XMLEncoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <sstream>
#include <utility>

namespace {

// Comments and processing instructions are left out of the tree. Text made only of whitespace is
// kept when it is the sole child of its element, so a value of one space survives while the
// indentation between elements is dropped.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;

const QString kNbsp = QStringLiteral("&nbsp;");

// Item texts are HTML-encoded before the XML writer escapes them. An entity "&nbsp;" that the
// writer typed stays that entity, and the reader leaves it alone, so it reads back as typed
// rather than as a no-break space; a real no-break space is written as "&#160;".
QString EncodeItemText(const QString& text)
{
    if (HtmlEntities::StringIsHTMLready(text))
        return text;
    // The encoder turns a typed "a&nbsp;b" into "a&amp;nbsp;b", and the replacement restores the
    // entity. It has to run after the encoding, which would otherwise escape the ampersand again.
    return HtmlEntities::EncodingToHTML(text).replace(QStringLiteral("&amp;nbsp;"), kNbsp);
}

// Control characters that XML cannot hold are dropped here as the writer drops them, so an item
// is read as it will be written: a name made only of them reads as empty, not as a name that
// vanishes at the next save.
QString DecodeItemText(const QString& stored)
{
    // Most texts hold neither a reference nor a control character: nothing to decode or drop.
    if (std::none_of(stored.cbegin(), stored.cend(), [](QChar c) { return c == u'&' || c.unicode() < 0x20; }))
        return stored;
    // Splitting at the entity keeps it out of the decoder's reach, and the join puts it back: "a
    // &amp; b&nbsp;c" is decoded as "a &amp; b" and "c" and becomes "a & b&nbsp;c".
    QStringList pieces = stored.split(kNbsp);
    for (QString& piece : pieces)
        piece = HtmlEntities::DecodingFromHTML(piece);
    QString text = pieces.join(kNbsp);
    // Runs after the decoding, so a control character that came out of a reference is dropped as
    // well. Tab, line feed and carriage return stay.
    text.removeIf([](QChar c) { return c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r'; });
    return text;
}

QString AttributeText(const pugi::xml_node& node, const char* name)
{
    // A missing attribute reads as the empty text, because pugixml gives an empty value for an
    // attribute that is not there. Callers cannot tell it from one that is present but empty.
    return QString::fromUtf8(node.attribute(name).value());
}

bool AttributeBool(const pugi::xml_node& node, const char* name)
{
    return Utilities::NumToBool(Utilities::IntegerVal(AttributeText(node, name)));
}

qint32 AttributeInt(const pugi::xml_node& node, const char* name)
{
    return Utilities::IntegerVal(AttributeText(node, name));
}

void SetItemAttribute(pugi::xml_node& node, const char* name, const QString& value)
{
    // Appends without looking for an attribute of that name, so each name must be set only once
    // per element. The order of the calls is the order in the file, and CompareWithFile compares
    // serialized text, so changing the order makes existing files count as different.
    node.append_attribute(name).set_value(value.toUtf8().constData());
}

void SetBool(pugi::xml_node& node, const char* name, bool value)
{
    SetItemAttribute(node, name, Utilities::FormatAsInteger(Utilities::BoolToNum(value)));
}

void AppendTextElement(pugi::xml_node& parent, const char* name, const QString& text)
{
    // Written as XML 1.0 holds it; the model's own writer would make a reference of a control.
    parent.append_child(name).text().set(HtmlEntities::XMLCharacters(text).toUtf8().constData());
}

// The nine fields that a quick style element and a glossary entry's style element share.
void ReadStyleAttributes(const pugi::xml_node& node, StyleDef& style)
{
    // pugixml matches attribute names by case, so the mixed spellings "UseBaseSize" and
    // "usebasefont" must stay the same here and in WriteStyleAttributes.
    style.Bold = AttributeBool(node, "bold");
    style.Italic = AttributeBool(node, "italic");
    style.Underline = AttributeBool(node, "underline");
    style.UseBaseSize = AttributeBool(node, "UseBaseSize");
    style.UseBaseFont = AttributeBool(node, "usebasefont");
    style.FontName = DecodeItemText(AttributeText(node, "font"));
    style.Size = AttributeInt(node, "size");
    // The style inside a glossary entry is written without this attribute, so its name reads as
    // empty there.
    style.StyleName = DecodeItemText(AttributeText(node, "stylename"));
    style.FontColor = Utilities::StringToColor(AttributeText(node, "TextColor"));
}

// Writes eight of the nine fields. The style name is left to the caller, since only quick styles
// store it.
void WriteStyleAttributes(pugi::xml_node& node, const StyleDef& style)
{
    SetBool(node, "bold", style.Bold);
    SetBool(node, "italic", style.Italic);
    SetBool(node, "underline", style.Underline);
    SetBool(node, "UseBaseSize", style.UseBaseSize);
    SetBool(node, "usebasefont", style.UseBaseFont);
    SetItemAttribute(node, "font", EncodeItemText(style.FontName));
    SetItemAttribute(node, "size", Utilities::FormatAsInteger(style.Size));
    SetItemAttribute(node, "TextColor", Utilities::ColorToString(style.FontColor));
}

bool NameIs(const pugi::xml_node& node, const QString& name)
{
    return Text::Equals(QString::fromUtf8(node.name()), name);
}

pugi::xml_node FirstChildElement(const pugi::xml_node& node)
{
    // The first child may be text, so the nodes are walked until an element turns up.
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element)
            return child;
    }
    return {};
}

bool IsGlossaryKind(const QString& kind)
{
    // These three kinds share one format, a "glossaryentry" element with an optional style child,
    // so reader and writer treat them alike.
    return Text::Equals(kind, DictionaryItemXMLDoc::kGlossary) || Text::Equals(kind, DictionaryItemXMLDoc::kPlaceholder)
        || Text::Equals(kind, DictionaryItemXMLDoc::kHTMLSnippets);
}

} // namespace

std::shared_ptr<DefaultHTMLPreviewStyle> DefaultHTMLPreviewStyle::NewStyle(const pugi::xml_node& node)
{
    // The name is taken without DecodeItemText because BuildDocument writes it without
    // EncodeItemText. Changing only one side would alter names that contain an ampersand.
    return std::make_shared<DefaultHTMLPreviewStyle>(
        AttributeText(node, "Name"), AttributeInt(node, "WinWidth"), AttributeInt(node, "WinHeight"));
}

DictionaryItemXMLDoc::DictionaryItemXMLDoc(const QString& file, const QString& diType)
    : pFile(file)
    , pKind(diType)
{
}

void DictionaryItemXMLDoc::Read()
{
    pProblem.clear();
    if (pFile.isEmpty()) {
        pStatus = ReadStatus::NoFile;
        return;
    }
    QByteArray bytes;
    const RegularFiles::ReadResult read = RegularFiles::Read(pFile, bytes, RegularFiles::kMaxLibraryFileBytes);
    // A missing file gets its own status and no problem text, unlike the failures below.
    if (read == RegularFiles::ReadResult::Missing) {
        pStatus = ReadStatus::Missing;
        return;
    }
    if (read != RegularFiles::ReadResult::Ok) {
        pStatus = ReadStatus::Unreadable;
        pProblem = QStringLiteral("The library file \"") + QFileInfo(pFile).fileName()
            + (read == RegularFiles::ReadResult::NotRegular
                    ? QStringLiteral("\" is not a regular file, so it was not read.")
                    : read == RegularFiles::ReadResult::TooLarge
                    ? QStringLiteral("\" is larger than ") + RegularFiles::SizeText(RegularFiles::kMaxLibraryFileBytes)
                        + QStringLiteral(", so it was not read.")
                    : QStringLiteral("\" could not be opened."));
        return;
    }
    // The bytes are moved on, as they are not needed here again. ReadBytes sets the status from
    // here on.
    ReadBytes(std::move(bytes));
}

void DictionaryItemXMLDoc::ReadBytes(QByteArray bytes)
{
    pProblem.clear();
    const XMLEncoding::Decoded decoded = XMLEncoding::ToUTF8(bytes);
    if (!decoded.Ok()) {
        pStatus = ReadStatus::Malformed;
        pProblem = QStringLiteral("The library file \"") + QFileInfo(pFile).fileName()
            + QStringLiteral("\" could not be read. ") + XMLEncoding::RefusalText(pFile, decoded);
        return;
    }
    // load_buffer parses its own copy, so pDocument, which outlives this call, does not depend on
    // the local bytes.
    const pugi::xml_parse_result parsed
        = pDocument.load_buffer(bytes.constData(), std::size_t(bytes.size()), kParseOptions, pugi::encoding_utf8);
    if (!parsed) {
        pStatus = ReadStatus::Malformed;
        pProblem = QStringLiteral("The library file \"") + QFileInfo(pFile).fileName()
            + QStringLiteral("\" could not be read: ") + QString::fromUtf8(parsed.description())
            + QStringLiteral(" at byte ") + QString::number(parsed.offset) + u'.';
        return;
    }

    for (pugi::xml_node element = pDocument.document_element().first_child(); element;
         element = element.next_sibling()) {
        if (element.type() != pugi::node_element)
            continue;
        // An element that gives no item is passed over without a message. It remains in the parsed
        // document but not in items, so a later write would drop it; CompareWithFile looks for
        // exactly such leftovers.
        if (ItemPtr item = ReadItem(element))
            items.append(item);
    }
    // Reached only after a complete parse, even when no element gave an item. HoldsOtherKind
    // answers false until isValid is set.
    pStatus = ReadStatus::Read;
    isValid = true;
}

bool DictionaryItemXMLDoc::HoldsOtherKind() const
{
    if (!isValid)
        return false;
    const pugi::xml_node root = pDocument.document_element();
    const QString named = AttributeText(root, "kind");
    // A kind named on the root decides alone, and the elements are looked at only when there is
    // none.
    if (!named.isEmpty())
        return !Text::Equals(named, pKind);
    bool holdsElements = false;
    for (pugi::xml_node element = root.first_child(); element; element = element.next_sibling()) {
        if (element.type() != pugi::node_element)
            continue;
        // One fitting element is enough to accept the file. Quick styles also need the "stylename"
        // attribute, because CSS definitions and preview styles are written as "item" elements
        // too. The attribute only has to be present; its value may be empty. For preview styles,
        // any element is accepted.
        holdsElements = true;
        // The element that makes an item of the kind, whether or not its item was usable.
        if (IsGlossaryKind(pKind) ? NameIs(element, QStringLiteral("glossaryentry"))
                : Text::Equals(pKind, kQuickStyle)
                ? NameIs(element, QStringLiteral("item")) && !element.attribute("stylename").empty()
                : Text::Equals(pKind, kCSSDefinitions) ? !element.child("Name").empty()
                                                       : true)
            return false;
    }
    // With no kind named, a root without elements is not held to be of another kind, whereas one
    // whose elements all fail the test is.
    return holdsElements;
}

DictionaryItemXMLDoc::ItemPtr DictionaryItemXMLDoc::ReadItem(const pugi::xml_node& element) const
{
    if (IsGlossaryKind(pKind)) {
        if (!NameIs(element, QStringLiteral("glossaryentry")))
            return nullptr;
        const QString abbrev = DecodeItemText(AttributeText(element, "abbrev"));
        const QString fullText = DecodeItemText(AttributeText(element, "fullText"));
        // An entry needs both its abbreviation and its full text, tested after decoding, so a
        // value that consisted only of dropped control characters is refused too.
        if (abbrev.isEmpty() || fullText.isEmpty())
            return nullptr;
        auto entry = std::make_shared<GlossaryEntry>(abbrev, fullText);
        // The first child element is taken as the style whatever its name. Without one, Style
        // stays unset, and BuildDocument then writes no style child.
        if (const pugi::xml_node styleNode = FirstChildElement(element)) {
            entry->Style = std::make_shared<StyleDef>();
            ReadStyleAttributes(styleNode, *entry->Style);
        }
        return entry;
    }
    if (Text::Equals(pKind, kQuickStyle)) {
        if (!NameIs(element, QStringLiteral("item")))
            return nullptr;
        auto style = std::make_shared<StyleDef>();
        ReadStyleAttributes(element, *style);
        return style;
    }
    if (Text::Equals(pKind, kCSSDefinitions))
        return UserDefCSS::NewUserDefCSS(element);
    if (Text::Equals(pKind, kPreviewStyles))
        return DefaultHTMLPreviewStyle::NewStyle(element);
    // An unknown kind gives no item for any element, so a well-formed file still reads
    // successfully but adds nothing.
    return nullptr;
}

bool DictionaryItemXMLDoc::WriteItems(const QList<ItemPtr>& values)
{
    // Nothing on disk is touched until the new text has been built and found small enough. A true
    // result can still leave text in pProblem, telling under which name the old file was kept, so
    // callers should look at both.
    pProblem.clear();
    if (pFile.isEmpty())
        return false;

    pugi::xml_document document;
    if (!BuildDocument(values, document))
        return false;
    const pugi::xml_node root = document.document_element();
    // Serialized before the old file is examined, because both the size limit and the comparison
    // need the exact bytes. The compact flag goes on to CompareWithFile so that its texts are
    // formatted the same way.
    QByteArray wanted = Serialized(document);
    // Without its indentation a library near the reader's bound still fits.
    const bool compact = wanted.size() > RegularFiles::kMaxLibraryFileBytes;
    if (compact)
        wanted = Serialized(document, true);
    // A file the reader would refuse at the next start would lose the whole library.
    if (wanted.size() > RegularFiles::kMaxLibraryFileBytes) {
        pProblem = QStringLiteral("The library file \"") + QFileInfo(pFile).fileName()
            + QStringLiteral("\" would be larger than ") + RegularFiles::SizeText(RegularFiles::kMaxLibraryFileBytes)
            + QStringLiteral(", more than Quillory can read back, so it was not written. The file as it was is kept.");
        return false;
    }

    QString aside;
    QString previous;
    if (FileHoldsUnreadableContent()) {
        // A root without children means that no item was written. An attribute on the root does
        // not count as a child.
        if (!root.first_child()) {
            pProblem = QStringLiteral("The library file \"") + QFileInfo(pFile).fileName()
                + QStringLiteral("\" could not be read, so it was not replaced by an empty library.");
            return false;
        }
        aside = SetUnreadableFileAside();
        if (aside.isEmpty()) {
            pProblem = QStringLiteral("The library file \"") + QFileInfo(pFile).fileName()
                + QStringLiteral("\" could not be read and could not be kept under another name, so it was not "
                                 "replaced.");
            return false;
        }
    } else {
        // A missing or empty file also comes this way and is reported as Differs, which leads
        // straight to the write.
        switch (CompareWithFile(wanted, compact)) {
        case FileState::Same:
            // Nothing changed: the file stays as it is, with whatever the reader passed over.
            return true;
        case FileState::HoldsMore:
            // This makes a copy and leaves the library in place, so a failed write needs no
            // restoring, unlike the rename for an unreadable file. The copy must exist before the
            // write, which replaces the only other one.
            previous = KeepPreviousFile();
            if (previous.isEmpty()) {
                pProblem = QStringLiteral("The library file \"") + QFileInfo(pFile).fileName()
                    + QStringLiteral(
                        "\" holds parts Quillory does not read, and no copy of it could be kept, so it was "
                        "not replaced.");
                return false;
            }
            break;
        case FileState::Differs:
            break;
        }
    }
    if (!SafeFiles::AtomicWrite(pFile, wanted)) {
        // The unreadable file goes back where it was rather than leave no library at all.
        if (!aside.isEmpty() && !QFileInfo::exists(pFile))
            QFile::rename(aside, pFile);
        // The system's reason, such as a full disk, tells the writer what to mend.
        QString reason = SafeFiles::LastWriteError();
        // The message adds its own full stop, so those at the end of the system's text are removed
        // first: "Disk full." ends as "Disk full" and one stop.
        while (reason.endsWith(u'.'))
            reason.chop(1);
        pProblem = QStringLiteral("The library file \"") + QFileInfo(pFile).fileName()
            + QStringLiteral("\" could not be written") + (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason)
            + u'.';
        return false;
    }
    if (!aside.isEmpty()) {
        pProblem = QStringLiteral("The library file \"") + QFileInfo(pFile).fileName()
            + QStringLiteral("\" could not be read. It was kept as \"") + QFileInfo(aside).fileName()
            + QStringLiteral("\" and the library was saved in a new file.");
    } else if (!previous.isEmpty()) {
        pProblem = QStringLiteral("The library file \"") + QFileInfo(pFile).fileName()
            + QStringLiteral("\" held parts Quillory does not read. The file as it was is kept as \"")
            + QFileInfo(previous).fileName() + QStringLiteral("\".");
    }
    return true;
}

QByteArray DictionaryItemXMLDoc::ItemText(const ItemPtr& value) const
{
    pugi::xml_document document;
    // BuildDocument succeeds even when it skips the value, so the missing child is what shows that
    // nothing was written, as for a null item, one of the wrong type or the built-in default
    // style. The kind is left off the root, so the text depends on the item alone.
    if (!BuildDocument({ value }, document, false) || !document.document_element().first_child())
        return {};
    return Serialized(document);
}

QByteArray DictionaryItemXMLDoc::Serialized(const pugi::xml_document& document, bool compact)
{
    std::ostringstream out;
    // The raw format leaves out indentation and line breaks, which is what makes the compact text
    // smaller.
    document.save(out, "\t", compact ? pugi::format_raw : pugi::format_default, pugi::encoding_utf8);
    const std::string text = out.str();
    return QByteArray(text.data(), qsizetype(text.size()));
}

DictionaryItemXMLDoc::FileState DictionaryItemXMLDoc::CompareWithFile(const QByteArray& wanted, bool compact) const
{
    QByteArray bytes;
    // What cannot be read or is empty has no parts to compare, so it counts as merely different.
    if (RegularFiles::Read(pFile, bytes, RegularFiles::kMaxLibraryFileBytes) != RegularFiles::ReadResult::Ok
        || bytes.isEmpty())
        return FileState::Differs;
    // Everything the file holds, comments and instructions included, against what its items
    // alone give.
    pugi::xml_document whole;
    if (!XMLEncoding::ToUTF8(bytes).Ok()
        || !whole.load_buffer(bytes.constData(), std::size_t(bytes.size()),
            kParseOptions | pugi::parse_comments | pugi::parse_pi, pugi::encoding_utf8))
        return FileState::Differs;
    QList<ItemPtr> understood;
    for (pugi::xml_node element = whole.document_element().first_child(); element; element = element.next_sibling()) {
        if (element.type() != pugi::node_element)
            continue;
        // Uses the same item reader as ReadBytes, so what is understood here is what a read of
        // this file would give.
        if (ItemPtr item = ReadItem(element))
            understood.append(item);
    }
    // A kind named on the root or not is no part the reader passes over.
    whole.document_element().remove_attribute("kind");
    pugi::xml_document rebuilt;
    if (!BuildDocument(understood, rebuilt, false))
        return FileState::Differs;
    // Three texts are compared: the new library, the file's items written afresh, and the whole
    // file written afresh. If the file holds items A and B and a comment, and the new list is only
    // A, the items differ from the new text and the whole file differs from its items: HoldsMore.
    // Without the comment, and otherwise as the writer makes it, the answer is Differs.
    const QByteArray known = Serialized(rebuilt, compact);
    if (known == wanted)
        return FileState::Same;
    // The file's own tree is serialized instead of using its raw bytes, so different indentation
    // or encoding alone does not count as extra content.
    return Serialized(whole, compact) != known ? FileState::HoldsMore : FileState::Differs;
}

QString DictionaryItemXMLDoc::KeepPreviousFile() const
{
    const QFileInfo info(pFile);
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    // "Library.xml" is kept as "Library (previous).xml", and when that name is taken, as "Library
    // (previous 2).xml". Earlier copies are not overwritten, and a dangling link counts as taken.
    QString kept = info.dir().filePath(info.completeBaseName() + QStringLiteral(" (previous)") + suffix);
    for (int n = 2; QFileInfo::exists(kept) || QFileInfo(kept).isSymLink(); ++n) {
        kept = info.dir().filePath(
            info.completeBaseName() + QStringLiteral(" (previous ") + QString::number(n) + u')' + suffix);
    }
    QByteArray bytes;
    if (RegularFiles::Read(pFile, bytes, RegularFiles::kMaxLibraryFileBytes) != RegularFiles::ReadResult::Ok)
        return {};
    // The raw bytes are written as they were read, so the copy keeps the original encoding and
    // everything the item reader passes over.
    return SafeFiles::AtomicWrite(kept, bytes) ? kept : QString();
}

bool DictionaryItemXMLDoc::BuildDocument(
    const QList<ItemPtr>& values, pugi::xml_document& document, bool markKind) const
{
    pugi::xml_node root = document.append_child("root");
    if (!root)
        return false;
    // The mark is optional because the comparison and the text of a single item need a root that
    // holds nothing but items.
    if (markKind && !RootKind.isEmpty())
        SetItemAttribute(root, "kind", RootKind);

    // Null values, and values whose type does not fit the kind, are skipped without failing. The
    // result can be a bare root, which callers detect by its missing first child.
    for (const ItemPtr& value : values) {
        if (!value)
            continue;
        if (IsGlossaryKind(pKind)) {
            const auto* entry = dynamic_cast<const GlossaryEntry*>(value.get());
            if (entry == nullptr)
                continue;
            pugi::xml_node element = root.append_child("glossaryentry");
            SetItemAttribute(element, "abbrev", EncodeItemText(entry->abbrev()));
            SetItemAttribute(element, "fullText", EncodeItemText(entry->FullText()));
            if (entry->Style) {
                pugi::xml_node styleNode = element.append_child("style");
                WriteStyleAttributes(styleNode, *entry->Style);
            }
        } else if (Text::Equals(pKind, kQuickStyle)) {
            const auto* style = dynamic_cast<const StyleDef*>(value.get());
            // The built-in default style is made from the preferences at every start.
            if (style == nullptr || Text::Equals(style->StyleName, QStringLiteral("Default style")))
                continue;
            pugi::xml_node element = root.append_child("item");
            WriteStyleAttributes(element, *style);
            // The one field that WriteStyleAttributes leaves out; HoldsOtherKind relies on it to
            // recognize a quick style file.
            SetItemAttribute(element, "stylename", EncodeItemText(style->StyleName));
        } else if (Text::Equals(pKind, kCSSDefinitions)) {
            const auto* css = dynamic_cast<const UserDefCSS*>(value.get());
            if (css == nullptr)
                continue;
            pugi::xml_node element = root.append_child("item");
            AppendTextElement(element, "Name", css->KeyName());
            // Each pair becomes an "Attribute" element directly followed by its "Value", and
            // nothing but this order ties the two together.
            for (int i = 0; i < css->Count(); ++i) {
                AppendTextElement(element, "Attribute", css->Key(i));
                AppendTextElement(element, "Value", css->ValueAt(i));
            }
        } else if (Text::Equals(pKind, kPreviewStyles)) {
            const auto* size = dynamic_cast<const DefaultHTMLPreviewStyle*>(value.get());
            if (size == nullptr)
                continue;
            pugi::xml_node element = root.append_child("item");
            SetItemAttribute(element, "Name", size->name);
            SetItemAttribute(element, "WinWidth", QString::number(size->WinWidth));
            SetItemAttribute(element, "WinHeight", QString::number(size->WinHeight));
        }
    }

    return true;
}

QString DictionaryItemXMLDoc::SetUnreadableFileAside() const
{
    const QFileInfo info(pFile);
    // Only a file is a library; anything else in its place stays where it is.
    if (!info.isFile())
        return {};
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    QString aside = info.dir().filePath(info.completeBaseName() + QStringLiteral(" (unreadable)") + suffix);
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n) {
        aside = info.dir().filePath(
            info.completeBaseName() + QStringLiteral(" (unreadable ") + QString::number(n) + u')' + suffix);
    }
    // This moves the file, so until the new library is written there is none at its path.
    // WriteItems renames it back if the write fails. An empty result means that nothing was moved,
    // and the write must not go ahead.
    return QFile::rename(pFile, aside) ? aside : QString();
}

bool DictionaryItemXMLDoc::FileHoldsUnreadableContent() const
{
    const QFileInfo info(pFile);
    // A missing or zero-length file has nothing to lose.
    if (!info.exists() || (info.isFile() && info.size() == 0))
        return false;
    QByteArray bytes;
    // A file that is too large or not a regular file also counts as unreadable content, since its
    // contents are unknown and replacing it could lose them.
    if (RegularFiles::Read(pFile, bytes, RegularFiles::kMaxLibraryFileBytes) != RegularFiles::ReadResult::Ok)
        return true;
    // Converts and parses with the same options as ReadBytes, so a file is called unreadable here
    // exactly when its bytes would be refused there. The probe document is thrown away.
    pugi::xml_document probe;
    return !XMLEncoding::ToUTF8(bytes).Ok()
        || !probe.load_buffer(bytes.constData(), std::size_t(bytes.size()), kParseOptions, pugi::encoding_utf8);
}
