#include "ui/AccessibleControls.h"

#include "ui/controls/ColorRect.h"
#include "ui/dialogs/ColorPaletteCanvas.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// The text of the label that names the widget, without its access-key marks; empty when none.
QString BuddyText(const QWidget* widget)
{
    const QWidget* window = widget->window();
    const auto labels = window->findChildren<QLabel*>();
    for (const QLabel* label : labels) {
        if (label->buddy() == widget) {
            QString text = label->text();
            return text.remove(u'&');
        }
    }
    return {};
}

class AccessibleComboBox final : public QAccessibleWidget {
public:
    explicit AccessibleComboBox(QComboBox* box)
        : QAccessibleWidget(box, QAccessible::ComboBox)
    {
    }

    QComboBox* Box() const { return static_cast<QComboBox*>(widget()); }

    // Its label; else the accessible name of a box that is not edited, whose value is a choice.
    // An edited box without a label is read by what is typed in it, as its field is.
    QString Name() const
    {
        const QString label = BuddyText(Box());
        if (!label.isEmpty() || Box()->isEditable())
            return label;
        return Box()->accessibleName();
    }

    QString text(QAccessible::Text t) const override
    {
        const QString value = Box()->isEditable() ? Box()->lineEdit()->text() : Box()->currentText();
        switch (t) {
        case QAccessible::Name: {
            const QString name = Name();
            return name.isEmpty() ? value : name;
        }
        case QAccessible::Value:
            return value;
        case QAccessible::Description:
            // Named for what it is for, the box still says what it holds.
            if (Box()->accessibleDescription().isEmpty() && !Name().isEmpty())
                return value;
            return QAccessibleWidget::text(t);
        default:
            return QAccessibleWidget::text(t);
        }
    }

    int childCount() const override { return Box()->isEditable() ? 2 : 1; }

    QAccessibleInterface* child(int index) const override
    {
        if (index == 0 && Box()->view() != nullptr)
            return QAccessible::queryAccessibleInterface(Box()->view());
        if (index == 1 && Box()->isEditable())
            return QAccessible::queryAccessibleInterface(Box()->lineEdit());
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (child == nullptr)
            return -1;
        if (child->object() == Box()->view())
            return 0;
        if (Box()->isEditable() && child->object() == Box()->lineEdit())
            return 1;
        return -1;
    }

    QAccessibleInterface* focusChild() const override
    {
        // An editable box passes its focus to its edit field, which is read on its own.
        return Box()->isEditable() ? child(1) : nullptr;
    }

    QStringList actionNames() const override
    {
        return QStringList { showMenuAction(), pressAction() } + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action == showMenuAction() || action == pressAction())
            Box()->showPopup();
        else
            QAccessibleWidget::doAction(action);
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

void Install() { QAccessible::installFactory(&Factory); }

QAccessibleInterface* Factory(const QString& className, QObject* object)
{
    if (object == nullptr || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("QComboBox")) {
        if (auto* box = qobject_cast<QComboBox*>(object))
            return new AccessibleComboBox(box);
    }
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
