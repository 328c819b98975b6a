#pragma once

// The Microsoft locale table of HTML Help projects: locale name ("English (United States)") to
// locale code as hexadecimal digits without prefix ("409"). Read once from the bundle resource
// and handed to whoever needs it; names compare ignoring letter case and keep the table's order.

#include "foundation/OrderedDict.h"

#include <QString>

class MSLocaleTable {
public:
    // The bundle resource the table is read from.
    static constexpr char16_t kResourceName[] = u"MS Locale Codes.txt";

    MSLocaleTable() = default;

    // One entry per line (CR, LF or CR LF), fields separated by tabs, nothing trimmed. A line of
    // exactly three fields with a non-empty second field gives the key "first (second)"; any
    // other line of two or more fields gives the first field. The value is the last field. A
    // line without a tab is skipped; a later line with an equal key replaces the earlier code.
    static MSLocaleTable FromText(const QString& text);
    // The table of the resource in resourcesFolder; empty when the file is missing or unreadable.
    static MSLocaleTable Load(const QString& resourcesFolder);

    int Count() const { return pEntries.Count(); }
    bool IsEmpty() const { return pEntries.IsEmpty(); }
    // The locale name at a 0-based position in table order.
    const QString& Name(int index) const { return pEntries.Key(index); }
    bool HasName(const QString& name) const { return pEntries.HasKey(name); }
    // The code of the locale name, or fallback when the table lacks it.
    QString Code(const QString& name, const QString& fallback) const { return pEntries.Lookup(name, fallback); }

    // The code, a blank and the full name of the locale that language names, ignoring case: the
    // one of that name; else, of the names that begin with it, the language's main region
    // (French: French (France), whatever comes first in the table); else the first in table
    // order. Empty when no name begins with it. An empty language matches the first.
    QString FirstLocaleMatch(const QString& language) const;

    const OrderedDict<QString, QString>& Entries() const { return pEntries; }

private:
    OrderedDict<QString, QString> pEntries;
};
