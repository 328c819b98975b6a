#include "ui/fields/PlaceholderAwareGlossaryEditField.h"

#include "model/PageMarkup.h"
#include "ui/AppHost.h"
#include "ui/controls/ConItem.h"
#include "ui/controls/HCMenu.h"
#include "ui/fields/KeyCodes.h"
#include "ui/fields/PlaceholderTags.h"
#include "ui/fields/SystemBeep.h"

#include <QScopedValueRollback>

#include <algorithm>

PlaceholderAwareGlossaryEditField::PlaceholderAwareGlossaryEditField(QWidget* parent)
    : GlossaryEditfield(parent)
{
    // A caret move without a selection changes only the cursor position.
    connect(this, &QLineEdit::selectionChanged, this, [this] { HandleSelChange(); });
    connect(this, &QLineEdit::cursorPositionChanged, this, [this] { HandleSelChange(); });
}

bool PlaceholderAwareGlossaryEditField::SelectPlaceholderTag()
{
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
    if (AskHostKeyDown(key))
        return true;
    if (!inPlaceholder)
        return false;
    const PlaceholderTags::KeyOutcome outcome = PlaceholderTags::KeyOnSelectedTag(
        SelStart(), int(selectedText().size()), KeyCodes::Code(key), CommandKeyDown());
    const QScopedValueRollback guard(ignore, true);
    if (outcome.beep)
        SystemBeep::Sound();
    if (outcome.remove) {
        QString remaining = text();
        remaining.remove(outcome.remove->start, outcome.remove->Length());
        setText(remaining);
    }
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
    std::shared_ptr<const LibraryStore> library;
    const LibraryStore::EntryDict* placeholders = pPlaceholders;
    if (placeholders == nullptr && App() != nullptr) {
        library = App()->Library();
        placeholders = library != nullptr ? &library->PlaceholderDict : nullptr;
    }
    const std::optional<QStringList> items = PlaceholderTags::MenuItems(placeholders, inPlaceholder);
    if (!items)
        return;
    const std::optional<int> chosen = RunMenu(*items, globalPos);
    if (!chosen || *chosen < 0 || *chosen >= items->size())
        return;
    if (inPlaceholder && *chosen == 0) {
        insert(QString());
        return;
    }
    const QString name = items->at(*chosen);
    if (placeholders != nullptr && placeholders->HasKey(name))
        insert(PageMarkup::PlaceholderTag(name));
}

std::optional<int> PlaceholderAwareGlossaryEditField::RunMenu(const QStringList& items, const QPoint& globalPos)
{
    auto submenu = std::make_shared<HCMenu>();
    // The small size of the items, never larger than the desktop's own menus.
    submenu->FontSize = std::min(submenu->FontSize, 11);
    for (const QString& text : items) {
        auto item = std::make_shared<ConItem>(text);
        item->Font = QStringLiteral("SmallSystem");
        if (text != u"-")
            item->UserData = QStringLiteral("Placeholder");
        submenu->Items.push_back(item);
    }
    HCMenu menu;
    auto top = std::make_shared<ConItem>(QStringLiteral("Placeholders"));
    top->Hierarchical = true;
    top->HierMenu = submenu;
    menu.Items.push_back(top);
    const HCMenu* chosen = menu.Open(globalPos.x(), globalPos.y(), window());
    if (chosen != submenu.get())
        return std::nullopt;
    return chosen->SelectedItem;
}
