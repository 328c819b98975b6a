/*
 * Selection and caret signals run the tag check, which selects a whole tag around the caret and
 * notes that in inPlaceholder; the key handling reads the flag to treat the tag as one piece.
 * While the field moves the selection itself, ignore keeps the check off. A key that sets the
 * caret therefore asks through pRecheck for a check in AfterKey, which has to run once the key is
 * dealt with.
 */
#include "ui/fields/PlaceholderAwareGlossaryEditField.h"

#include "ui/fields/KeyCodes.h"
#include "ui/fields/PlaceholderTags.h"
#include "ui/fields/PlaceholdersMenu.h"
#include "ui/fields/SystemBeep.h"

#include <QScopedValueRollback>

PlaceholderAwareGlossaryEditField::PlaceholderAwareGlossaryEditField(QWidget* parent)
    : GlossaryEditfield(parent)
{
    // A caret move without a selection changes only the cursor position.
    connect(this, &QLineEdit::selectionChanged, this, [this] { HandleSelChange(); });
    connect(this, &QLineEdit::cursorPositionChanged, this, [this] { HandleSelChange(); });
}

bool PlaceholderAwareGlossaryEditField::SelectPlaceholderTag()
{
    // With the check off, inPlaceholder keeps its last value until the next real check.
    if (ignore)
        return true;
    inPlaceholder = false;
    const std::optional<PlaceholderTags::Span> tag = PlaceholderTags::TagAtCaret(text(), SelStart());
    if (!tag)
        return false;
    inPlaceholder = true;
    // The selection signals come at once; the check must not see its own selection.
    const QScopedValueRollback guard(ignore, true);
    setSelection(tag->start, tag->Length());
    return true;
}

bool PlaceholderAwareGlossaryEditField::ExpansionKeydown(const QString& key)
{
    // The holder comes first even on a selected tag; a key it takes never reaches the tag.
    if (AskHostKeyDown(key))
        return true;
    if (!inPlaceholder)
        return false;
    const PlaceholderTags::KeyOutcome outcome = PlaceholderTags::KeyOnSelectedTag(
        SelStart(), int(selectedText().size()), KeyCodes::Code(key), CommandKeyDown());
    // Held to the end of the method, because setText and setCursorPosition both send signals that
    // would start the check halfway through the change.
    const QScopedValueRollback guard(ignore, true);
    if (outcome.beep)
        SystemBeep::Sound();
    if (outcome.remove) {
        QString remaining = text();
        remaining.remove(outcome.remove->start, outcome.remove->Length());
        setText(remaining);
    }
    // The caret comes after the removal, since setText moves the cursor to the end of the text.
    if (outcome.caret) {
        setCursorPosition(*outcome.caret);
        pRecheck = true;
    }
    return outcome.consumed;
}

void PlaceholderAwareGlossaryEditField::AfterKey()
{
    // The caret moved while the check was off: it must tell the new place before the next key.
    if (std::exchange(pRecheck, false))
        SelectPlaceholderTag();
}

bool PlaceholderAwareGlossaryEditField::MouseDown(const QPoint& /*local*/, const QPoint& global, bool contextual)
{
    if (!contextual)
        return false;
    ShowPlaceholdersMenu(global);
    return true;
}

bool PlaceholderAwareGlossaryEditField::MenuKey(const QPoint& global)
{
    ShowPlaceholdersMenu(global);
    return true;
}

void PlaceholderAwareGlossaryEditField::ShowPlaceholdersMenu(const QPoint& globalPos)
{
    // insert() replaces the selection, so a new tag takes the place of a selected one, and the
    // empty string that stands for removal deletes it.
    if (const std::optional<QString> chosen
        = PlaceholdersMenu::Choose(pPlaceholders, inPlaceholder, globalPos, window()))
        insert(*chosen);
}
