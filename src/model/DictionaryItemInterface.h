#pragma once

#include <QString>

// What every library item has in common: the key it is stored under in its library dictionary
// and written with to its library file. The palette, the item editors and the library file
// writer handle all kinds of item through it.
class DictionaryItemInterface {
public:
    virtual ~DictionaryItemInterface() = default;
    virtual QString KeyName() const = 0;
};
