/*
 * Lists the library's quick style names in a menu on press and emits the style chosen. Both
 * MenuNames and Choose ask the host for its library anew, so no library or list is kept between
 * presses.
 */
#include "ui/controls/QuickStyleBtn.h"

#include "foundation/TextHelpers.h"
#include "model/LibraryStore.h"
#include "model/StyleDef.h"
#include "ui/LibrariesHost.h"
#include "ui/LiteralMenuText.h"

#include <QMenu>

#include <algorithm>

QuickStyleBtn::QuickStyleBtn(LibrariesHost& libraries, QWidget* parent)
    : QToolButton(parent)
    , pLibraries(libraries)
{
    setAccessibleName(QStringLiteral("QuickStyles"));
    connect(this, &QToolButton::pressed, this, [this] { ShowMenu(); });
}

QStringList QuickStyleBtn::MenuNames() const
{
    QStringList names;
    const std::shared_ptr<const LibraryStore> library = pLibraries.Library();
    if (!library)
        return names;
    for (qint32 index = 0; index < library->QuickStyleCount(); ++index) {
        const QString name = library->QuickStyleKey(index);
        if (!name.isEmpty())
            names.append(name);
    }
    // Ascending ignoring case, as the library palette lists them; spelling breaks ties.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        // "body" and "Body" compare equal here, so the plain comparison decides and puts "Body"
        // first.
        const int folded = Text::Compare(a, b);
        return folded != 0 ? folded < 0 : a < b;
    });
    return names;
}

void QuickStyleBtn::Choose(const QString& name)
{
    const std::shared_ptr<const LibraryStore> library = pLibraries.Library();
    if (name.isEmpty() || !library)
        return;
    // The style is looked up by name at the time of choice; when the library gives none, nothing
    // is emitted.
    if (std::shared_ptr<StyleDef> style = library->GetQuickStyle(name))
        Q_EMIT HandleChoice(style);
}

void QuickStyleBtn::ShowMenu()
{
    // The menu opens while the mouse button is still down, so the pressed look is cleared before
    // exec blocks.
    setDown(false);
    const QStringList names = MenuNames();
    if (names.isEmpty())
        return;
    QMenu menu(this);
    for (const QString& name : names)
        menu.addAction(LiteralMenuText(name));
    // Actions were added one per name in the same order, so the action's place finds the name
    // without reading back its menu text.
    if (const QAction* chosen = menu.exec(mapToGlobal(QPoint(0, height()))))
        Choose(names.value(int(menu.actions().indexOf(const_cast<QAction*>(chosen)))));
}
