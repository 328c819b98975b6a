/*
 * Turns the verdict of FilterKey into a beep, a click on OK or nothing, and tells the caller
 * whether to drop the key.
 */
#include "windows/library/LibraryEntryKeys.h"

#include "foundation/UserPrompts.h"
#include "ui/dialogs/OKCancelCC.h"
#include "windows/library/LibraryEntryRules.h"

#include <QPushButton>

namespace LibraryEntryKeys {

bool HandleKey(const QString& key, bool refuseBlank, UserPrompts& prompts, const OKCancelCC& buttons)
{
    switch (LibraryEntryRules::FilterKey(key, refuseBlank)) {
    case LibraryEntryRules::KeyAction::Refuse:
        prompts.Beep();
        return true;
    case LibraryEntryRules::KeyAction::PressOK:
        if (buttons.OKBtn()->isEnabled())
            buttons.OKBtn()->click();
        // Used up even while OK is disabled, so the key does not end up in the field.
        return true;
    case LibraryEntryRules::KeyAction::Pass:
        break;
    }
    return false;
}

} // namespace LibraryEntryKeys
