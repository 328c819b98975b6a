/*
 * Asks a Yes/No question modally and returns the answer as a number. realinit and DontRemindInit
 * set up the buttons or the check box and then go through init, which sizes the window to the text
 * and blocks in exec(). Both strip buttons and reject() end in Answer, which records the result
 * and closes the dialog.
 */
#include "ui/dialogs/ConfirmDlg.h"

#include "ui/FontFamilies.h"
#include "ui/controls/SelfAdjustingCheckBox.h"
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
constexpr int kStripHeight = 40;
constexpr int kStripBottomGap = 6;
// The check box keeps its distance from the bottom edge.
constexpr int kCheckBoxBottomGap = kConfirmDlgHeight - 103;

} // namespace

ConfirmDlg::ConfirmDlg(QWidget* parent)
    : ModalTypeWindow(parent)
    , pPrompt(new QLabel(this))
    , pBtns(new OKCancelCC(this))
    , pCb(new SelfAdjustingCheckBox(this))
    , pCancelBtn(new QPushButton(QStringLiteral("Cancel"), pBtns))
{
    setWindowTitle(QCoreApplication::applicationName());
    auto* icon = new DialogIconContainer(this);
    icon->move(0, 0);
    pPrompt->setWordWrap(true);
    pPrompt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pPrompt->setGeometry(96, 30, 248, kConfirmDlgPromptHeight);
    pBtns->MakeYesNo(QStringLiteral("No"));
    // The strip's No button serves both as the cancel button and as the "don't" button, so both
    // roles lead to kNo.
    SetCancelButton(pBtns->CancelBtn());
    SetDontButton(pBtns->CancelBtn());
    pCb->setFont(FontFamilies::SmallSystem());
    pCb->setGeometry(20, 103, 324, 17);
    pCb->hide();
    pCancelBtn->setAutoDefault(false);
    pCancelBtn->setGeometry(74, 10, 80, 20);
    pCancelBtn->hide();
    Layout(kConfirmDlgHeight);

    connect(pBtns, &OKCancelCC::HandleOKPress, this, [this] { Answer(kYes); });
    connect(pBtns, &OKCancelCC::HandleCancelPress, this, [this] { Answer(kNo); });
}

int ConfirmDlg::init(const QString& message, bool /*unused*/)
{
    // The label grows by the rule and the window with it, so that the strip stays clear of it.
    const int promptHeight = ConfirmLabelRule::PromptHeight(message, kConfirmDlgPromptHeight);
    // The window grows by as much as the label. 150 characters without a carriage return count 150
    // / 30 + 1 = 6 lines, so the label is 96 high and the window 178 + 96 - 48 = 226.
    const int height = kConfirmDlgHeight + promptHeight - kConfirmDlgPromptHeight;
    pPrompt->setFixedHeight(promptHeight);
    Layout(height);
    pPrompt->setText(message);
    exec();
    return pResult;
}

int ConfirmDlg::realinit(const QString& message)
{
    // Must come before init, which does not return until the question is answered.
    pBtns->MakeCancelDefault();
    return init(message, false);
}

int ConfirmDlg::DontRemindInit(const QString& message, const QString& caption, const QString& key)
{
    // An empty caption leaves the box hidden and the key unset.
    if (!caption.isEmpty()) {
        pCb->SetCaption(caption);
        pDontRemindKey = key;
        pCb->show();
    }
    pCancelBtn->hide();
    return init(message, false);
}

void ConfirmDlg::Layout(int height)
{
    setFixedSize(kConfirmDlgWidth, height);
    // At height 178 the box is at 103 and the strip at 132; at 226 they move to 151 and 180,
    // keeping their gap.
    pCb->move(pCb->x(), height - kCheckBoxBottomGap);
    pBtns->setGeometry(0, height - kStripHeight - kStripBottomGap, kConfirmDlgWidth, kStripHeight);
}

// pResult starts as kYes, so a plain QDialog::reject() would make init return Yes.
void ConfirmDlg::reject() { Answer(kNo); }

void ConfirmDlg::Answer(int result)
{
    pResult = result;
    // The two codes run opposite ways: kYes is 0 while QDialog::Accepted is 1. Callers should use
    // the value from init or Result(), not the dialog code.
    done(result == kYes ? Accepted : Rejected);
}
