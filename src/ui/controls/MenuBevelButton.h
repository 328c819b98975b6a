#pragma once

// A button with a popup menu that counts the items given to it and keeps one value, a row tag,
// per item. The tags are kept from the moment the button opens; they move with their items only
// through RemoveItem.

#include <QHash>
#include <QToolButton>
#include <QVariant>

#include <optional>

class QMenu;

class MenuBevelButton : public QToolButton {
    Q_OBJECT
public:
    explicit MenuBevelButton(QWidget* parent = nullptr);

    // The rows of the menu itself, which the count does not follow.
    void AddRow(const QString& text);
    // False when the menu has no such row.
    bool RemoveRow(qint32 index);
    void DeleteAllRows();
    qint32 RowCount() const;
    QString RowText(qint32 index) const;

    void AddItem(const QString& text);
    // Removes every row; the tags stay.
    void ClearAll();
    qint32 ListCount() const { return pCount; }
    // False, and nothing changes, when the menu has no such row.
    bool RemoveItem(qint32 index);
    // The tag stored under the index; invalid when there is none or the button has not opened.
    QVariant RowTag(qint32 index) const;
    // Lost before the button has opened.
    void SetRowTag(qint32 index, const QVariant& value);

    // The row tags by item index; none until the button has opened.
    std::optional<QHash<qint32, QVariant>> dataDict;

    // Moves the tags after the removal of the item at index: later ones down by one.
    static QHash<qint32, QVariant> ShiftedTags(const QHash<qint32, QVariant>& tags, qint32 index);

Q_SIGNALS:
    // Once, when the button opens: the place to add items and set tags.
    void Open();
    // The user chose the row.
    void Action(qint32 menuValue);

protected:
    void setVisible(bool visible) override;

private:
    QMenu* pMenu = nullptr;
    qint32 pCount = 0;
};
