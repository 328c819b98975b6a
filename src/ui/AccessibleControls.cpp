#include "ui/AccessibleControls.h"

#include "ui/controls/ColorRect.h"
#include "ui/dialogs/ColorPaletteCanvas.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>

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

// A caption as a reader says it: "&&" is an ampersand, a single "&" marks the mnemonic.
QString WithoutMnemonic(const QString& caption)
{
    QString text;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == u'&' && ++i >= caption.size())
            break;
        text.append(caption.at(i));
    }
    return text;
}

// A check box, a radio button or a tool button, read as Qt reads them. Qt's reading toggles a
// button that stays down without a click, and the windows answer the click: here a reader's
// toggle or press is the click itself, as Space and the mouse give it. The reading follows the
// button as it is when asked: Qt makes it as soon as anything names the button, often before
// the button stays down or has its menu.
class AccessibleButton final : public QAccessibleWidget {
public:
    explicit AccessibleButton(QAbstractButton* button)
        : QAccessibleWidget(button)
    {
    }

    static bool Takes(const QObject* object)
    {
        return qobject_cast<const QCheckBox*>(object) != nullptr || qobject_cast<const QRadioButton*>(object) != nullptr
            || qobject_cast<const QToolButton*>(object) != nullptr;
    }

    QAccessible::Role role() const override
    {
        if (const QToolButton* tool = Tool(); tool != nullptr && tool->menu() != nullptr)
            return tool->popupMode() == QToolButton::DelayedPopup ? QAccessible::ButtonDropDown
                                                                  : QAccessible::ButtonMenu;
        if (button()->isCheckable())
            return button()->autoExclusive() ? QAccessible::RadioButton : QAccessible::CheckBox;
        return QAccessible::Button;
    }

    QString text(QAccessible::Text t) const override
    {
        QString text;
        if (t == QAccessible::Name) {
            text = button()->accessibleName();
            if (text.isEmpty())
                text = WithoutMnemonic(button()->text());
        } else if (t == QAccessible::Accelerator) {
            const QKeySequence key
                = button()->shortcut().isEmpty() ? QKeySequence::mnemonic(button()->text()) : button()->shortcut();
            text = key.toString(QKeySequence::NativeText);
        }
        return text.isEmpty() ? QAccessibleWidget::text(t) : text;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        const QAbstractButton* b = button();
        state.checkable = b->isCheckable();
        // A box in its middle state is neither checked nor clear.
        const auto* box = qobject_cast<const QCheckBox*>(b);
        state.checkStateMixed = box != nullptr && box->checkState() == Qt::PartiallyChecked;
        state.checked = b->isChecked() && !state.checkStateMixed;
        state.pressed = b->isDown();
        if (const QToolButton* tool = Tool()) {
            state.hotTracked = tool->autoRaise();
            state.hasPopup = tool->menu() != nullptr;
        }
        return state;
    }

    // A button whose menu drops from a part of its own has that menu as its child.
    int childCount() const override { return SplitMenu() != nullptr ? 1 : 0; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 && SplitMenu() != nullptr ? QAccessible::queryAccessibleInterface(SplitMenu()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child != nullptr && SplitMenu() != nullptr && child->object() == SplitMenu() ? 0 : -1;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (widget()->isEnabled()) {
            const QToolButton* tool = Tool();
            if (tool != nullptr && tool->menu() != nullptr)
                names << showMenuAction();
            if (tool == nullptr || tool->menu() == nullptr || tool->popupMode() != QToolButton::InstantPopup)
                names << (button()->isCheckable() ? toggleAction() : pressAction());
        }
        return names + QAccessibleWidget::actionNames();
    }

    // The reader hears back before the click runs: a click may open a menu or a dialog, whose
    // own loop would keep the reader waiting for its answer until it closes.
    void doAction(const QString& action) override
    {
        if (!widget()->isEnabled())
            return;
        QAbstractButton* b = button();
        if (action == toggleAction() || action == pressAction()) {
            QMetaObject::invokeMethod(b, &QAbstractButton::click, Qt::QueuedConnection);
        } else if (QToolButton* tool = Tool(); action == showMenuAction() && tool != nullptr) {
            QMetaObject::invokeMethod(tool, &QToolButton::showMenu, Qt::QueuedConnection);
        } else {
            QAccessibleWidget::doAction(action);
        }
    }

    QStringList keyBindingsForAction(const QString& action) const override
    {
        if ((action == toggleAction() || action == pressAction()) && !button()->shortcut().isEmpty())
            return { button()->shortcut().toString() };
        return QAccessibleWidget::keyBindingsForAction(action);
    }

private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
    QToolButton* Tool() const { return qobject_cast<QToolButton*>(widget()); }
    QMenu* SplitMenu() const
    {
        const QToolButton* tool = Tool();
        return tool != nullptr && tool->popupMode() == QToolButton::MenuButtonPopup ? tool->menu() : nullptr;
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
    // Asked first for the button's own class, before Qt's reading of any class it derives from.
    if (className == QLatin1String(object->metaObject()->className()) && AccessibleButton::Takes(object))
        return new AccessibleButton(static_cast<QAbstractButton*>(object));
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
