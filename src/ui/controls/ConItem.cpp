/*
 * Turns the fields of one menu item into a QAction, or paints the same item by hand in DrawInto.
 * Setup adds an action or takes an existing one, has Apply give it its look, and then attaches the
 * submenu if there is one, passing the menus collected below it up to the caller. Apply and
 * DrawInto share StyleBits and IsSystemFont, so a change to how styles or system fonts are
 * recognised reaches both.
 */
#include "ui/controls/ConItem.h"

#include "ui/LiteralMenuText.h"
#include "ui/controls/HCMenu.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QPaintDevice>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

#include <algorithm>

namespace {

QColor SystemTextColour() { return QApplication::palette().color(QPalette::Text); }

bool IsSystemFont(const QString& font)
{
    // The small system font is the menu's own, at the menu's size.
    return font.isEmpty() || font.compare(QStringLiteral("system"), Qt::CaseInsensitive) == 0
        || font.compare(QStringLiteral("smallsystem"), Qt::CaseInsensitive) == 0;
}

} // namespace

ConItem::ConItem()
    : FontColor(SystemTextColour())
    , Mark(DefaultMark())
{
}

ConItem::ConItem(const QString& text)
    : ConItem()
{
    Text = text;
}

QString ConItem::DefaultMark() { return QString(QChar(0x2713)); }

QString ConItem::ShownText(const QString& text) { return text.isEmpty() ? QStringLiteral(" ") : LiteralMenuText(text); }

int ConItem::StyleBits(const QString& style)
{
    int bits = 0;
    const std::pair<const char16_t*, int> words[] = {
        { u"bold", 1 },
        { u"italic", 2 },
        { u"underline", 4 },
        { u"outline", 8 },
        { u"shadow", 16 },
    };
    // The words are looked for anywhere in the string, in any order and case: "Italic, Bold" gives
    // 2 | 1 = 3.
    for (const auto& [word, bit] : words)
        if (style.contains(QString::fromUtf16(word), Qt::CaseInsensitive))
            bits |= bit;
    return bits;
}

// Adds 120 to each channel: black becomes (120, 120, 120), and a channel of 200 stops at 255
// instead of reaching 320. The result is opaque, whatever the alpha of the colour given.
QColor ConItem::DisabledColor(const QColor& color)
{
    // Lightening a light colour would run past the top of the range.
    return QColor(
        std::min(color.red() + 120, 255), std::min(color.green() + 120, 255), std::min(color.blue() + 120, 255));
}

void ConItem::Setup(
    QMenu* menu, qint32 itemNumber, qint32& counter, std::vector<HCMenu*>& collected, bool /*useHelp*/, qint32 menuID)
{
    if (!Visible)
        return;
    QAction* action = nullptr;
    // The flag counts for one call and is used up even when the number is out of range; a hidden
    // item returns earlier and keeps it. Item numbers start at 1 and count separators, so item 3
    // is actions.at(2).
    if (InhibitNewItem) {
        InhibitNewItem = false;
        const QList<QAction*> actions = menu->actions();
        if (itemNumber < 1 || itemNumber > actions.size())
            return;
        action = actions.at(itemNumber - 1);
        if (!action->isSeparator())
            action->setText(ShownText(Text));
    } else if (Text == u"-") {
        // The callers' separator line.
        action = menu->addSeparator();
    } else {
        action = menu->addAction(ShownText(Text));
    }
    // A menu without the property counts as having room for the mark.
    const QVariant spaceForMark = menu->property(kSpaceForMarkProperty);
    Apply(action, menuID, itemNumber, !spaceForMark.isValid() || spaceForMark.toBool());

    if (Hierarchical && HierMenu != nullptr) {
        // The submenu's list is emptied once handed over, so that a later Setup does not pass the
        // same menus up twice. The counter goes by reference, so the caller sees any change made
        // to it below.
        HierMenu->BuildHierOrder(counter);
        collected.insert(collected.end(), HierMenu->HArray.begin(), HierMenu->HArray.end());
        HierMenu->HArray.clear();
        action->setMenu(HierMenu->BuiltMenu());
        action->setProperty(kHierSelectableProperty, HierSelectable);
    }
}

void ConItem::Apply(QAction* action, qint32 menuID, qint32 itemNumber, bool spaceForMark) const
{
    action->setProperty("menuID", menuID);
    action->setProperty("itemNumber", itemNumber);
    // Four spaces a level, so level 2 gives eight. The text is built from Text again, not from the
    // action's, so applying twice does not indent twice.
    if (IndentLevel > 0 && !action->isSeparator())
        action->setText(QString(IndentLevel * 4, u' ') + ShownText(Text));
    QFont font;
    if (Checked && spaceForMark) {
        action->setCheckable(true);
        action->setChecked(true);
        // The style draws a checked item's picture in place of its check mark.
        if (Icon.isNull() && !Mark.isEmpty() && Mark.at(0) != DefaultMark().at(0))
            action->setIcon(MarkIcon(action->font()));
    }
    if (!Icon.isNull()) {
        // The disabled look is put into the picture itself, as IconEnabled is separate from
        // Enabled: an item that can be chosen may still show a greyed icon.
        const QIcon::Mode mode = IconEnabled ? QIcon::Normal : QIcon::Disabled;
        action->setIcon(QIcon(Icon.pixmap(16, mode)));
    }
    const int bits = StyleBits(Style);
    if (bits & 1)
        font.setBold(true);
    if (bits & 2)
        font.setItalic(true);
    if (bits & 4)
        font.setUnderline(true);
    if (!IsSystemFont(Font))
        font.setFamilies({ Font });
    // Set even when no style applies, so a reused action loses the font it had before.
    action->setFont(font);
    // QAction has no text colour of its own, so a colour that differs from the palette's is
    // carried as a property.
    if (FontColor.rgb() != SystemTextColour().rgb())
        action->setProperty("itemColour", FontColor);
    action->setEnabled(Enabled);
}

QIcon ConItem::MarkIcon(const QFont& font) const
{
    QPixmap picture(16, 16);
    // A new pixmap holds undefined pixels; it must be filled before the mark is drawn.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(SystemTextColour());
    painter.drawText(picture.rect(), Qt::AlignCenter, Mark.left(1));
    return QIcon(picture);
}

void ConItem::DrawInto(QPainter& g, int x, int y, int size, bool showMark, bool enabled) const
{
    QFont font = QApplication::font();
    font.setPointSize(size);
    g.setFont(font);
    g.setPen(SystemTextColour());
    const int mw = QFontMetrics(font).horizontalAdvance(Mark) + 5;
    const QColor textColour = enabled ? FontColor : DisabledColor(FontColor);
    const int height = g.device() != nullptr ? g.device()->height() : 0;
    // The height is that of the whole paint device: at 20 pixels the baseline lies int(20 / 1.4) =
    // 14 below y.
    const int baseline = y + int(height / 1.4);

    int textX = x;
    if (showMark) {
        if (Checked)
            g.drawText(x, baseline, Mark);
        // The mark's width is left free for an unchecked item too, so that the texts of all rows
        // line up.
        textX = x + mw;
    }
    if (!Icon.isNull()) {
        const QPixmap picture = Icon.pixmap(16, IconEnabled ? QIcon::Normal : QIcon::Disabled);
        // Centred on the device's height: a 16-pixel picture at height 20 starts at y + 10 - 8 = y
        // + 2.
        g.drawPixmap(textX, y + height / 2 - picture.height() / 2, picture);
        textX += picture.width() + 5;
    }
    QFont itemFont = font;
    if (!IsSystemFont(Font))
        itemFont.setFamilies({ Font });
    const int bits = StyleBits(Style);
    itemFont.setBold(bits & 1);
    itemFont.setItalic(bits & 2);
    itemFont.setUnderline(bits & 4);
    g.setFont(itemFont);
    // The mark was drawn in the system colour; only the text takes the item's own, or its
    // lightened form.
    g.setPen(textColour);
    // Drawn as it stands, since this form of drawText gives "&" no special meaning.
    g.drawText(textX, baseline, Text);
}
