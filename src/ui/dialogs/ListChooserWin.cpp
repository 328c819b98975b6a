#include "ui/dialogs/ListChooserWin.h"

#include "ui/dialogs/OKCancelCC.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

ListChooserWin::ListChooserWin(QWidget* parent)
    : ModalTypeWindow(parent)
    , pLbl(new QLabel(QStringLiteral("Untitled"), this))
    , pLb(new QListWidget(this))
    , pBtns(new OKCancelCC(this))
{
    setWindowTitle(QStringLiteral("Choose"));
    pLbl->setGeometry(20, 14, 237, 20);
    pLb->setGeometry(20, 42, 237, 300);
    pLb->setSelectionMode(QAbstractItemView::SingleSelection);
    pLb->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFixedSize(277, 400);
    pBtns->setGeometry(0, 354, 277, 40);

    pBtns->FollowChoiceList(pLb);
    connect(pBtns, &OKCancelCC::HandleOKPress, this, [this] {
        const QList<QListWidgetItem*> selected = pLb->selectedItems();
        pResult = selected.isEmpty() ? QString() : selected.front()->text();
        accept();
    });
    connect(pBtns, &OKCancelCC::HandleCancelPress, this, [this] {
        pResult.clear();
        reject();
    });
}

QString ListChooserWin::init(const QStringList& items, const QString& preselect, const QString& title,
    const QString& prompt, const QString& okCaption, const QString& cancelCaption)
{
    pLb->clear();
    int chosen = 0;
    for (qsizetype i = 0; i < items.size(); ++i) {
        pLb->addItem(items.at(i));
        if (!preselect.isEmpty() && items.at(i).compare(preselect, Qt::CaseInsensitive) == 0)
            chosen = int(i);
    }
    pLb->setCurrentRow(chosen);
    setWindowTitle(title);
    pLbl->setText(prompt);
    pBtns->OKBtn()->setText(okCaption);
    pBtns->CancelBtn()->setText(cancelCaption);
    pLb->setFocus();
    exec();
    return pResult;
}
