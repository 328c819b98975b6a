#include "windows/find/FindResultsWin.h"

#include "foundation/UserPrompts.h"
#include "ui/FindHost.h"
#include "ui/ListBoxItemModel.h"
#include "ui/MenuCommands.h"
#include "ui/MenuState.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

QPointer<FindResultsWin>& Instance()
{
    static QPointer<FindResultsWin> window;
    return window;
}

} // namespace

FindResultsWin::FindResultsWin(FindHost& host, UserPrompts& prompts, QWidget* parent)
    : WinCheckWin(QStringLiteral("FindResultsWin"), parent)
    , pHost(host)
    , pPrompts(prompts)
{
    setObjectName(QStringLiteral("FindResultsWin"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Search Results"));
    setMinimumSize(420, 220);
    resize(420, 220);
    Instance() = this;

    pHandlers.Bind(MenuCommands::kFileClose, [this] { return close(); });

    pList.SetColumnCount(2);
    pList.Headings = { QStringLiteral("Where"), QStringLiteral("Match") };
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(20, 13, 20, 20);
    pLabel = new QLabel(central);
    pLabel->setTextFormat(Qt::PlainText);
    pModel = new ListBoxItemModel(&pList, this);
    pView = new QTreeView(central);
    pView->setModel(pModel);
    pView->setRootIsDecorated(false);
    pView->setUniformRowHeights(true);
    pView->setTabKeyNavigation(false);
    pView->setAccessibleName(QStringLiteral("Search results"));
    pView->installEventFilter(this);
    layout->addWidget(pLabel);
    layout->addWidget(pView, 1);
    setCentralWidget(central);

    connect(pView, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) { ShowFind(index.row()); });
}

FindResultsWin::~FindResultsWin() = default;

FindResultsWin* FindResultsWin::Current() { return Instance().data(); }

void FindResultsWin::Init(const FindHandlerPtr& handler, const QList<FindRef>& hits)
{
    pLabel->setText(QStringLiteral("Search results for \"") + (handler ? handler->FindStr : QString()) + u'"');
    pList.DeleteAllRows();
    pHandler = handler;
    pHits.clear();
    for (const FindRef& hit : hits) {
        if (!hit.ref)
            continue;
        const int row = pList.ListCount();
        pList.AddRow(QStringLiteral("ID: ") + QString::number(hit.ref->id) + u'-' + hit.ref->name);
        pList.SetCell(row, 1, hit.displayText);
        pList.SetCellTag(row, 0, int(pHits.size()));
        pList.SetCellTag(row, 1, hit.PageIndex);
        pHits.append(hit);
    }
    pView->scrollToTop();
    show();
    raise();
    activateWindow();
}

void FindResultsWin::ShowFind(int row)
{
    if (row < 0 || row >= pList.ListCount() || !pHandler)
        return;
    const int at = pList.CellTag(row, 0).toInt();
    if (at < 0 || at >= pHits.size())
        return;
    const FindRef& hit = pHits.at(at);
    FindEditor* editor = pHost.OpenFindEditor(hit.ref);
    if (editor == nullptr) {
        pPrompts.Beep();
        return;
    }
    editor->FindText(pHandler, hit.PageIndex);
}

void FindResultsWin::EnableMenuItems(MenuState& state)
{
    state.Enable(MenuCommands::kFileClose, true);
    state.Enable(MenuCommands::kEditFind, true);
}

bool FindResultsWin::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pView && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            const QModelIndex current = pView->currentIndex();
            if (!current.isValid() || !pView->selectionModel()->isSelected(current))
                pPrompts.Beep();
            else
                ShowFind(current.row());
            return true;
        }
    }
    return WinCheckWin::eventFilter(watched, event);
}
