#include "translation/DictionaryPasses.h"

#include <QRegularExpression>

#include <algorithm>
#include <deque>

namespace {

// Where a run of text outside tags ends: its "<", or the end of the text.
qsizetype RunEnd(const QString& text, qsizetype at)
{
    const qsizetype lt = text.indexOf(u'<', at);
    return lt < 0 ? text.size() : lt;
}

// Every occurrence of key replaced by value, from the left; the spans of the inserted values in
// the result go to spans. The number of replacements.
qsizetype ReplaceAll(
    QString& text, const QString& key, const QString& value, std::vector<std::pair<qsizetype, qsizetype>>& spans)
{
    spans.clear();
    qsizetype at = text.indexOf(key);
    if (at < 0)
        return 0;
    QString out;
    out.reserve(text.size());
    qsizetype copied = 0;
    for (; at >= 0; at = text.indexOf(key, copied)) {
        out += QStringView(text).mid(copied, at - copied);
        spans.emplace_back(out.size(), out.size() + value.size());
        out += value;
        copied = at + key.size();
    }
    out += QStringView(text).mid(copied);
    text = std::move(out);
    return qsizetype(spans.size());
}

} // namespace

DictionaryPasses::DictionaryPasses(std::vector<Entry> entries)
    : pEntries(std::move(entries))
{
    // A trie of the originals with Aho-Corasick links, to find every original in one read.
    pNodes.emplace_back();
    for (std::size_t i = 0; i < pEntries.size(); ++i) {
        const QString& original = pEntries[i].first;
        if (original.isEmpty())
            continue;
        pByOriginal[original].push_back(std::int32_t(i));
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

QString DictionaryPasses::ApplyToRun(QString run) const
{
    std::set<std::int32_t> found;
    Find(run, 0, run.size(), -1, found);
    std::vector<std::pair<qsizetype, qsizetype>> spans;
    while (!found.empty()) {
        const std::int32_t entry = *found.begin();
        found.erase(found.begin());
        const auto& [original, translation] = pEntries[std::size_t(entry)];
        if (ReplaceAll(run, original, translation, spans) == 0)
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
    return run;
}

QString DictionaryPasses::Chain(const QString& value, std::size_t first, std::size_t last) const
{
    QString result = value;
    std::int64_t after = std::int64_t(first) - 1;
    for (;;) {
        const auto it = pByOriginal.constFind(result);
        if (it == pByOriginal.cend())
            return result;
        const auto next = std::upper_bound(it->begin(), it->end(), after);
        if (next == it->end() || std::size_t(*next) >= last)
            return result;
        after = *next;
        result = pEntries[std::size_t(*next)].second;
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
    // entries are replaced as they are, in their turn; the entries between them together.
    const auto alone = [](const QString& original) {
        return !original.isEmpty() && !original.contains(u'<') && !original.contains(u'>');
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
