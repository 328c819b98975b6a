#include "translation/DictionaryPasses.h"

#include "platform/HtmlEntities.h"

#include <QRegularExpression>

#include <algorithm>
#include <deque>
#include <optional>

namespace {

// The white space that Tidy's wrapping puts in and takes out; one byte each, so never a byte of a
// UTF-8 sequence.
bool IsSpace(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\n' || u == u'\r' || u == u'\f' || u == u'\v';
}

// The text holds the file's bytes, one character a byte, so only ASCII letters and digits are
// known to be parts of words.
bool IsWordCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || u == u'_';
}

// Where a run of text outside tags ends: its "<", or the end of the text.
qsizetype RunEnd(const QString& text, qsizetype at)
{
    const qsizetype lt = text.indexOf(u'<', at);
    return lt < 0 ? text.size() : lt;
}

// Where the character reference at text[at] ("&" up to its ";") ends, and what it decodes to;
// an empty text when there is none there.
std::pair<qsizetype, QString> ReferenceAt(const QString& text, qsizetype at)
{
    // The longest name HTML gives a reference, with its "&" and ";".
    constexpr qsizetype kLongest = 34;
    if (text.at(at) != u'&')
        return { at, QString() };
    const qsizetype limit = std::min(text.size(), at + kLongest);
    for (qsizetype i = at + 1; i < limit; ++i) {
        const QChar c = text.at(i);
        if (c == u';') {
            const QString reference = text.mid(at, i + 1 - at);
            const QString decoded = HtmlEntities::DecodingFromHTML(reference);
            return { i + 1, decoded != reference ? decoded : QString() };
        }
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && !(i == at + 1 && c == u'#'))
            break;
    }
    return { at, QString() };
}

// A run of text in which each run of white space is one blank, and, given an encoder, each
// character reference the character it stands for in the file's encoding; each character keeps
// what it stands for, so that what no entry replaced comes out as it went in.
class SpacedRun {
public:
    SpacedRun(const QString& raw, const DictionaryPasses::Encoder& encode)
    {
        text.reserve(raw.size());
        pRaw.reserve(std::size_t(raw.size()));
        for (qsizetype i = 0; i < raw.size();) {
            const auto [end, decoded] = encode && raw.at(i) == u'&' ? ReferenceAt(raw, i) : std::pair(i, QString());
            if (decoded.isEmpty()) {
                Append(raw.at(i), std::nullopt);
                ++i;
                continue;
            }
            // The reference stands on its first character; the others stand for nothing.
            const QString bytes = encode(decoded);
            for (qsizetype b = 0; b < bytes.size(); ++b)
                Append(bytes.at(b), b == 0 ? std::optional(raw.mid(i, end - i)) : std::optional(QString()));
            i = end;
        }
    }

    // Appends a character that stands for itself, or, given raw, for that text; a blank
    // after a blank joins it.
    void Append(QChar c, const std::optional<QString>& raw)
    {
        if (!IsSpace(c)) {
            text += c;
            pRaw.emplace_back(raw);
            return;
        }
        const QString stands = raw ? *raw : QString(c);
        if (!text.isEmpty() && text.back() == u' ') {
            pRaw.back() = pRaw.back().value_or(QStringLiteral(" ")) + stands;
            return;
        }
        text += u' ';
        pRaw.emplace_back(stands);
    }

    // Every occurrence of key that is no part of a longer word replaced by value, from the left;
    // the spans of the inserted values go to spans. The number of replacements.
    qsizetype ReplaceAll(const QString& key, const QString& value, std::vector<std::pair<qsizetype, qsizetype>>& spans)
    {
        spans.clear();
        qsizetype at = NextAlone(key, 0);
        if (at < 0)
            return 0;
        SpacedRun out;
        out.text.reserve(text.size());
        qsizetype copied = 0;
        for (; at >= 0; at = NextAlone(key, copied)) {
            out.CopyFrom(*this, copied, at);
            // A blank at the value's start may join the blank before it.
            const bool joins = !value.isEmpty() && IsSpace(value.front()) && out.EndsInBlank();
            const qsizetype start = joins ? out.text.size() - 1 : out.text.size();
            for (const QChar c : value)
                out.Append(c, std::nullopt);
            spans.emplace_back(start, out.text.size());
            copied = at + key.size();
        }
        out.CopyFrom(*this, copied, text.size());
        *this = std::move(out);
        return qsizetype(spans.size());
    }

    QString Raw() const
    {
        QString out;
        out.reserve(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            const std::optional<QString>& raw = pRaw[std::size_t(i)];
            out += raw ? *raw : QString(text.at(i));
        }
        return out;
    }

    QString text;

private:
    SpacedRun() = default;
    // The first occurrence of key at or after from that does not begin or end inside a word:
    // "Up" translated leaves "Update" as it is.
    qsizetype NextAlone(const QString& key, qsizetype from) const
    {
        for (qsizetype at = text.indexOf(key, from); at >= 0; at = text.indexOf(key, at + 1)) {
            const qsizetype end = at + key.size();
            const bool joinsBefore = at > 0 && IsWordCharacter(text.at(at)) && IsWordCharacter(text.at(at - 1));
            const bool joinsAfter
                = end < text.size() && IsWordCharacter(text.at(end - 1)) && IsWordCharacter(text.at(end));
            if (!joinsBefore && !joinsAfter)
                return at;
        }
        return -1;
    }
    bool EndsInBlank() const { return !text.isEmpty() && text.back() == u' '; }
    void CopyFrom(const SpacedRun& from, qsizetype begin, qsizetype end)
    {
        for (qsizetype i = begin; i < end; ++i)
            Append(from.text.at(i), from.pRaw[std::size_t(i)]);
    }

    // What each character of text stands for; none: itself.
    std::vector<std::optional<QString>> pRaw;
};

// A text whose white space is matched loosely: its runs of white space as one blank each.
QString Collapsed(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (!IsSpace(c))
            out += c;
        else if (out.isEmpty() || out.back() != u' ')
            out += u' ';
    }
    return out;
}

// A collapsed text without the blank at either end.
QString Bare(const QString& collapsed)
{
    const qsizetype lead = collapsed.startsWith(u' ') ? 1 : 0;
    const qsizetype trail = collapsed.size() > lead && collapsed.endsWith(u' ') ? 1 : 0;
    return collapsed.mid(lead, collapsed.size() - lead - trail);
}

// A value between tags: its white space at either end, kept, around the part that is matched.
struct Edges {
    qsizetype lead = 0;
    qsizetype trail = 0;
};

Edges EdgesOf(const QString& value)
{
    Edges edges;
    while (edges.lead < value.size() && IsSpace(value.at(edges.lead)))
        ++edges.lead;
    while (edges.trail < value.size() - edges.lead && IsSpace(value.at(value.size() - 1 - edges.trail)))
        ++edges.trail;
    return edges;
}

} // namespace

DictionaryPasses::DictionaryPasses(std::vector<Entry> entries, Encoder encode)
    : pEntries(std::move(entries))
    , pEncode(std::move(encode))
{
    // A trie of the originals with Aho-Corasick links, to find every original in one read.
    pNodes.emplace_back();
    pMatched.reserve(pEntries.size());
    for (std::size_t i = 0; i < pEntries.size(); ++i) {
        pMatched.push_back(Collapsed(pEntries[i].first));
        const QString& original = pMatched.back();
        // White space alone would match between any two words.
        const QString bare = Bare(original);
        if (bare.isEmpty())
            continue;
        pByOriginal[bare].push_back(std::int32_t(i));
        pLongest = std::max(pLongest, original.size());
        std::int32_t node = 0;
        for (const QChar c : original) {
            std::int32_t child = Child(node, c.unicode());
            if (child < 0) {
                child = std::int32_t(pNodes.size());
                auto& next = pNodes[std::size_t(node)].next;
                next.insert(std::lower_bound(next.begin(), next.end(), std::make_pair(c.unicode(), std::int32_t(-1))),
                    { c.unicode(), child });
                pNodes.emplace_back();
            }
            node = child;
        }
        pNodes[std::size_t(node)].entries.push_back(std::int32_t(i));
    }
    std::deque<std::int32_t> queue;
    for (const auto& [c, child] : pNodes[0].next)
        queue.push_back(child);
    while (!queue.empty()) {
        const std::int32_t node = queue.front();
        queue.pop_front();
        for (const auto& [c, child] : pNodes[std::size_t(node)].next) {
            std::int32_t fail = pNodes[std::size_t(node)].fail;
            while (fail != 0 && Child(fail, c) < 0)
                fail = pNodes[std::size_t(fail)].fail;
            const std::int32_t target = Child(fail, c);
            pNodes[std::size_t(child)].fail = target >= 0 && target != child ? target : 0;
            const Node& f = pNodes[std::size_t(pNodes[std::size_t(child)].fail)];
            pNodes[std::size_t(child)].output = f.entries.empty() ? f.output : pNodes[std::size_t(child)].fail;
            queue.push_back(child);
        }
    }
}

std::pair<qsizetype, qsizetype> DictionaryPasses::FindLoosely(
    const QString& text, const QString& original, qsizetype from)
{
    const QString bare = Bare(Collapsed(original));
    if (bare.isEmpty())
        return { -1, 0 };
    QString pattern;
    for (const QString& word : bare.split(u' '))
        pattern += (pattern.isEmpty() ? QString() : QStringLiteral("[ \\t\\n\\r\\f\\v]+"))
            + QRegularExpression::escape(word);
    const QRegularExpression loose(pattern, QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = loose.match(text, from);
    return m.hasMatch() ? std::pair(m.capturedStart(), m.capturedLength()) : std::pair(qsizetype(-1), qsizetype(0));
}

std::int32_t DictionaryPasses::Child(std::int32_t node, char16_t c) const
{
    const auto& next = pNodes[std::size_t(node)].next;
    const auto it = std::lower_bound(next.begin(), next.end(), std::make_pair(c, std::int32_t(-1)));
    return it != next.end() && it->first == c ? it->second : -1;
}

void DictionaryPasses::Find(
    const QString& text, qsizetype from, qsizetype to, std::int32_t after, std::set<std::int32_t>& found) const
{
    std::int32_t node = 0;
    for (qsizetype i = from; i < to; ++i) {
        const char16_t c = text.at(i).unicode();
        std::int32_t child = Child(node, c);
        while (child < 0 && node != 0) {
            node = pNodes[std::size_t(node)].fail;
            child = Child(node, c);
        }
        node = child < 0 ? 0 : child;
        for (std::int32_t hit = pNodes[std::size_t(node)].entries.empty() ? pNodes[std::size_t(node)].output : node;
             hit >= 0; hit = pNodes[std::size_t(hit)].output) {
            for (const std::int32_t entry : pNodes[std::size_t(hit)].entries) {
                if (entry > after)
                    found.insert(entry);
            }
        }
    }
}

QString DictionaryPasses::Decoded(const QString& text) const
{
    if (!pEncode || !text.contains(u'&'))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const auto [end, decoded] = ReferenceAt(text, i);
        if (decoded.isEmpty()) {
            out += text.at(i++);
            continue;
        }
        out += pEncode(decoded);
        i = end;
    }
    return out;
}

QString DictionaryPasses::ApplyToRun(const QString& raw) const
{
    SpacedRun spaced(raw, pEncode);
    const QString& run = spaced.text;
    std::set<std::int32_t> found;
    Find(run, 0, run.size(), -1, found);
    if (found.empty())
        return raw;
    std::vector<std::pair<qsizetype, qsizetype>> spans;
    while (!found.empty()) {
        const std::int32_t entry = *found.begin();
        found.erase(found.begin());
        if (spaced.ReplaceAll(pMatched[std::size_t(entry)], pEntries[std::size_t(entry)].second, spans) == 0)
            continue;
        // A later original can only have appeared where a translation went in: the text around
        // each one is read again, reaching as far as the longest original.
        qsizetype from = -1;
        qsizetype to = -1;
        for (const auto& [start, end] : spans) {
            const qsizetype windowFrom = std::max<qsizetype>(0, start - pLongest + 1);
            const qsizetype windowTo = std::min(run.size(), end + pLongest - 1);
            if (from >= 0 && windowFrom > to) {
                Find(run, from, to, entry, found);
                from = -1;
            }
            if (from < 0)
                from = windowFrom;
            to = std::max(to, windowTo);
        }
        if (from >= 0)
            Find(run, from, to, entry, found);
    }
    return spaced.Raw();
}

QString DictionaryPasses::Chain(const QString& value, std::size_t first, std::size_t last) const
{
    QString result = value;
    std::int64_t after = std::int64_t(first) - 1;
    for (;;) {
        const Edges edges = EdgesOf(result);
        const qsizetype core = result.size() - edges.lead - edges.trail;
        const auto it = pByOriginal.constFind(Collapsed(Decoded(result.mid(edges.lead, core))));
        if (it == pByOriginal.cend())
            return result;
        const auto next = std::upper_bound(it->begin(), it->end(), after);
        if (next == it->end() || std::size_t(*next) >= last)
            return result;
        after = *next;
        result.replace(edges.lead, core, pEntries[std::size_t(*next)].second);
    }
}

QString DictionaryPasses::ApplyToValues(const QString& text, const std::vector<std::pair<qsizetype, qsizetype>>& spans,
    std::size_t first, std::size_t last) const
{
    QString out;
    out.reserve(text.size());
    qsizetype copied = 0;
    for (const auto& [start, end] : spans) {
        out += QStringView(text).mid(copied, start - copied);
        out += Chain(text.mid(start, end - start), first, last);
        copied = end;
    }
    out += QStringView(text).mid(copied);
    return out;
}

QString DictionaryPasses::OutsideTags(const QString& text) const
{
    if (pByOriginal.isEmpty())
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype runEnd = RunEnd(text, at);
        out += ApplyToRun(text.mid(at, runEnd - at));
        if (runEnd == text.size())
            break;
        const qsizetype gt = text.indexOf(u'>', runEnd);
        const qsizetype tagEnd = gt < 0 ? text.size() : gt + 1;
        out += QStringView(text).mid(runEnd, tagEnd - runEnd);
        at = tagEnd;
    }
    return out;
}

QString DictionaryPasses::BetweenTags(const QString& text) const
{
    // An original that holds "<" or ">" may reach over tags, and an empty one matches "><": such
    // entries are replaced as they are, in their turn; the entries between them together. Read
    // with its references decoded, a text between tags may hold both.
    const auto alone = [this](const QString& original) {
        return !original.isEmpty() && (pEncode || (!original.contains(u'<') && !original.contains(u'>')));
    };
    QString result = text;
    std::size_t i = 0;
    while (i < pEntries.size()) {
        const auto& [original, translation] = pEntries[i];
        if (!alone(original)) {
            result.replace(u'>' + original + u'<', u'>' + translation + u'<');
            ++i;
            continue;
        }
        std::size_t last = i + 1;
        while (last < pEntries.size() && alone(pEntries[last].first))
            ++last;
        // Each text between a ">" and the next "<" with neither in it.
        std::vector<std::pair<qsizetype, qsizetype>> spans;
        qsizetype open = -1;
        for (qsizetype at = 0; at < result.size(); ++at) {
            const QChar c = result.at(at);
            if (c == u'>') {
                open = at + 1;
            } else if (c == u'<') {
                if (open >= 0)
                    spans.emplace_back(open, at);
                open = -1;
            }
        }
        result = ApplyToValues(result, spans, i, last);
        i = last;
    }
    return result;
}

QString DictionaryPasses::HHCNames(const QString& text) const
{
    static const QRegularExpression param(QStringLiteral(R"re(<param\s+name\s*=\s*"Name"\s+value\s*=\s*"([^"]*)")re"),
        QRegularExpression::CaseInsensitiveOption);
    if (pByOriginal.isEmpty())
        return text;
    std::vector<std::pair<qsizetype, qsizetype>> spans;
    for (auto it = param.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        spans.emplace_back(m.capturedStart(1), m.capturedEnd(1));
    }
    return ApplyToValues(text, spans, 0, pEntries.size());
}
