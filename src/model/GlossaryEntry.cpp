/*
 * Sizes the list to two elements, then fills key and text.
 */
#include "model/GlossaryEntry.h"

GlossaryEntry::GlossaryEntry()
    : clsStringArray(2)
{
}

GlossaryEntry::GlossaryEntry(const QString& key, const QString& text)
    : clsStringArray(2)
{
    Set(1, key);
    Set(2, text);
}
