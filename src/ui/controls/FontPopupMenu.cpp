/*
 * Fills a font popup and selects its rows by name. Rows works out the rows, the separator and the
 * selection without touching the widget; init puts that result in, and SetFont later looks a name
 * up among the rows present. A font that no row holds can take an extra row 0, which
 * ShowStoredFont adds or renames and DropStoredFont removes, with pStoredFont telling whether it
 * is there.
 */
#include "ui/controls/FontPopupMenu.h"

#include "ui/FontFamilies.h"

#include <QFontDatabase>
#include <QStandardItemModel>

FontPopupMenu::FontPopupMenu(QWidget* parent)
    : QComboBox(parent)
{
    setAccessibleName(QStringLiteral("Font"));
}

FontPopupMenu::Fill FontPopupMenu::Rows(const QString& name, const QStringList& documentFonts,
    const QStringList& installed, bool withDocumentFonts, const QString& systemFont)
{
    Fill fill;
    fill.defaultFont = name.isEmpty() ? systemFont : name;
    int documentMatch = -1;
    int installedMatch = -1;
    if (withDocumentFonts) {
        for (const QString& font : documentFonts) {
            // Skipped entries take no row, so matches are counted in rows kept. From "A",
            // "Georgia" and "Georgia, serif" only "Georgia" stays, at row 0; the "-" is row 1 and
            // installed fonts start at row 2.
            if (font.size() < 2 || font.contains(u','))
                continue;
            if (font.compare(fill.defaultFont, Qt::CaseInsensitive) == 0)
                documentMatch = int(fill.rows.size());
            fill.rows.append(font);
        }
        if (!documentFonts.isEmpty()) {
            fill.separatorRow = int(fill.rows.size());
            fill.rows.append(QStringLiteral("-"));
        }
    }
    for (const QString& font : installed) {
        if (font.size() < 2)
            continue;
        if (font.compare(fill.defaultFont, Qt::CaseInsensitive) == 0)
            installedMatch = int(fill.rows.size());
        fill.rows.append(font);
    }
    fill.selected = documentMatch >= 0 ? documentMatch : installedMatch >= 0 ? installedMatch : 0;
    return fill;
}

int FontPopupMenu::FindRow(const QStringList& rows, const QString& name)
{
    for (int row = 0; row < rows.size(); ++row) {
        if (rows[row].compare(name, Qt::CaseInsensitive) == 0)
            return row;
    }
    return -1;
}

QString FontPopupMenu::SystemFont() { return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family(); }

void FontPopupMenu::init(const QString& name, const QStringList& documentFonts, bool withDocumentFonts)
{
    Ignore = true;
    // The refill removes the stored font's row too. With the flag left set, ShowStoredFont would
    // overwrite the name of an ordinary font in row 0.
    pStoredFont = false;
    const Fill fill = Rows(name, documentFonts, FontFamilies::Installed(), withDocumentFonts, SystemFont());
    DefaultFont = fill.defaultFont;
    clear();
    addItems(fill.rows);
    if (fill.separatorRow >= 0) {
        // A real row, so counts and indexes stay as the rows are listed, drawn as a line and never
        // chosen by the writer.
        setItemData(fill.separatorRow, QStringLiteral("separator"), Qt::AccessibleDescriptionRole);
        // A combo box has a QStandardItemModel unless given another model; only then can the row's
        // flags be cleared here.
        if (auto* rows = qobject_cast<QStandardItemModel*>(model()))
            rows->item(fill.separatorRow)->setFlags(Qt::NoItemFlags);
    }
    if (!fill.rows.isEmpty())
        setCurrentIndex(fill.selected);
    Ignore = false;
}

void FontPopupMenu::SetFont(const QString& name)
{
    if (Ignore)
        return;
    // A name that no row holds leaves the selection as it is.
    const int row = FindRow(RowTexts(), name.isEmpty() ? SystemFont() : name);
    if (row >= 0)
        setCurrentIndex(row);
}

void FontPopupMenu::ShowStoredFont(const QString& name, const QString& note)
{
    Ignore = true;
    if (pStoredFont) {
        setItemText(0, name);
    } else {
        // Moves the other rows down by one; the separator keeps its look and flags, which belong
        // to its item.
        insertItem(0, name);
        pStoredFont = true;
    }
    QFont look = font();
    look.setItalic(true);
    setItemData(0, look, Qt::FontRole);
    setItemData(0, note, Qt::ToolTipRole);
    setCurrentIndex(0);
    Ignore = false;
}

void FontPopupMenu::DropStoredFont()
{
    if (!pStoredFont)
        return;
    // The remaining rows move up by one, so row numbers taken earlier no longer fit.
    removeItem(0);
    pStoredFont = false;
}

QStringList FontPopupMenu::RowTexts() const
{
    QStringList rows;
    rows.reserve(count());
    for (int row = 0; row < count(); ++row)
        rows.append(itemText(row));
    return rows;
}
