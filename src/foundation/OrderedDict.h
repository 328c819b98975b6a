#pragma once

// The dictionary of the whole system: keys keep their insertion order, and text keys compare
// ignoring letter case while keeping the spelling they were first stored with. Dictionaries that
// mirror database rows compare exactly: give them ExactKeys.

#include <QHash>
#include <QList>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

template <typename K> struct CaseInsensitiveKeys {
    static const K& Fold(const K& key) { return key; }
};

template <> struct CaseInsensitiveKeys<QString> {
    static QString Fold(const QString& key) { return key.toCaseFolded(); }
};

template <typename K> struct ExactKeys {
    static const K& Fold(const K& key) { return key; }
};

template <typename K, typename V, typename KeyRule = CaseInsensitiveKeys<K>> class OrderedDict {
public:
    int Count() const { return int(pEntries.size()); }
    bool IsEmpty() const { return pEntries.empty(); }

    bool HasKey(const K& key) const { return pIndex.contains(KeyRule::Fold(key)); }

    // The value under the key; a default-constructed value when the key is absent.
    V Value(const K& key) const
    {
        const auto at = pIndex.constFind(KeyRule::Fold(key));
        return at == pIndex.constEnd() ? V() : pEntries[std::size_t(*at)].second;
    }

    V Lookup(const K& key, const V& fallback) const
    {
        const auto at = pIndex.constFind(KeyRule::Fold(key));
        return at == pIndex.constEnd() ? fallback : pEntries[std::size_t(*at)].second;
    }

    // A pointer to the stored value, null when the key is absent.
    V* Find(const K& key)
    {
        const auto at = pIndex.constFind(KeyRule::Fold(key));
        return at == pIndex.constEnd() ? nullptr : &pEntries[std::size_t(*at)].second;
    }
    const V* Find(const K& key) const
    {
        const auto at = pIndex.constFind(KeyRule::Fold(key));
        return at == pIndex.constEnd() ? nullptr : &pEntries[std::size_t(*at)].second;
    }

    // Stores the value; an existing key keeps its place and its first spelling.
    void SetValue(const K& key, const V& value)
    {
        const auto folded = KeyRule::Fold(key);
        const auto at = pIndex.constFind(folded);
        if (at != pIndex.constEnd()) {
            pEntries[std::size_t(*at)].second = value;
            return;
        }
        pIndex.insert(folded, int(pEntries.size()));
        pEntries.emplace_back(key, value);
    }

    // Replaces the value at a 0-based position in insertion order; the key stays as it is.
    void SetValueAt(int index, const V& value) { pEntries.at(std::size_t(index)).second = value; }

    bool Remove(const K& key)
    {
        const auto at = pIndex.constFind(KeyRule::Fold(key));
        if (at == pIndex.constEnd())
            return false;
        const int removed = *at;
        pIndex.erase(at);
        pEntries.erase(pEntries.begin() + removed);
        for (auto it = pIndex.begin(); it != pIndex.end(); ++it) {
            if (*it > removed)
                --*it;
        }
        return true;
    }

    void Clear()
    {
        pEntries.clear();
        pIndex.clear();
    }

    // The key and value at a 0-based position in insertion order.
    const K& Key(int index) const { return pEntries.at(std::size_t(index)).first; }
    const V& ValueAt(int index) const { return pEntries.at(std::size_t(index)).second; }

    QList<K> Keys() const
    {
        QList<K> keys;
        keys.reserve(qsizetype(pEntries.size()));
        for (const auto& entry : pEntries)
            keys.append(entry.first);
        return keys;
    }

    QList<V> Values() const
    {
        QList<V> values;
        values.reserve(qsizetype(pEntries.size()));
        for (const auto& entry : pEntries)
            values.append(entry.second);
        return values;
    }

    auto begin() const { return pEntries.cbegin(); }
    auto end() const { return pEntries.cend(); }

private:
    using Folded = std::decay_t<decltype(KeyRule::Fold(std::declval<const K&>()))>;
    std::vector<std::pair<K, V>> pEntries;
    QHash<Folded, int> pIndex;
};
