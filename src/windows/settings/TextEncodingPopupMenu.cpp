/*
 * Offers text encodings by caption and keeps each one's tag as the row's data. Captions and tags
 * are paired by position, so both lists need the same length and order.
 */
#include "windows/settings/TextEncodingPopupMenu.h"

const QStringList TextEncodingPopupMenu::kCaptions = { QStringLiteral("UTF-8"), QStringLiteral("ASCII"),
    QStringLiteral("Mac Roman"), QStringLiteral("Windows Latin 1"), QStringLiteral("UTF-16"),
    QStringLiteral("ISO 2022-JP"), QStringLiteral("Shift JIS") };
const QStringList TextEncodingPopupMenu::kTags
    = { QStringLiteral("utf8"), QStringLiteral("ascii"), QStringLiteral("mac"), QStringLiteral("latin1"),
          QStringLiteral("utf16"), QStringLiteral("iso2022"), QStringLiteral("shiftjis") };

TextEncodingPopupMenu::TextEncodingPopupMenu(QWidget* parent)
    : QComboBox(parent)
{
    setAccessibleName(QStringLiteral("Text encoding"));
}

void TextEncodingPopupMenu::init(const QString& tag)
{
    // "UTF16" selects row 4; a tag that matches nothing leaves row 0.
    int selected = 0;
    {
        const QSignalBlocker blocker(this);
        clear();
        for (int row = 0; row < kCaptions.size(); ++row) {
            addItem(kCaptions.at(row), kTags.at(row));
            if (kTags.at(row).compare(tag, Qt::CaseInsensitive) == 0)
                selected = row;
        }
        setCurrentIndex(-1);
    }
    // Moving from -1 with signals on again reports the selection to listeners, even when it is row
    // 0.
    setCurrentIndex(selected);
}

QString TextEncodingPopupMenu::SelectedTag() const { return currentData().toString(); }
