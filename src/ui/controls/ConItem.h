#pragma once

// One item of an HCMenu: its text, look, flags and optional submenu. The caller fills it and the
// menu turns it into an action each time the menu is built.

#include <QColor>
#include <QIcon>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

class HCMenu;
class QAction;
class QMenu;
class QPainter;

class ConItem {
public:
    ConItem();
    explicit ConItem(const QString& text);
    virtual ~ConItem() = default;

    // Adds the item to the menu being built as its item number itemNumber (from 1, counting
    // shown items), or, while InhibitNewItem is set, sets up the action already there. counter
    // is the build's menu id counter; the menus of a submenu join collected.
    virtual void Setup(
        QMenu* menu, qint32 itemNumber, qint32& counter, std::vector<HCMenu*>& collected, bool useHelp, qint32 menuID);
    // Paints the item at (x, y) in the system font at size points.
    virtual void DrawInto(QPainter& g, int x, int y, int size, bool showMark, bool enabled) const;

    // The style words of an item as bits: bold 1, italic 2, underline 4, outline 8, shadow 16.
    static int StyleBits(const QString& style);
    // The text of a disabled item: each component 120 lighter, at most 255.
    static QColor DisabledColor(const QColor& color);
    // An empty text is shown as one blank; an "&" as itself, never as a shortcut mark.
    static QString ShownText(const QString& text);
    // The mark of a checked item unless the caller gives another.
    static QString DefaultMark();
    // Set on a built menu: false leaves it without a mark column, so no item shows a mark.
    static constexpr const char* kSpaceForMarkProperty = "spaceForMark";
    // Set on an action whose submenu does not keep it from being chosen.
    static constexpr const char* kHierSelectableProperty = "hierSelectable";

    bool Checked = false;
    bool Enabled = true;
    // A font family; empty or "system" keeps the menu's font.
    QString Font;
    QColor FontColor;
    bool Hierarchical = false;
    std::shared_ptr<HCMenu> HierMenu;
    bool HierSelectable = false;
    bool IconEnabled = true;
    qint32 IconID = 0;
    qint32 IconType = 0;
    // The picture shown for the item, when it has one.
    QIcon Icon;
    qint32 IndentLevel = 0;
    bool InhibitNewItem = false;
    QString Mark;
    QString Style;
    QString Text;
    QVariant UserData;
    bool Visible = true;

private:
    void Apply(QAction* action, qint32 menuID, qint32 itemNumber, bool spaceForMark) const;
    // A custom mark, drawn where the check mark goes.
    QIcon MarkIcon(const QFont& font) const;
};

using ConItemPtr = std::shared_ptr<ConItem>;
