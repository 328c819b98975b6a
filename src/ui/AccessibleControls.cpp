#include "ui/AccessibleControls.h"

#include "ui/controls/ColorRect.h"
#include "ui/dialogs/ColorPaletteCanvas.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QEvent>
#include <QLabel>

namespace {

// Whether a label beside the control names it: Qt reads a label as naming its buddy only among
// the buddy's siblings.
bool Labelled(const QWidget& control)
{
    const QWidget* parent = control.parentWidget();
    if (parent == nullptr)
        return false;
    for (const QObject* child : parent->children()) {
        const auto* label = qobject_cast<const QLabel*>(child);
        if (label != nullptr && label->buddy() == &control)
            return true;
    }
    return false;
}

// Labels each combo box as it shows, also one made after the window opened.
class ComboBoxLabeller final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QComboBox*>(watched))
                AccessibleControls::LabelComboBox(*box);
        }
        return QObject::eventFilter(watched, event);
    }
};

// A colour well: a push button, named by its accessible name, its colour in its description.
class AccessibleColorWell final : public QAccessibleWidget {
public:
    explicit AccessibleColorWell(ColorRect* well)
        : QAccessibleWidget(well, QAccessible::Button)
    {
    }

    QStringList actionNames() const override
    {
        return QStringList { pressAction() } + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action == pressAction())
            static_cast<ColorRect*>(widget())->Press();
        else
            QAccessibleWidget::doAction(action);
    }
};

} // namespace

namespace AccessibleControls {

void Install()
{
    static const bool installed = [] {
        QAccessible::installFactory(&Factory);
        qApp->installEventFilter(new ComboBoxLabeller(qApp));
        return true;
    }();
    Q_UNUSED(installed);
}

void LabelComboBox(QComboBox& box)
{
    const QString name = box.accessibleName();
    if (name.isEmpty() || box.parentWidget() == nullptr || Labelled(box))
        return;
    auto* label = new QLabel(name, box.parentWidget());
    label->setObjectName(QStringLiteral("AccessibleLabel"));
    label->hide();
    label->setBuddy(&box);
}

QString ColorReading(Color color)
{
    return color == Color(0x000000) ? QStringLiteral("black") : QColor(QRgb(color.rgb)).name().toUpper();
}

ComboValueWatch::ComboValueWatch(QComboBox& box)
    : pBox(box)
    , pRow(box.currentIndex())
    , pText(box.currentText())
{
}

ComboValueWatch::~ComboValueWatch()
{
    if (!QAccessible::isActive() || !pBox.isEditable() || pBox.currentIndex() != pRow || pBox.currentText() == pText)
        return;
    QAccessibleValueChangeEvent event(&pBox, pBox.currentText());
    QAccessible::updateAccessibility(&event);
}

QAccessibleInterface* Factory(const QString& className, QObject* object)
{
    if (object == nullptr || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("ColorRect")) {
        if (auto* well = qobject_cast<ColorRect*>(object))
            return new AccessibleColorWell(well);
    }
    if (className == QLatin1String("ColorPaletteCanvas")) {
        if (auto* canvas = qobject_cast<ColorPaletteCanvas*>(object))
            return new QAccessibleWidget(canvas, QAccessible::ColorChooser);
    }
    return nullptr;
}

} // namespace AccessibleControls
