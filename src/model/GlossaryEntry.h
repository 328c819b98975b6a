#pragma once

// One text item of the glossary, placeholder or HTML snippet library: element 1 of the list is
// the key (abbreviation, placeholder name or snippet name), element 2 the full text. The list
// always has exactly these elements; the entry never appends to it or removes from it.

#include "foundation/clsStringArray.h"
#include "model/DictionaryItemInterface.h"

#include <QString>

#include <memory>

class StyleDef;

class GlossaryEntry : public clsStringArray, public DictionaryItemInterface {
public:
    GlossaryEntry();
    // Neither text is trimmed or checked; an empty key or text is accepted.
    GlossaryEntry(const QString& key, const QString& text);

    QString abbrev() const { return Get(1); }
    QString KeyName() const override { return Get(1); }
    QString FullText() const { return Get(2); }
    void SetFullText(const QString& text) { Set(2, text); }

    // The formatting applied where the entry is used; null means none. The entry only holds it:
    // whoever built the style may share and change it.
    std::shared_ptr<StyleDef> Style;
};
