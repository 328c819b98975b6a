#include "ui/dialogs/ConfirmDlg.h"

#include "ui/dialogs/ConfirmLabelRule.h"
#include "ui/dialogs/DialogIconContainer.h"
#include "ui/dialogs/OKCancelCC.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kConfirmDlgWidth = 364;
constexpr int kConfirmDlgHeight = 178;
constexpr int kConfirmDlgPromptHeight = 48;

} // namespace

ConfirmDlg::ConfirmDlg(QWidget* parent)
    : ModalTypeWindow(parent)
    , pPrompt(new QLabel(this))
    , pBtns(new OKCancelCC(this))
{
    setWindowTitle(QCoreApplication::applicationName());
    auto* icon = new DialogIconContainer(this);
    icon->move(0, 0);
    pPrompt->setWordWrap(true);
    pPrompt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pPrompt->setGeometry(96, 30, 248, kConfirmDlgPromptHeight);
    pBtns->MakeYesNo(QStringLiteral("No"));
    SetCancelButton(pBtns->CancelBtn());
    SetDontButton(pBtns->CancelBtn());
    setFixedSize(kConfirmDlgWidth, kConfirmDlgHeight);
    pBtns->setGeometry(0, kConfirmDlgHeight - 40 - 6, kConfirmDlgWidth, 40);

    connect(pBtns, &OKCancelCC::HandleOKPress, this, [this] { Answer(kYes); });
    connect(pBtns, &OKCancelCC::HandleCancelPress, this, [this] { Answer(kNo); });
}

int ConfirmDlg::init(const QString& message, bool /*unused*/)
{
    // The label grows by the rule and the window with it, so that the strip stays clear of it.
    const int promptHeight = ConfirmLabelRule::PromptHeight(message, kConfirmDlgPromptHeight);
    const int height = kConfirmDlgHeight + promptHeight - kConfirmDlgPromptHeight;
    pPrompt->setFixedHeight(promptHeight);
    setFixedSize(kConfirmDlgWidth, height);
    pBtns->setGeometry(0, height - 40 - 6, kConfirmDlgWidth, 40);
    pPrompt->setText(message);
    exec();
    return pResult;
}

int ConfirmDlg::realinit(const QString& message)
{
    pBtns->MakeCancelDefault();
    return init(message, false);
}

void ConfirmDlg::reject() { Answer(kNo); }

void ConfirmDlg::Answer(int result)
{
    pResult = result;
    done(result == kYes ? Accepted : Rejected);
}
