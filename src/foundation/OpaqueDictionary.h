#pragma once

// A dictionary whose Get never fails: a missing key gives an empty value. Values are usually
// shared pointers, so Get hands back the stored object itself.

#include "foundation/OrderedDict.h"

#include <QString>

template <typename V, typename K = QString> class OpaqueDictionary : public OrderedDict<K, V> {
public:
    V Get(const K& key) const { return this->Value(key); }
    void Set(const K& key, const V& value) { this->SetValue(key, value); }
    bool ValidKey(const K& key) const { return this->HasKey(key); }
};
