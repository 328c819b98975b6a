#include "foundation/TextHelpers.h"

#include <array>
#include <type_traits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Text {

namespace {

// The only characters outside ASCII whose simple case folding is an ASCII letter.
constexpr char16_t kKelvinSign = 0x212A;
constexpr char16_t kLongS = 0x017F;

struct ExactUnit {
    static char16_t Fold(char16_t c) { return c; }
};

// Case folding as Qt applies it, exact for every unit that can equal an ASCII needle's unit.
struct FoldedUnit {
    static char16_t Fold(char16_t c)
    {
        if (c < 0x80)
            return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
        if (c == kKelvinSign)
            return u'k';
        if (c == kLongS)
            return u's';
        return c;
    }
};

bool IsAscii(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// Horspool's search over folded units: pages are long and the needles short, so most of a page
// is skipped rather than read.
template <typename Unit> qsizetype Horspool(QStringView text, QStringView find, qsizetype from)
{
    const qsizetype n = find.size();
    const char16_t* hay = text.utf16();
    char16_t needle[64];
    std::array<quint8, 256> shift;
    shift.fill(quint8(n));
    for (qsizetype j = 0; j < n; ++j) {
        needle[j] = Unit::Fold(find.utf16()[j]);
        if (j < n - 1)
            shift[needle[j] & 0xFF] = n - 1 - j;
    }
    const char16_t last = needle[n - 1];
    for (qsizetype i = from; i + n <= text.size();) {
        const char16_t c = Unit::Fold(hay[i + n - 1]);
        if (c == last) {
            qsizetype j = 0;
            while (j < n - 1 && Unit::Fold(hay[i + j]) == needle[j])
                ++j;
            if (j == n - 1)
                return i;
        }
        i += shift[c & 0xFF];
    }
    return -1;
}

// A plain scan for short texts (a word or a run), where filling the skip table costs more.
template <typename Unit> qsizetype Scan(QStringView text, QStringView find, qsizetype from)
{
    const qsizetype n = find.size();
    const char16_t* hay = text.utf16();
    const char16_t* needle = find.utf16();
    const char16_t first = Unit::Fold(needle[0]);
    for (qsizetype i = from; i + n <= text.size(); ++i) {
        if (Unit::Fold(hay[i]) != first)
            continue;
        qsizetype j = 1;
        while (j < n && Unit::Fold(hay[i + j]) == Unit::Fold(needle[j]))
            ++j;
        if (j == n)
            return i;
    }
    return -1;
}

#ifdef __SSE2__

// How rarely each ASCII unit is met in RTF and HTML, to pick the units a search filters on:
// letters, digits, blanks and the RTF control characters least, the other marks most.
constexpr std::array<quint8, 128> kRarity = [] {
    std::array<quint8, 128> rarity {};
    for (char16_t c = u'!'; c < 0x7F; ++c)
        rarity[c] = 2;
    for (char16_t c = u'0'; c <= u'9'; ++c)
        rarity[c] = 1;
    for (char16_t c = u'a'; c <= u'z'; ++c) {
        rarity[c] = 0;
        rarity[c - 32] = 0;
    }
    for (const char16_t c : { u'\\', u'{', u'}', u';' })
        rarity[c] = 0;
    for (const char16_t c : { u'.', u',', u'-', u'/', u'"', u'=', u'<', u'>' })
        rarity[c] = 1;
    return rarity;
}();

int Rarity(char16_t c) { return c < 0x80 ? kRarity[c] : 3; }

// The unit beyond ASCII that folds to c, or c itself when none does.
char16_t FoldsFromBeyondAscii(char16_t c)
{
    if (c == u'k')
        return kKelvinSign;
    return c == u's' ? kLongS : c;
}

// Which of eight text units may equal one folded needle unit. A letter ignoring case also
// matches its other case, and k and s the Kelvin sign and long s.
template <bool anyCase> struct UnitFilter {
    __m128i unit;
    __m128i other;

    explicit UnitFilter(char16_t c)
        : unit(_mm_set1_epi16(short(c)))
        , other(_mm_set1_epi16(short(FoldsFromBeyondAscii(c))))
    {
    }

    __m128i Match(const char16_t* at) const
    {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        if (!anyCase)
            return _mm_cmpeq_epi16(units, unit);
        return _mm_or_si128(
            _mm_cmpeq_epi16(_mm_or_si128(units, _mm_set1_epi16(0x20)), unit), _mm_cmpeq_epi16(units, other));
    }
};

bool MatchesAt(const char16_t* at, const char16_t* needle, qsizetype n, bool folded)
{
    for (qsizetype j = 0; j < n; ++j) {
        if (at[j] != needle[j] && (!folded || FoldedUnit::Fold(at[j]) != needle[j]))
            return false;
    }
    return true;
}

// Sixteen candidate starts at a time: two units of the needle, its rarest, are compared for all
// of them at once, and only a start where both match is checked whole. Much quicker than a skip
// search for the short needles the converter looks for, whatever units they hold.
template <bool firstAnyCase, bool secondAnyCase>
qsizetype BlockSearch(QStringView text, const char16_t* needle, qsizetype n, qsizetype from, qsizetype first,
    qsizetype second, bool folded)
{
    const char16_t* hay = text.utf16();
    const UnitFilter<firstAnyCase> firstFilter(needle[first]);
    const UnitFilter<secondAnyCase> secondFilter(needle[second]);
    const auto candidates = [&](qsizetype i) {
        return _mm_and_si128(firstFilter.Match(hay + i + first), secondFilter.Match(hay + i + second));
    };
    qsizetype i = from;
    // Each block reads up to fifteen units past its last start, which must lie within the text.
    for (; i + n + 15 <= text.size(); i += 16) {
        // The two halves' lanes narrowed to bytes: one mask bit a start.
        unsigned mask = unsigned(_mm_movemask_epi8(_mm_packs_epi16(candidates(i), candidates(i + 8))));
        while (mask != 0) {
            const int at = __builtin_ctz(mask);
            if (MatchesAt(hay + i + at, needle, n, folded))
                return i + at;
            mask &= mask - 1;
        }
    }
    for (; i + n <= text.size(); ++i) {
        if (MatchesAt(hay + i, needle, n, folded))
            return i;
    }
    return -1;
}

template <typename Unit> qsizetype BlockSearch(QStringView text, QStringView find, qsizetype from)
{
    const qsizetype n = find.size();
    // The two rarest units, the first and the last where none is rarer.
    char16_t needle[64];
    needle[0] = Unit::Fold(find.utf16()[0]);
    qsizetype first = 0;
    qsizetype second = n - 1;
    int firstRarity = Rarity(needle[0]);
    int secondRarity = n == 1 ? firstRarity : Rarity(find.utf16()[n - 1]);
    for (qsizetype j = 1; j < n; ++j) {
        needle[j] = Unit::Fold(find.utf16()[j]);
        const int rarity = Rarity(needle[j]);
        if (rarity > firstRarity) {
            second = first;
            secondRarity = firstRarity;
            first = j;
            firstRarity = rarity;
        } else if (rarity > secondRarity) {
            second = j;
            secondRarity = rarity;
        }
    }
    constexpr bool folded = std::is_same_v<Unit, FoldedUnit>;
    const auto anyCase = [](char16_t c) { return folded && c >= u'a' && c <= u'z'; };
    const bool firstAnyCase = anyCase(needle[first]);
    const bool secondAnyCase = anyCase(needle[second]);
    if (firstAnyCase && secondAnyCase)
        return BlockSearch<true, true>(text, needle, n, from, first, second, folded);
    if (firstAnyCase)
        return BlockSearch<true, false>(text, needle, n, from, first, second, folded);
    if (secondAnyCase)
        return BlockSearch<false, true>(text, needle, n, from, first, second, folded);
    return BlockSearch<false, false>(text, needle, n, from, first, second, folded);
}

#endif

int Find(int start, const QString& text, const QString& find, Qt::CaseSensitivity cs)
{
    const int from = start < 1 ? 0 : start - 1;
    if (from > text.size())
        return 0;
    const qsizetype at = IndexOf(text, find, from, cs);
    return at < 0 ? 0 : int(at) + 1;
}

} // namespace

qsizetype IndexOf(QStringView text, QStringView find, qsizetype from, Qt::CaseSensitivity cs)
{
    const qsizetype n = find.size();
    if (from < 0 || n == 0 || n > 64 || (cs == Qt::CaseInsensitive && !IsAscii(find)))
        return text.indexOf(find, from, cs);
    if (from + n > text.size())
        return -1;
    if (cs == Qt::CaseSensitive && n == 1)
        return text.indexOf(find.front(), from);
#ifdef __SSE2__
    return cs == Qt::CaseSensitive ? BlockSearch<ExactUnit>(text, find, from)
                                   : BlockSearch<FoldedUnit>(text, find, from);
#else
    const bool shortText = text.size() - from < 64;
    if (cs == Qt::CaseSensitive && shortText) {
        // Candidates from Qt's vectorised search for one character.
        const QStringView tail = find.mid(1);
        for (qsizetype at = text.indexOf(find.front(), from); at >= 0 && at + n <= text.size();
             at = text.indexOf(find.front(), at + 1)) {
            if (text.mid(at + 1, n - 1) == tail)
                return at;
        }
        return -1;
    }
    if (shortText || n == 1)
        return cs == Qt::CaseSensitive ? Scan<ExactUnit>(text, find, from) : Scan<FoldedUnit>(text, find, from);
    return cs == Qt::CaseSensitive ? Horspool<ExactUnit>(text, find, from) : Horspool<FoldedUnit>(text, find, from);
#endif
}

bool Equals(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a.utf16()[i];
        const char16_t y = b.utf16()[i];
        if (x == y)
            continue;
        // Beyond ASCII, folding depends on the neighbouring units (surrogate pairs): Qt decides.
        if (x >= 0x80 || y >= 0x80)
            return a.compare(b, Qt::CaseInsensitive) == 0;
        if (FoldedUnit::Fold(x) != FoldedUnit::Fold(y))
            return false;
    }
    return true;
}

int InStr(const QString& text, const QString& find) { return Find(1, text, find, Qt::CaseInsensitive); }
int InStr(int start, const QString& text, const QString& find) { return Find(start, text, find, Qt::CaseInsensitive); }
int InStrExact(const QString& text, const QString& find) { return Find(1, text, find, Qt::CaseSensitive); }
int InStrExact(int start, const QString& text, const QString& find)
{
    return Find(start, text, find, Qt::CaseSensitive);
}

int InStrRev(const QString& text, const QString& find)
{
    const qsizetype at = text.lastIndexOf(find, -1, Qt::CaseInsensitive);
    return at < 0 ? 0 : int(at) + 1;
}

int Compare(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive); }
// A null text starts and ends only with a null text, as in Qt.
bool StartsWith(QStringView text, QStringView prefix)
{
    if (text.isNull())
        return prefix.isNull();
    return text.size() >= prefix.size() && Equals(text.left(prefix.size()), prefix);
}

bool EndsWith(QStringView text, QStringView suffix)
{
    if (text.isNull())
        return suffix.isNull();
    return text.size() >= suffix.size() && Equals(text.right(suffix.size()), suffix);
}

bool Contains(QStringView text, QStringView find) { return IndexOf(text, find, 0, Qt::CaseInsensitive) >= 0; }
bool ContainsExact(QStringView text, QStringView find) { return IndexOf(text, find, 0, Qt::CaseSensitive) >= 0; }

QString ReplaceFirst(const QString& text, const QString& find, const QString& replacement)
{
    if (find.isEmpty())
        return text;
    const qsizetype at = IndexOf(text, find, 0, Qt::CaseInsensitive);
    if (at < 0)
        return text;
    QString result = text;
    result.replace(at, find.size(), replacement);
    return result;
}

QString ReplaceAll(const QString& text, const QString& find, const QString& replacement)
{
    if (find.isEmpty())
        return text;
    qsizetype at = IndexOf(text, find, 0, Qt::CaseInsensitive);
    if (at < 0)
        return text;
    QString result;
    result.reserve(text.size());
    qsizetype done = 0;
    while (at >= 0) {
        result.append(QStringView(text).mid(done, at - done)).append(replacement);
        done = at + find.size();
        at = IndexOf(text, find, done, Qt::CaseInsensitive);
    }
    return result.append(QStringView(text).mid(done));
}

QString Mid(const QString& text, int start)
{
    const int from = start < 1 ? 0 : start - 1;
    return text.mid(from);
}

QString Mid(const QString& text, int start, int length)
{
    if (length <= 0)
        return {};
    const int from = start < 1 ? 0 : start - 1;
    return text.mid(from, length);
}

QString Left(const QString& text, int count) { return count <= 0 ? QString() : text.left(count); }
QString Right(const QString& text, int count) { return count <= 0 ? QString() : text.right(count); }

int CountFields(const QString& text, const QString& separator)
{
    if (text.isEmpty())
        return 0;
    if (separator.isEmpty())
        return 1;
    return int(text.split(separator, Qt::KeepEmptyParts, Qt::CaseInsensitive).size());
}

QString NthField(const QString& text, const QString& separator, int field)
{
    if (field < 1 || separator.isEmpty())
        return field == 1 ? text : QString();
    const QStringList parts = text.split(separator, Qt::KeepEmptyParts, Qt::CaseInsensitive);
    return field <= parts.size() ? parts.at(field - 1) : QString();
}

} // namespace Text
