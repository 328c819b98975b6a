#include "ui/controls/StyleBtnsCC.h"

#include "model/StyleDef.h"
#include "ui/controls/StyleButtons.h"

#include <QHBoxLayout>

StyleBtnsCC::StyleBtnsCC(QWidget* parent)
    : QWidget(parent)
    , Style(std::make_shared<StyleDef>())
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    for (int index = 0; index < 3; ++index) {
        pButtons[index] = StyleButtons::Make(index, this);
        layout->addWidget(pButtons[index]);
        // A completed click changes the flag and the button together; a press released outside
        // the button completes nothing.
        connect(pButtons[index], &QToolButton::clicked, this, [this, index](bool state) {
            if (Style) {
                bool* flags[] = { &Style->Bold, &Style->Italic, &Style->Underline };
                *flags[index] = state;
            }
            Q_EMIT ButtonPressed(index);
        });
        // init mutes nothing: a state it changes is reported as a click would be.
        connect(pButtons[index], &QToolButton::toggled, this, [this, index] {
            if (pInInit)
                Q_EMIT ButtonPressed(index);
        });
    }
    layout->addStretch();
}

QToolButton* StyleBtnsCC::StyleBtn(int index) const { return index >= 0 && index < 3 ? pButtons[index] : nullptr; }

void StyleBtnsCC::init(const std::shared_ptr<StyleDef>& style)
{
    if (!style)
        return;
    pInInit = true;
    pButtons[0]->setChecked(style->Bold);
    pButtons[1]->setChecked(style->Italic);
    pButtons[2]->setChecked(style->Underline);
    pInInit = false;
    Style = style;
}
