#include "ui/dialogs/SaveCancelCC.h"

#include <QHBoxLayout>
#include <QPushButton>

SaveCancelCC::SaveCancelCC(QWidget* parent)
    : QWidget(parent)
    , pOKBtn(new QPushButton(QStringLiteral("Save"), this))
    , pCancelBtn(new QPushButton(QStringLiteral("Cancel"), this))
    , pDontSaveBtn(new QPushButton(QStringLiteral("&Don't Save"), this))
{
    setFocusPolicy(Qt::NoFocus);
    setFixedHeight(40);
    pOKBtn->setMinimumWidth(80);
    pCancelBtn->setMinimumWidth(80);
    pDontSaveBtn->setMinimumWidth(110);
    // Save answers Return while no other button has the focus; a button with the focus answers
    // Return itself, as everywhere on this desktop.
    for (QPushButton* button : { pOKBtn, pCancelBtn, pDontSaveBtn })
        button->setAutoDefault(true);
    pOKBtn->setDefault(true);

    // Cancel stands apart at the left; Don't Save and Save keep to the right edge.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 0, 20, 0);
    row->setSpacing(12);
    row->addWidget(pCancelBtn);
    row->addStretch(1);
    row->addWidget(pDontSaveBtn);
    row->addWidget(pOKBtn);
    setTabOrder(pOKBtn, pCancelBtn);
    setTabOrder(pCancelBtn, pDontSaveBtn);

    connect(pOKBtn, &QPushButton::clicked, this, &SaveCancelCC::HandleOKPress);
    connect(pCancelBtn, &QPushButton::clicked, this, &SaveCancelCC::HandleCancelPress);
    connect(pDontSaveBtn, &QPushButton::clicked, this, &SaveCancelCC::HandleDontSavePress);
}
