#include "ui/dialogs/OKCancelCC.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>

namespace {

constexpr int kButtonWidth = 80;

} // namespace

OKCancelCC::OKCancelCC(QWidget* parent)
    : QWidget(parent)
    , pOKBtn(new QPushButton(QStringLiteral("OK"), this))
    , pCancelBtn(new QPushButton(QStringLiteral("Cancel"), this))
{
    setFocusPolicy(Qt::NoFocus);
    setFixedHeight(40);
    pOKBtn->setMinimumWidth(kButtonWidth);
    pCancelBtn->setMinimumWidth(kButtonWidth);
    // OK answers Return while no other button has the focus; a button with the focus answers
    // Return itself, in a dialog and in a window alike.
    pOKBtn->setAutoDefault(true);
    pCancelBtn->setAutoDefault(true);
    pOKBtn->setDefault(true);
    pOKBtn->setEnabled(false);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 0, 20, 0);
    row->setSpacing(12);
    row->addStretch(1);
    row->addWidget(pCancelBtn);
    row->addWidget(pOKBtn);
    setTabOrder(pOKBtn, pCancelBtn);

    connect(pOKBtn, &QPushButton::clicked, this, &OKCancelCC::HandleOKPress);
    connect(pCancelBtn, &QPushButton::clicked, this, &OKCancelCC::HandleCancelPress);
}

void OKCancelCC::EnableOKBtn(bool enabled) { pOKBtn->setEnabled(enabled); }

void OKCancelCC::MakeYesNo(const QString& noCaption)
{
    pOKBtn->setText(QStringLiteral("Yes"));
    pCancelBtn->setText(noCaption);
    pOKBtn->setEnabled(true);
}

void OKCancelCC::MakeCancelDefault()
{
    pOKBtn->setDefault(false);
    pCancelBtn->setDefault(true);
}

void OKCancelCC::FollowChoiceList(QListWidget* list)
{
    connect(list, &QListWidget::itemSelectionChanged, this,
        [this, list] { EnableOKBtn(!list->selectedItems().isEmpty()); });
    connect(list, &QListWidget::itemDoubleClicked, this, [this] {
        if (pOKBtn->isEnabled())
            pOKBtn->click();
    });
}
