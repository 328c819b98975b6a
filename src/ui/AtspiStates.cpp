/*
 * Builds and sends one accessibility signal by hand for a row that opened or closed. Once an item
 * and a live connection are found, the row's accessible id gives the object path, and the root
 * reference is streamed by the operators below as the last argument.
 */
#include "ui/AtspiStates.h"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace {

// The names the bridge uses: its connection, its objects' paths and the events' interface.
const QString kAtspiConnection = QStringLiteral("a11y");
const QString kAtspiPathPrefix = QStringLiteral("/org/a11y/atspi/accessible/");
const QString kAtspiEventInterface = QStringLiteral("org.a11y.atspi.Event.Object");

// The application's root object, which every event names as its sender.
struct AtspiObjectReference {
    QString service;
    QDBusObjectPath path;
};

// The order, service and then path, is the wire layout "(so)"; the reading operator must keep the
// same order.
QDBusArgument& operator<<(QDBusArgument& argument, const AtspiObjectReference& reference)
{
    argument.beginStructure();
    argument << reference.service << reference.path;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, AtspiObjectReference& reference)
{
    argument.beginStructure();
    argument >> reference.service >> reference.path;
    argument.endStructure();
    return argument;
}

} // namespace

Q_DECLARE_METATYPE(AtspiObjectReference)

namespace AtspiStates {

void Expanded(QAccessibleInterface* item, bool expanded)
{
    if (item == nullptr || !QAccessible::isActive())
        return;
    // Looks up a connection already open under that name; it opens none, so without one the call
    // ends here.
    QDBusConnection bus(kAtspiConnection);
    if (!bus.isConnected())
        return;
    // Qt D-Bus can only marshal the structure once its type is registered, so this comes before
    // the send; the static runs it once.
    static const QMetaType registered = qDBusRegisterMetaType<AtspiObjectReference>();
    Q_UNUSED(registered);
    QDBusMessage signal = QDBusMessage::createSignal(kAtspiPathPrefix + QString::number(QAccessible::uniqueId(item)),
        kAtspiEventInterface, QStringLiteral("StateChanged"));
    const AtspiObjectReference root { bus.baseService(), QDBusObjectPath(kAtspiPathPrefix + QStringLiteral("root")) };
    // The signature comes out as "siiv(so)": opening a row sends "expanded", 1, 0, a variant
    // holding 0, and the root.
    signal.setArguments({ QStringLiteral("expanded"), expanded ? 1 : 0, 0,
        QVariant::fromValue(QDBusVariant(QVariant(0))), QVariant::fromValue(root) });
    bus.send(signal);
}

} // namespace AtspiStates
