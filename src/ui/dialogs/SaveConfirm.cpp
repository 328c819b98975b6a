#include "ui/dialogs/SaveConfirm.h"

#include "ui/dialogs/DialogIconContainer.h"
#include "ui/dialogs/SaveCancelCC.h"

#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kSaveConfirmWidth = 377;
constexpr int kSaveConfirmHeight = 145;

} // namespace

SaveConfirm::SaveConfirm(QWidget* parent)
    : ModalTypeWindow(parent)
    , pST(new QLabel(this))
    , pBtns(new SaveCancelCC(this))
{
    setWindowTitle(QStringLiteral("Save Changes"));
    auto* icon = new DialogIconContainer(this);
    icon->move(0, 0);
    pST->setWordWrap(true);
    pST->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pST->setGeometry(96, 13, 261, 44);
    setFixedSize(kSaveConfirmWidth, kSaveConfirmHeight);
    pBtns->setGeometry(0, 98, kSaveConfirmWidth, 40);
    SetCancelButton(pBtns->CancelBtn());
    SetDontButton(pBtns->DontSaveBtn());

    connect(pBtns, &SaveCancelCC::HandleOKPress, this, [this] { Answer(kSave); });
    connect(pBtns, &SaveCancelCC::HandleDontSavePress, this, [this] { Answer(kDontSave); });
    connect(pBtns, &SaveCancelCC::HandleCancelPress, this, [this] { Answer(kCancel); });
}

int SaveConfirm::init(const QString& message)
{
    pST->setText(message);
    exec();
    return pResult;
}

// The window's close box means "not now", never "save".
void SaveConfirm::reject() { Answer(kCancel); }

void SaveConfirm::Answer(int result)
{
    pResult = result;
    done(result == kSave ? Accepted : Rejected);
}
