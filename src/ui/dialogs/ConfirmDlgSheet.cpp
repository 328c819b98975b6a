/*
 * Asks a Yes/No question over a window and can give the No itself when time runs out. init sizes
 * the sheet, starts the timer if asked and blocks in exec(); buttons, timer and reject() all lead
 * to Answer, which stops the timer, keeps the result and closes the sheet.
 */
#include "ui/dialogs/ConfirmDlgSheet.h"

#include "ui/dialogs/ConfirmLabelRule.h"
#include "ui/dialogs/DialogIconContainer.h"
#include "ui/dialogs/OKCancelCC.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int kConfirmDlgSheetWidth = 364;
constexpr int kConfirmDlgSheetHeight = 134;
constexpr int kConfirmDlgSheetPromptHeight = 48;

} // namespace

ConfirmDlgSheet::ConfirmDlgSheet(QWidget* parent)
    : ModalTypeWindow(parent)
    , pPrompt(new QLabel(this))
    , pBtns(new OKCancelCC(this))
    , pTimer(new QTimer(this))
{
    setWindowTitle(QStringLiteral("Confirm"));
    // exec() makes a dialog application-modal only when no modality has been set, so a
    // window-modal choice made here survives it.
    if (parent != nullptr)
        setWindowModality(Qt::WindowModal);
    auto* icon = new DialogIconContainer(this);
    icon->move(0, 0);
    pPrompt->setWordWrap(true);
    pPrompt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pPrompt->setGeometry(96, 15, 248, kConfirmDlgSheetPromptHeight);
    pBtns->MakeYesNo(QStringLiteral("&No"));
    SetCancelButton(pBtns->CancelBtn());
    pTimer->setSingleShot(true);
    pTimer->setInterval(kAutoNoMs);

    connect(pBtns, &OKCancelCC::HandleOKPress, this, [this] { Answer(kYes); });
    connect(pBtns, &OKCancelCC::HandleCancelPress, this, [this] { Answer(kNo); });
    // The timeout presses the No button instead of calling Answer, so it takes the same path as a
    // click by the user.
    connect(pTimer, &QTimer::timeout, this, [this] { pBtns->CancelBtn()->click(); });
}

int ConfirmDlgSheet::init(const QString& message, bool startTimer)
{
    const int promptHeight = ConfirmLabelRule::PromptHeight(message, kConfirmDlgSheetPromptHeight);
    // The strip sits 2 pixels below a grown label; the icon area keeps the window at least its
    // height.
    const int height = std::max(ConfirmLabelRule::SheetHeight(message, kConfirmDlgSheetHeight), 78 + 40 + 2);
    pPrompt->setFixedHeight(promptHeight);
    setFixedSize(kConfirmDlgSheetWidth, height);
    // For 6 lines the label is 96 high and ends at 15 + 96 = 111; the sheet is 96 + 62 = 158 high,
    // which puts the strip at 158 - 45 = 113.
    pBtns->setGeometry(0, height - 40 - 5, kConfirmDlgSheetWidth, 40);
    pPrompt->setText(message);
    // The timeout is delivered by the event loop that exec() runs, so the timer has to be started
    // before that call blocks.
    if (startTimer)
        pTimer->start();
    exec();
    return pResult;
}

int ConfirmDlgSheet::realinit(const QString& message)
{
    pBtns->MakeCancelDefault();
    return init(message, false);
}

// Records No explicitly, because pResult holds kYes until Answer has run.
void ConfirmDlgSheet::reject() { Answer(kNo); }

void ConfirmDlgSheet::Answer(int result)
{
    // Stopped first, so that no timeout presses No after the question has been answered.
    pTimer->stop();
    pResult = result;
    done(result == kYes ? Accepted : Rejected);
}
