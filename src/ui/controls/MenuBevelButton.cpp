/*
 * Keeps a popup menu, an item count and a table of tags by index side by side. The row methods
 * touch the menu alone, while the item methods build on them and also adjust the count. The tag
 * table comes into being at the first showing, just before Open is emitted.
 */
#include "ui/controls/MenuBevelButton.h"

#include <QMenu>

MenuBevelButton::MenuBevelButton(QWidget* parent)
    : QToolButton(parent)
    , pMenu(new QMenu(this))
{
    setMenu(pMenu);
    setPopupMode(QToolButton::InstantPopup);
    connect(pMenu, &QMenu::triggered, this,
        [this](QAction* action) { Q_EMIT Action(qint32(pMenu->actions().indexOf(action))); });
}

void MenuBevelButton::setVisible(bool visible)
{
    if (visible && !dataDict) {
        // The table must exist before Open goes out, since SetRowTag drops its value without one.
        // Its presence also keeps later showings from emitting Open again.
        dataDict.emplace();
        Q_EMIT Open();
    }
    QToolButton::setVisible(visible);
}

void MenuBevelButton::AddRow(const QString& text) { pMenu->addAction(text); }

bool MenuBevelButton::RemoveRow(qint32 index)
{
    const QList<QAction*> rows = pMenu->actions();
    if (index < 0 || index >= rows.size())
        return false;
    QAction* row = rows.at(index);
    pMenu->removeAction(row);
    // removeAction only takes the row off the menu; deleting it frees the action.
    delete row;
    return true;
}

void MenuBevelButton::DeleteAllRows() { pMenu->clear(); }

qint32 MenuBevelButton::RowCount() const { return qint32(pMenu->actions().size()); }

QString MenuBevelButton::RowText(qint32 index) const
{
    const QList<QAction*> rows = pMenu->actions();
    return index >= 0 && index < rows.size() ? rows.at(index)->text() : QString();
}

void MenuBevelButton::AddItem(const QString& text)
{
    AddRow(text);
    ++pCount;
}

void MenuBevelButton::ClearAll()
{
    DeleteAllRows();
    pCount = 0;
}

bool MenuBevelButton::RemoveItem(qint32 index)
{
    if (!RemoveRow(index))
        return false;
    --pCount;
    if (dataDict)
        dataDict = ShiftedTags(*dataDict, index);
    return true;
}

// With tags at 0, 1 and 3, removing index 1 keeps 0, drops 1 and moves 3 to 2. Building a new
// table avoids overwriting entries still to be moved.
QHash<qint32, QVariant> MenuBevelButton::ShiftedTags(const QHash<qint32, QVariant>& tags, qint32 index)
{
    QHash<qint32, QVariant> shifted;
    for (auto it = tags.cbegin(); it != tags.cend(); ++it) {
        if (it.key() < index)
            shifted.insert(it.key(), it.value());
        else if (it.key() > index)
            shifted.insert(it.key() - 1, it.value());
    }
    return shifted;
}

QVariant MenuBevelButton::RowTag(qint32 index) const { return dataDict ? dataDict->value(index) : QVariant(); }

void MenuBevelButton::SetRowTag(qint32 index, const QVariant& value)
{
    if (dataDict)
        dataDict->insert(index, value);
}
