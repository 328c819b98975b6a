#include "ui/dialogs/DialogBounds.h"

#include "platform/Preferences.h"
#include "ui/ScreenGeometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace DialogBounds {

namespace {

QString Key(const QString& className) { return className + u'.' + className; }

} // namespace

bool Restore(QWidget* dialog, const QString& className)
{
    // A title bar is near 22 pixels before the dialog is mapped.
    const auto bounds = ScreenGeometry::ParseBounds(Preferences::WindowValue(Key(className)), 22);
    if (!bounds || bounds->width() <= 0 || bounds->height() <= 0)
        return false;
    // Bounds on a screen that has gone are not used.
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->availableGeometry().intersects(*bounds)) {
            dialog->setGeometry(*bounds);
            return true;
        }
    }
    return false;
}

void Store(const QWidget* dialog, const QString& className)
{
    const QRect bounds = dialog->geometry();
    Preferences::SetWindowValue(Key(className), { bounds.top(), bounds.left(), bounds.width(), bounds.height() });
}

} // namespace DialogBounds
