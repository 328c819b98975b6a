#pragma once

// Carries out what a typed key does in the fields of the glossary, placeholder and snippet
// editors (LibraryEntryRules::FilterKey): a refused key beeps, Enter presses OK while it is
// enabled. True when the key is used up.

#include <QString>

class OKCancelCC;
class UserPrompts;

namespace LibraryEntryKeys {

bool HandleKey(const QString& key, bool refuseBlank, UserPrompts& prompts, const OKCancelCC& buttons);

} // namespace LibraryEntryKeys
