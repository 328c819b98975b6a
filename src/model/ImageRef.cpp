/*
 * Converts an image reference between a one-line tag of key=value pairs and an XML element, and
 * renders it and its caption as HTML. One constructor parses the tag that ToString writes, the
 * other the element that SaveXML fills, so a change to either writer needs the matching change in
 * its reader. Every lookup in a tag goes through TagValue, whether it comes from the constructor,
 * TagId, GetImageFile or GetImageStringValue. ToHTML and CaptionHTML change nothing in the object
 * and take URL prefixes and placeholder expansion from the context passed in.
 */
#include "model/ImageRef.h"

#include "foundation/Globals.h"
#include "foundation/TextHelpers.h"
#include "foundation/Utilities.h"
#include "model/PageMarkup.h"
#include "platform/HtmlEntities.h"
#include "platform/SafeFiles.h"

#include <QFileInfo>

namespace {

QString ImageUtf8(const char* text) { return QString::fromUtf8(text); }
QByteArray ToUtf8(const QString& text) { return text.toUtf8(); }

// Removes only the first opening and the first closing marker.
QString StripMarkers(const QString& tagText)
{
    return Text::ReplaceFirst(
        Text::ReplaceFirst(tagText, PageMarkup::kImageLinkOpen, QString()), PageMarkup::kImageLinkClose, QString());
}

// The long form has no quoting of its own: a ";" or "=" would end a value and a line end would
// split the clipboard text into two tags. Those characters travel as "%3B", "%3D", "%0D" and
// "%0A"; a "%" that would read as one of these (or as "%25") is written "%25". Values without
// them keep their layout.
struct Escape {
    QChar ch;
    QLatin1StringView code;
};
// Both directions use this one table, so a character added here is escaped and unescaped alike.
constexpr Escape kEscapes[] = {
    { QChar(u';'), QLatin1StringView("3B") },
    { QChar(u'='), QLatin1StringView("3D") },
    { QChar(u'\r'), QLatin1StringView("0D") },
    { QChar(u'\n'), QLatin1StringView("0A") },
    { QChar(u'%'), QLatin1StringView("25") },
};

// The character a "%" at index i stands for; a null character when it stands for itself.
QChar EscapedAt(const QString& text, qsizetype i)
{
    // Near the end of the text the view is shorter than two characters and matches no code, so a
    // trailing "%" stands for itself. Lower-case codes such as "%3b" count too.
    const QStringView code = QStringView(text).mid(i + 1, 2);
    for (const Escape& e : kEscapes) {
        if (code.compare(e.code, Qt::CaseInsensitive) == 0)
            return e.ch;
    }
    return QChar();
}

// The result goes back to the same text through UnescapeLongFormValue: "a;b" becomes "a%3Bb", "50%
// off" stays as it is, and a literal "%3B" becomes "%253B".
QString EscapeLongFormValue(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        bool escaped = false;
        for (const Escape& e : kEscapes) {
            // The lookahead reads the original value, not the output. That is enough: a "%" before
            // an escaped character, as in "%;", gives "%%3B", and since no code begins with "%"
            // the first one still reads as itself.
            if (c == e.ch && (c != u'%' || !EscapedAt(value, i).isNull())) {
                out += u'%' + QString(e.code);
                escaped = true;
                break;
            }
        }
        if (!escaped)
            out += c;
    }
    return out;
}

QString UnescapeLongFormValue(const QString& value)
{
    // Most of the work is skipped for a value without "%", which can hold no escape.
    if (!value.contains(u'%'))
        return value;
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar decoded = value[i] == u'%' ? EscapedAt(value, i) : QChar();
        if (decoded.isNull()) {
            out += value[i];
        } else {
            out += decoded;
            // Steps over the two code characters; the loop itself steps over the "%". Decoded text
            // is not looked at again, so "%253B" gives "%3B" and not ";".
            i += 2;
        }
    }
    return out;
}

// Does not escape the value, so free text has to pass through EscapeLongFormValue first. The
// closing "; " is what separates this pair from the next.
QString Piece(const QString& key, const QString& value)
{
    return key + u'=' + Globals::Enquote(value) + QStringLiteral("; ");
}

// Adds the quotes but encodes nothing: a caller passing free text must encode it for HTML first,
// or a quote in it would end the attribute.
QString Quoted(const QString& name, const QString& value) { return name + QStringLiteral("=\"") + value + u'"'; }

// Without a callback the text is used with its placeholders unexpanded.
QString Expand(const ImageHTMLContext& context, const QString& text)
{
    return context.expandPlaceholders ? context.expandPlaceholders(text) : text;
}

// Appends without looking for an attribute of the same name. pugixml copies the text, so the
// temporary byte array need only last for the call.
void SetImageAttribute(pugi::xml_node node, const char* name, const QString& value)
{
    node.append_attribute(name).set_value(ToUtf8(value).constData());
}

// GetImageStringValue without the encoding. The pieces are views: a page build reads a dozen
// keys of every image tag, and splitting the tag into copies each time cost more than the rest.
QString TagValue(QStringView tagText, QStringView key)
{
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = tagText.indexOf(u';', start);
        const QStringView piece = tagText.mid(start, (end < 0 ? tagText.size() : end) - start);
        // This is a prefix match, so a search for "alt" also accepts "altistitle" if that pair
        // comes first. Trimming drops the space that follows each ";".
        if (Text::StartsWith(piece.trimmed(), key)) {
            QString value;
            const qsizetype first = piece.indexOf(u'=');
            if (first >= 0) {
                // The value ends at a second "=": "src=a=b" gives "a". A matching piece with no
                // "=" at all gives an empty value and still ends the search.
                const qsizetype second = piece.indexOf(u'=', first + 1);
                value = (second < 0 ? piece.mid(first + 1) : piece.mid(first + 1, second - first - 1)).toString();
            }
            return Utilities::DeQuote(value);
        }
        // Tested after the piece was examined, so a last pair without a closing ";" is still
        // found.
        if (end < 0)
            return {};
        start = end + 1;
    }
}

} // namespace

ImageRef::ImageRef(const QString& tagText)
{
    const QString text = StripMarkers(tagText);
    auto value = [&](const char16_t* key) { return TagValue(text, QStringView(key)); };
    // Unescapes just the values that ToString escapes. The file name is read raw, as it is written
    // raw, so a "%3B" in a name stays part of it.
    auto textValue = [&](const char16_t* key) { return UnescapeLongFormValue(value(key)); };

    ImageName = value(u"src");
    Alt = textValue(u"alt");
    Caption = textValue(u"caption");
    const qint32 width = Utilities::IntegerVal(value(u"width"));
    // A missing, zero or negative size leaves the member at its initial value.
    if (width > 0)
        Width = width;
    const qint32 height = Utilities::IntegerVal(value(u"height"));
    if (height > 0)
        Height = height;
    Title = textValue(u"title");
    AltIsTitle = Utilities::StringToBool(value(u"altistitle"));
    CSSStyle = textValue(u"cssstyle");
    Inline = Utilities::StringToBool(value(u"inline"));
    InlineAlign = textValue(u"inlinealign");
    isQTMovie = Utilities::StringToBool(value(u"qt"));
    inLanguageImageFolder = Utilities::StringToBool(value(u"inlocalfldr"));
    id = Utilities::IntegerVal(value(u"id"));
}

// Reads the id without parsing the other pairs, and works on the short TextWinRef form as well as
// the long one.
qint32 ImageRef::TagId(const QString& tagText) { return Utilities::IntegerVal(TagValue(StripMarkers(tagText), u"id")); }

ImageRef::ImageRef(const pugi::xml_node& node)
{
    // pugixml gives an empty string for an attribute that is absent, so an older or partial
    // element needs no separate check.
    auto attribute = [&](const char* name) { return ImageUtf8(node.attribute(name).value()); };
    id = Utilities::IntegerVal(attribute("id"));
    ImageName = HtmlEntities::DecodingFromHTML(attribute("src"));
    // Written through AssureXMLText so that the page file stays XML; plain names read as they are.
    InlineAlign = HtmlEntities::DecodingFromHTML(attribute("inlinealign"));
    Width = Utilities::IntegerVal(attribute("width"));
    Height = Utilities::IntegerVal(attribute("height"));
    AltIsTitle = Utilities::StringToBool(attribute("altistitle"));
    Inline = Utilities::StringToBool(attribute("inline"));
    isQTMovie = Utilities::StringToBool(attribute("qt"));
    inLanguageImageFolder = Utilities::StringToBool(attribute("inlocalfldr"));
    CSSStyle = HtmlEntities::DecodingFromHTML(attribute("cssstyle"));

    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        // The text sits in a node below the element, plain or CDATA, and only the first such node
        // is read. An empty element leaves its member untouched.
        const pugi::xml_node content = child.first_child();
        if (!content)
            continue;
        const QString name = ImageUtf8(child.name());
        const QString value = HtmlEntities::DecodingFromHTML(ImageUtf8(content.value()));
        if (Text::Equals(name, QStringLiteral("alt")))
            Alt = value;
        else if (Text::Equals(name, QStringLiteral("title")))
            Title = value;
        else if (Text::Equals(name, QStringLiteral("caption")))
            Caption = value;
    }
}

// Expects an element without these attributes and children: everything is appended, so saving
// twice into one node would duplicate them. Sizes of zero or less are left out.
void ImageRef::SaveXML(pugi::xml_node node) const
{
    // The page-file serialiser writes attribute values as they are, so every value that can
    // hold a markup character is encoded here.
    SetImageAttribute(node, "id", Utilities::FormatAsInteger(id));
    SetImageAttribute(node, "src", Globals::EncodeForHTML(ImageName));
    SetImageAttribute(node, "inlinealign", Globals::AssureXMLText(InlineAlign));
    if (Width > 0)
        SetImageAttribute(node, "width", Utilities::FormatAsInteger(Width));
    if (Height > 0)
        SetImageAttribute(node, "height", Utilities::FormatAsInteger(Height));
    SetImageAttribute(node, "altistitle", Utilities::BoolToString(AltIsTitle));
    SetImageAttribute(node, "cssstyle", Globals::AssureXMLText(CSSStyle));
    SetImageAttribute(node, "inline", Utilities::BoolToString(Inline));
    SetImageAttribute(node, "qt", Utilities::BoolToString(isQTMovie));
    SetImageAttribute(node, "inlocalfldr", Utilities::BoolToString(inLanguageImageFolder));

    const std::pair<const char*, const QString*> texts[]
        = { { "alt", &Alt }, { "title", &Title }, { "caption", &Caption } };
    for (const auto& [name, value] : texts) {
        // A text of blanks alone is not written, so it comes back as if it had never been set.
        if (value->trimmed().isEmpty())
            continue;
        pugi::xml_node child = node.append_child(name);
        // Encoded even inside CDATA, because the XML constructor decodes the content once when it
        // reads it.
        child.append_child(pugi::node_cdata).set_value(ToUtf8(Globals::EncodeForHTML(*value)).constData());
    }
}

// The short form carries the file name and id alone; parsing it yields no texts, sizes or flags.
QString ImageRef::TextWinRef() const
{
    return PageMarkup::kImageLinkOpen + QStringLiteral("src=") + ImageName + QStringLiteral("; ")
        + QStringLiteral("id=") + Globals::Enquote(Utilities::FormatAsInteger(id)) + PageMarkup::kImageLinkClose;
}

QString ImageRef::ToString() const
{
    QString text = PageMarkup::kImageLinkOpen + QStringLiteral("src=") + ImageName + QStringLiteral("; ");
    // Written even when empty: without this pair a search for "alt" would run on to "altistitle"
    // and return its number.
    text += Piece(QStringLiteral("alt"), EscapeLongFormValue(Alt));
    text += Piece(QStringLiteral("caption"), EscapeLongFormValue(Caption));
    if (Width > 0)
        text += Piece(QStringLiteral("width"), Utilities::FormatAsInteger(Width));
    if (Height > 0)
        text += Piece(QStringLiteral("height"), Utilities::FormatAsInteger(Height));
    text += Piece(QStringLiteral("title"), EscapeLongFormValue(Title));
    text += Piece(QStringLiteral("altistitle"), Utilities::FormatAsInteger(Utilities::BoolToNum(AltIsTitle)));
    text += Piece(QStringLiteral("cssstyle"), EscapeLongFormValue(CSSStyle));
    text += Piece(QStringLiteral("inline"), Utilities::FormatAsInteger(Utilities::BoolToNum(Inline)));
    // After "inline": a reader takes the first pair whose key begins with the one it looks for.
    text += Piece(QStringLiteral("inlinealign"), EscapeLongFormValue(InlineAlign));
    text += Piece(QStringLiteral("qt"), Utilities::FormatAsInteger(Utilities::BoolToNum(isQTMovie)));
    text += Piece(
        QStringLiteral("inlocalfldr"), Utilities::FormatAsInteger(Utilities::BoolToNum(inLanguageImageFolder)));
    text += Piece(QStringLiteral("id"), Utilities::FormatAsInteger(id));
    return text + PageMarkup::kImageLinkClose;
}

// Keeps images of the same name in the two folders apart: "a.png" has the key "a.png" in one, and
// a longer key with the suffix in the other.
QString ImageRef::BuildKey() const
{
    // No file name holds a NUL.
    return inLanguageImageFolder ? ImageName + QChar(u'\0') + QStringLiteral("lproj") : ImageName;
}

QString ImageRef::ToHTML(const ImageHTMLContext& context) const
{
    const QString folder = isQTMovie ? QStringLiteral("extras") : QStringLiteral("images");
    // The folder depends on the movie flag here, whereas GetImageFile goes by the name's ending.
    const QString prefix = context.urlPrefix ? context.urlPrefix(folder, inLanguageImageFolder) : QString();
    // The file's name may hold what a URL reads as its query or fragment ("?", "#") or escapes ("%").
    const QString url = u'"' + Globals::EncodeForHTML(prefix + Globals::EncodeURLPath(ImageName)) + u'"';
    // A movie ends here, so its sizes, texts, alignment and style class do not reach the HTML.
    if (isQTMovie)
        return QStringLiteral("<embed src=") + url + u'>';

    QString html = QStringLiteral("<img ") + Quoted(QStringLiteral("id"), Utilities::FormatAsInteger(id)) + u' ';
    html += QStringLiteral("src=") + url + u' ';
    if (Width > 0)
        html += Quoted(QStringLiteral("width"), Utilities::FormatAsInteger(Width)) + u' ';
    if (Height > 0)
        html += Quoted(QStringLiteral("height"), Utilities::FormatAsInteger(Height)) + u' ';
    // Placeholders are expanded before encoding, so that markup characters in the inserted text
    // are encoded too.
    html += Quoted(QStringLiteral("title"), Globals::EncodeForHTML(Expand(context, Title))) + u' ';
    html += Quoted(QStringLiteral("alt"), Globals::EncodeForHTML(Expand(context, Alt)));
    // "default" is the dialog's "no alignment", and "left" is where an image sits anyway.
    if (Inline && !InlineAlign.isEmpty() && !Text::Equals(InlineAlign, QStringLiteral("left"))
        && !Text::Equals(InlineAlign, QStringLiteral("default")))
        html += u' ' + Quoted(QStringLiteral("align"), Globals::EncodeForHTML(InlineAlign));
    html += QStringLiteral("/>");

    if (!CSSStyle.isEmpty())
        html = QStringLiteral("<div ") + Quoted(QStringLiteral("class"), Globals::EncodeForHTML(CSSStyle)) + u'>' + html
            + QStringLiteral("</div>");
    return html;
}

QString ImageRef::CaptionHTML(const ImageHTMLContext& context) const
{
    // A blank caption gives no element at all, rather than an empty box.
    if (Caption.trimmed().isEmpty())
        return {};
    QString html = QStringLiteral("<div class=\"zov-caption\"");
    if (!Alignment.isEmpty() && !Text::Equals(Alignment, QStringLiteral("left")))
        html += u' ' + Quoted(QStringLiteral("align"), Globals::EncodeForHTML(Alignment));
    // The caption is the writer's HTML, as a raw-HTML section is: written as it stands.
    return html + u'>' + Expand(context, Caption) + QStringLiteral("</div>");
}

// Only the name's ending picks the folder; the tag's "qt" and "inlocalfldr" values are not
// consulted. The result is empty for an empty tag or without a main source folder.
QString ImageRef::GetImageFile(const QString& tagText, const BookFolderState& folders)
{
    const QString text = StripMarkers(tagText);
    if (text.isEmpty())
        return {};
    const QString name = TagValue(text, u"src");
    const bool movie = InExtrasFolder(name);
    const QString folder = movie ? Globals::GetExtrasFolder(folders) : Globals::GetImageFolder(folders);
    if (!Globals::HasMainSrcFolder(folders))
        return {};
    const bool isDir = movie ? QFileInfo(folder).isDir() : Globals::ImageFolderIsDir(folders);
    if (!folder.isEmpty() && isDir)
        return SafeFiles::SafeChildPath(folder, name);
    // With no usable directory the folder path itself is returned, without the file name, so a
    // non-empty result does not mean that the image exists.
    return folder;
}

bool ImageRef::InExtrasFolder(const QString& name)
{
    return Text::Equals(Text::Right(name, 4), QStringLiteral(".mov"));
}

// Returns the value as it stands in the tag, with its escapes: a caption "a;b" written by ToString
// comes back as "a%3Bb". The markers are not stripped here either.
QString ImageRef::GetImageStringValue(const QString& tagText, const QString& key, bool encodeForHTML)
{
    const QString value = TagValue(tagText, key);
    return encodeForHTML ? Globals::EncodeForHTML(value) : value;
}
