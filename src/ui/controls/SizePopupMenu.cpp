/*
 * Fills a combo box with point sizes and selects one, by number (init, ShowStoredSize) or by exact
 * text (SetSize). The public flag ignore is true while init or ShowStoredSize changes rows and
 * selection, so a handler can tell these from a pick; SetSize leaves the flag alone.
 */
#include "ui/controls/SizePopupMenu.h"

#include "foundation/Utilities.h"

SizePopupMenu::SizePopupMenu(QWidget* parent)
    : QComboBox(parent)
{
    setAccessibleName(QStringLiteral("Size"));
}

SizePopupMenu::Fill SizePopupMenu::Rows(qint32 size, const QString& list)
{
    Fill fill;
    fill.defaultSize = size == 0 ? kDefaultSize : size;
    fill.rows = (list.isEmpty() ? kDefaultList : list).split(u',');
    for (int row = 0; row < fill.rows.size(); ++row) {
        if (Utilities::Val(fill.rows[row]) == double(fill.defaultSize))
            fill.selected = row;
    }
    return fill;
}

int SizePopupMenu::FindSizeRow(const QStringList& rows, qint32 size)
{
    const QString text = QString::number(size == 0 ? kDefaultSize : size);
    for (int row = 0; row < rows.size(); ++row) {
        if (rows[row].compare(text, Qt::CaseInsensitive) == 0)
            return row;
    }
    return -1;
}

void SizePopupMenu::init(qint32 size, const QString& list)
{
    ignore = true;
    const Fill fill = Rows(size, list);
    pDefaultSize = fill.defaultSize;
    clear();
    addItems(fill.rows);
    setCurrentIndex(fill.selected);
    ignore = false;
}

void SizePopupMenu::ShowStoredSize(qint32 size)
{
    if (size <= 0)
        return;
    int at = count();
    // Walks from the end so that at finishes on the first larger size: in the default list 15 goes
    // in at row 8, before 16, while 80 keeps count() and goes last.
    for (int row = count() - 1; row >= 0; --row) {
        const double listed = Utilities::Val(itemText(row));
        if (listed == double(size))
            return;
        if (listed > double(size))
            at = row;
    }
    ignore = true;
    insertItem(at, QString::number(size));
    setCurrentIndex(at);
    ignore = false;
}

void SizePopupMenu::SetSize(qint32 size)
{
    QStringList rows;
    for (int row = 0; row < count(); ++row)
        rows.append(itemText(row));
    const int row = FindSizeRow(rows, size);
    // A size without a row leaves the selection as it was.
    if (row >= 0)
        setCurrentIndex(row);
}
