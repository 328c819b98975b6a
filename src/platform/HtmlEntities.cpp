#include "platform/HtmlEntities.h"

#include <QChar>
#include <QStringView>

#include <algorithm>
#include <array>
#include <string_view>

namespace {

struct NamedEntity {
    std::string_view name;
    char32_t codePoint;
};

// The HTML 4 named character references (the Latin-1 set, the symbols and Greek letters, and the
// special characters: 252 names) plus "apos" from XML, sorted by name in byte order so that they
// can be looked up by binary search. Names are case-sensitive, as in HTML.
constexpr std::array<NamedEntity, 253> kEntities = { {
    { "AElig", 198 },
    { "Aacute", 193 },
    { "Acirc", 194 },
    { "Agrave", 192 },
    { "Alpha", 913 },
    { "Aring", 197 },
    { "Atilde", 195 },
    { "Auml", 196 },
    { "Beta", 914 },
    { "Ccedil", 199 },
    { "Chi", 935 },
    { "Dagger", 8225 },
    { "Delta", 916 },
    { "ETH", 208 },
    { "Eacute", 201 },
    { "Ecirc", 202 },
    { "Egrave", 200 },
    { "Epsilon", 917 },
    { "Eta", 919 },
    { "Euml", 203 },
    { "Gamma", 915 },
    { "Iacute", 205 },
    { "Icirc", 206 },
    { "Igrave", 204 },
    { "Iota", 921 },
    { "Iuml", 207 },
    { "Kappa", 922 },
    { "Lambda", 923 },
    { "Mu", 924 },
    { "Ntilde", 209 },
    { "Nu", 925 },
    { "OElig", 338 },
    { "Oacute", 211 },
    { "Ocirc", 212 },
    { "Ograve", 210 },
    { "Omega", 937 },
    { "Omicron", 927 },
    { "Oslash", 216 },
    { "Otilde", 213 },
    { "Ouml", 214 },
    { "Phi", 934 },
    { "Pi", 928 },
    { "Prime", 8243 },
    { "Psi", 936 },
    { "Rho", 929 },
    { "Scaron", 352 },
    { "Sigma", 931 },
    { "THORN", 222 },
    { "Tau", 932 },
    { "Theta", 920 },
    { "Uacute", 218 },
    { "Ucirc", 219 },
    { "Ugrave", 217 },
    { "Upsilon", 933 },
    { "Uuml", 220 },
    { "Xi", 926 },
    { "Yacute", 221 },
    { "Yuml", 376 },
    { "Zeta", 918 },
    { "aacute", 225 },
    { "acirc", 226 },
    { "acute", 180 },
    { "aelig", 230 },
    { "agrave", 224 },
    { "alefsym", 8501 },
    { "alpha", 945 },
    { "amp", 38 },
    { "and", 8743 },
    { "ang", 8736 },
    { "apos", 39 },
    { "aring", 229 },
    { "asymp", 8776 },
    { "atilde", 227 },
    { "auml", 228 },
    { "bdquo", 8222 },
    { "beta", 946 },
    { "brvbar", 166 },
    { "bull", 8226 },
    { "cap", 8745 },
    { "ccedil", 231 },
    { "cedil", 184 },
    { "cent", 162 },
    { "chi", 967 },
    { "circ", 710 },
    { "clubs", 9827 },
    { "cong", 8773 },
    { "copy", 169 },
    { "crarr", 8629 },
    { "cup", 8746 },
    { "curren", 164 },
    { "dArr", 8659 },
    { "dagger", 8224 },
    { "darr", 8595 },
    { "deg", 176 },
    { "delta", 948 },
    { "diams", 9830 },
    { "divide", 247 },
    { "eacute", 233 },
    { "ecirc", 234 },
    { "egrave", 232 },
    { "empty", 8709 },
    { "emsp", 8195 },
    { "ensp", 8194 },
    { "epsilon", 949 },
    { "equiv", 8801 },
    { "eta", 951 },
    { "eth", 240 },
    { "euml", 235 },
    { "euro", 8364 },
    { "exist", 8707 },
    { "fnof", 402 },
    { "forall", 8704 },
    { "frac12", 189 },
    { "frac14", 188 },
    { "frac34", 190 },
    { "frasl", 8260 },
    { "gamma", 947 },
    { "ge", 8805 },
    { "gt", 62 },
    { "hArr", 8660 },
    { "harr", 8596 },
    { "hearts", 9829 },
    { "hellip", 8230 },
    { "iacute", 237 },
    { "icirc", 238 },
    { "iexcl", 161 },
    { "igrave", 236 },
    { "image", 8465 },
    { "infin", 8734 },
    { "int", 8747 },
    { "iota", 953 },
    { "iquest", 191 },
    { "isin", 8712 },
    { "iuml", 239 },
    { "kappa", 954 },
    { "lArr", 8656 },
    { "lambda", 955 },
    { "lang", 9001 },
    { "laquo", 171 },
    { "larr", 8592 },
    { "lceil", 8968 },
    { "ldquo", 8220 },
    { "le", 8804 },
    { "lfloor", 8970 },
    { "lowast", 8727 },
    { "loz", 9674 },
    { "lrm", 8206 },
    { "lsaquo", 8249 },
    { "lsquo", 8216 },
    { "lt", 60 },
    { "macr", 175 },
    { "mdash", 8212 },
    { "micro", 181 },
    { "middot", 183 },
    { "minus", 8722 },
    { "mu", 956 },
    { "nabla", 8711 },
    { "nbsp", 160 },
    { "ndash", 8211 },
    { "ne", 8800 },
    { "ni", 8715 },
    { "not", 172 },
    { "notin", 8713 },
    { "nsub", 8836 },
    { "ntilde", 241 },
    { "nu", 957 },
    { "oacute", 243 },
    { "ocirc", 244 },
    { "oelig", 339 },
    { "ograve", 242 },
    { "oline", 8254 },
    { "omega", 969 },
    { "omicron", 959 },
    { "oplus", 8853 },
    { "or", 8744 },
    { "ordf", 170 },
    { "ordm", 186 },
    { "oslash", 248 },
    { "otilde", 245 },
    { "otimes", 8855 },
    { "ouml", 246 },
    { "para", 182 },
    { "part", 8706 },
    { "permil", 8240 },
    { "perp", 8869 },
    { "phi", 966 },
    { "pi", 960 },
    { "piv", 982 },
    { "plusmn", 177 },
    { "pound", 163 },
    { "prime", 8242 },
    { "prod", 8719 },
    { "prop", 8733 },
    { "psi", 968 },
    { "quot", 34 },
    { "rArr", 8658 },
    { "radic", 8730 },
    { "rang", 9002 },
    { "raquo", 187 },
    { "rarr", 8594 },
    { "rceil", 8969 },
    { "rdquo", 8221 },
    { "real", 8476 },
    { "reg", 174 },
    { "rfloor", 8971 },
    { "rho", 961 },
    { "rlm", 8207 },
    { "rsaquo", 8250 },
    { "rsquo", 8217 },
    { "sbquo", 8218 },
    { "scaron", 353 },
    { "sdot", 8901 },
    { "sect", 167 },
    { "shy", 173 },
    { "sigma", 963 },
    { "sigmaf", 962 },
    { "sim", 8764 },
    { "spades", 9824 },
    { "sub", 8834 },
    { "sube", 8838 },
    { "sum", 8721 },
    { "sup", 8835 },
    { "sup1", 185 },
    { "sup2", 178 },
    { "sup3", 179 },
    { "supe", 8839 },
    { "szlig", 223 },
    { "tau", 964 },
    { "there4", 8756 },
    { "theta", 952 },
    { "thetasym", 977 },
    { "thinsp", 8201 },
    { "thorn", 254 },
    { "tilde", 732 },
    { "times", 215 },
    { "trade", 8482 },
    { "uArr", 8657 },
    { "uacute", 250 },
    { "uarr", 8593 },
    { "ucirc", 251 },
    { "ugrave", 249 },
    { "uml", 168 },
    { "upsih", 978 },
    { "upsilon", 965 },
    { "uuml", 252 },
    { "weierp", 8472 },
    { "xi", 958 },
    { "yacute", 253 },
    { "yen", 165 },
    { "yuml", 255 },
    { "zeta", 950 },
    { "zwj", 8205 },
    { "zwnj", 8204 },
} };

constexpr bool NameLess(const NamedEntity& a, const NamedEntity& b) { return a.name < b.name; }

static_assert(std::is_sorted(kEntities.begin(), kEntities.end(), NameLess), "the entity table must stay sorted");
static_assert(std::adjacent_find(kEntities.begin(), kEntities.end(),
                  [](const NamedEntity& a, const NamedEntity& b) { return a.name == b.name; })
        == kEntities.end(),
    "the entity table must not repeat a name");

constexpr std::size_t LongestName()
{
    std::size_t longest = 0;
    for (const NamedEntity& e : kEntities)
        longest = std::max(longest, e.name.size());
    return longest;
}
constexpr std::size_t kLongestName = LongestName();

constexpr char32_t kReplacementCharacter = 0xFFFD;
constexpr char32_t kLastCodePoint = 0x10FFFF;

// 0 when the name is not in the table.
char32_t LookUpName(std::string_view name)
{
    const auto it = std::lower_bound(kEntities.begin(), kEntities.end(), NamedEntity { name, 0 }, NameLess);
    if (it == kEntities.end() || it->name != name)
        return 0;
    return it->codePoint;
}

// Control characters that XML allows neither raw nor as a reference: all of C0 but tab, LF, CR.
constexpr bool IsForbiddenControl(char16_t c) { return c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r'; }

constexpr bool IsAsciiLetterOrDigit(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

constexpr int HexDigitValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

constexpr bool IsSurrogate(char32_t cp) { return cp >= 0xD800 && cp <= 0xDFFF; }

void AppendNumericReference(QString& out, char32_t codePoint)
{
    char16_t digits[8];
    int count = 0;
    do {
        digits[count++] = char16_t(u'0' + codePoint % 10);
        codePoint /= 10;
    } while (codePoint != 0);
    out.append(u"&#");
    while (count > 0)
        out.append(QChar(digits[--count]));
    out.append(u';');
}

void AppendCodePoint(QString& out, char32_t codePoint)
{
    if (QChar::requiresSurrogates(codePoint)) {
        out.append(QChar(QChar::highSurrogate(codePoint)));
        out.append(QChar(QChar::lowSurrogate(codePoint)));
    } else {
        out.append(QChar(char16_t(codePoint)));
    }
}

// Reads the character reference that starts with the "&" at text[at]. On success gives the
// code point and sets end to the index after its ";"; gives 0 when there is no valid reference.
char32_t ReadReference(QStringView text, qsizetype at, qsizetype& end)
{
    const qsizetype size = text.size();
    qsizetype i = at + 1;
    if (i < size && text[i] == u'#') {
        ++i;
        const bool hex = i < size && (text[i] == u'x' || text[i] == u'X');
        if (hex)
            ++i;
        const qsizetype firstDigit = i;
        char32_t value = 0;
        for (; i < size; ++i) {
            const char16_t c = text[i].unicode();
            const int digit = hex ? HexDigitValue(c) : (c >= u'0' && c <= u'9' ? c - u'0' : -1);
            if (digit < 0)
                break;
            // Saturate above the last code point, so that long digit runs cannot overflow.
            if (value <= kLastCodePoint)
                value = value * (hex ? 16 : 10) + char32_t(digit);
        }
        if (i == firstDigit || i >= size || text[i] != u';')
            return 0;
        if (value == 0 || value > kLastCodePoint || IsSurrogate(value))
            return 0;
        end = i + 1;
        return value;
    }

    char name[kLongestName];
    std::size_t length = 0;
    for (; i < size && IsAsciiLetterOrDigit(text[i].unicode()); ++i) {
        if (length == kLongestName)
            return 0;
        name[length++] = char(text[i].unicode());
    }
    if (length == 0 || i >= size || text[i] != u';')
        return 0;
    const char32_t value = LookUpName(std::string_view(name, length));
    if (value != 0)
        end = i + 1;
    return value;
}

} // namespace

namespace HtmlEntities {

bool StringIsHTMLready(const QString& text)
{
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c > 0x7F || IsForbiddenControl(c))
            return false;
        switch (c) {
        case u'&':
        case u'<':
        case u'>':
        case u'"':
        case u'\'':
            return false;
        default:
            break;
        }
    }
    return true;
}

QString EncodingToHTML(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 4 + 16);
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i].unicode();
        switch (c) {
        case u'&':
            out.append(u"&amp;");
            continue;
        case u'<':
            out.append(u"&lt;");
            continue;
        case u'>':
            out.append(u"&gt;");
            continue;
        case u'"':
            out.append(u"&quot;");
            continue;
        case u'\'':
            out.append(u"&#39;");
            continue;
        default:
            break;
        }
        if (IsForbiddenControl(c))
            continue;
        if (c <= 0x7F) {
            out.append(QChar(c));
        } else if (QChar::isHighSurrogate(c) && i + 1 < size && text[i + 1].isLowSurrogate()) {
            AppendNumericReference(out, QChar::surrogateToUcs4(c, text[i + 1].unicode()));
            ++i;
        } else if (QChar::isSurrogate(c) || c == 0xFFFE || c == 0xFFFF) {
            // A lone surrogate is no character, and U+FFFE and U+FFFF are not allowed in XML.
            AppendNumericReference(out, kReplacementCharacter);
        } else {
            AppendNumericReference(out, c);
        }
    }
    return out;
}

QString DecodingFromHTML(const QString& text)
{
    qsizetype amp = text.indexOf(u'&');
    if (amp < 0)
        return text;
    const QStringView view(text);
    QString out;
    out.reserve(text.size());
    qsizetype copied = 0;
    while (amp >= 0) {
        qsizetype end = 0;
        const char32_t codePoint = ReadReference(view, amp, end);
        if (codePoint != 0) {
            out.append(view.mid(copied, amp - copied));
            AppendCodePoint(out, codePoint);
            copied = end;
            amp = text.indexOf(u'&', end);
        } else {
            // Not a reference: the "&" stays as written, and the search goes on after it.
            amp = text.indexOf(u'&', amp + 1);
        }
    }
    out.append(view.mid(copied));
    return out;
}

QString XMLCharacters(const QString& text)
{
    const qsizetype size = text.size();
    const auto holdable = [&text, size](qsizetype i, qsizetype& length) {
        const char16_t c = text[i].unicode();
        length = 1;
        if (QChar::isHighSurrogate(c) && i + 1 < size && text[i + 1].isLowSurrogate()) {
            length = 2;
            return true;
        }
        return !IsForbiddenControl(c) && c != 0xFFFE && c != 0xFFFF && !QChar::isSurrogate(c);
    };
    qsizetype i = 0;
    qsizetype length = 1;
    // Most texts hold none: they are given back without a copy.
    while (i < size && holdable(i, length))
        i += length;
    if (i == size)
        return text;
    QString kept = text.left(i);
    for (; i < size; i += length) {
        if (holdable(i, length))
            kept.append(QStringView(text).mid(i, length));
    }
    return kept;
}

} // namespace HtmlEntities

namespace Globals {

QString EncodeForHTML(const QString& text)
{
    if (HtmlEntities::StringIsHTMLready(text))
        return text;
    QString encoded = HtmlEntities::EncodingToHTML(text);
    // A "&nbsp;" that the writer typed survives as a non-breaking space; "&#160;" rather than
    // "&nbsp;" keeps the result valid XML.
    encoded.replace(QStringLiteral("&amp;nbsp;"), QStringLiteral("&#160;"));
    return encoded;
}

QString AssureXMLText(const QString& text)
{
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i].unicode();
        switch (c) {
        case u'"':
        case u'\'':
        case u'&':
        case u'<':
        case u'>':
            return EncodeForHTML(text);
        default:
            break;
        }
        if (IsForbiddenControl(c))
            return EncodeForHTML(text);
        // The other characters XML does not allow: lone surrogates, U+FFFE and U+FFFF.
        if (c == 0xFFFE || c == 0xFFFF)
            return EncodeForHTML(text);
        if (QChar::isHighSurrogate(c) && i + 1 < size && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (QChar::isSurrogate(c))
            return EncodeForHTML(text);
    }
    return text;
}

QString EncodeURLPath(const QString& path)
{
    static const QByteArray kept = "/-._~!$&'()*+,;=:@";
    QString encoded;
    encoded.reserve(path.size());
    for (const QChar ch : path) {
        const char16_t c = ch.unicode();
        const bool plain = c > 0x7F || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
            || kept.contains(char(c));
        if (plain) {
            encoded.append(ch);
            continue;
        }
        static const char kHex[] = "0123456789ABCDEF";
        encoded.append(u'%');
        encoded.append(QChar::fromLatin1(kHex[(c >> 4) & 0xF]));
        encoded.append(QChar::fromLatin1(kHex[c & 0xF]));
    }
    return encoded;
}

} // namespace Globals
