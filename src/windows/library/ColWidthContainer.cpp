/*
 * Pairs a numbered label with a width field whose key callback, set in the constructor, asks
 * KeyRefused about a typed key and beeps when it is refused.
 */
#include "windows/library/ColWidthContainer.h"

#include "foundation/UserPrompts.h"
#include "foundation/Utilities.h"
#include "ui/fields/KeyCodes.h"
#include "ui/fields/SelectAllEditField.h"

#include <QGuiApplication>
#include <QLabel>

ColWidthContainer::ColWidthContainer(UserPrompts& prompts, QWidget* parent)
    : ColWidthContainer(prompts, 1, QString(), parent)
{
}

ColWidthContainer::ColWidthContainer(UserPrompts& prompts, qint32 index, const QString& text, QWidget* parent)
    : QWidget(parent)
    , pPrompts(prompts)
{
    setObjectName(QStringLiteral("col%1").arg(index));
    setFixedSize(kWidth, kHeight);
    pLabel = new QLabel(QStringLiteral("Col ") + Utilities::FormatAsInteger(index) + u':', this);
    pLabel->setGeometry(14, 14, 47, 20);
    pLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pField = new SelectAllEditField(this);
    pField->setObjectName(QStringLiteral("ef"));
    pField->setGeometry(73, 12, 46, 22);
    // Drops the colon, so "Col 2:" is announced as "Col 2".
    pField->setAccessibleName(pLabel->text().chopped(1));
    pField->setText(text);
    pLabel->setBuddy(pField);
    // Focus given to the container goes on to the field.
    setFocusProxy(pField);
    pField->OnKeyDown = [this](const QString& key) {
        // The callback gets only the key, so the modifiers are queried separately. On macOS Qt's
        // ControlModifier is the Command key.
        const bool command = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
        if (!KeyRefused(key, command))
            return false;
        pPrompts.Beep();
        return true;
    };
}

bool ColWidthContainer::KeyRefused(const QString& key, bool command)
{
    if (command || key.isEmpty())
        return false;
    if (KeyCodes::Code(key) < 32)
        return false;
    // "5" and "%" pass and "a" is refused, while "a" with Command held has already passed above,
    // as shortcuts must.
    return !QStringLiteral("0123456789%").contains(key);
}

QString ColWidthContainer::GetWidth() const { return pField->text(); }

void ColWidthContainer::SetText(const QString& text) { pField->setText(text); }

void ColWidthContainer::SetFocus() { pField->setFocus(); }
