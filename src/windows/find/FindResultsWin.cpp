#include "windows/find/FindResultsWin.h"

#include "foundation/UserPrompts.h"
#include "model/BookSettings.h"
#include "model/ModelContext.h"
#include "platform/FilesAndFolders.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "ui/FindHost.h"
#include "ui/ListBoxItemModel.h"
#include "ui/MenuCommands.h"
#include "ui/MenuDescription.h"
#include "ui/MenuState.h"
#include "ui/WindowMenuBar.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

QPointer<FindResultsWin>& ResultsInstance()
{
    static QPointer<FindResultsWin> window;
    return window;
}

// The hits: "Match" sorts by character codes, letter case included, as a case-matching search
// compares; "Where" as text ignoring case, so page 10 comes before page 9.
class HitList final : public ListBoxModel {
protected:
    bool CompareRowsEvent(int row1, int row2, int column, int& result) override
    {
        if (column != 1)
            return false;
        result = Cell(row1, column).compare(Cell(row2, column), Qt::CaseSensitive);
        return true;
    }
};

// Every other row, from the first, on a pale blue.
class StripedRows final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.row() % 2 == 0)
            option->backgroundBrush = QColor(0xED, 0xF3, 0xFE);
    }
};

} // namespace

FindResultsWin::FindResultsWin(FindHost& host, UserPrompts& prompts, QWidget* parent)
    : WinCheckWin(QStringLiteral("FindResultsWin"), parent)
    , pHost(host)
    , pPrompts(prompts)
    , pList(std::make_unique<HitList>())
{
    setObjectName(QStringLiteral("FindResultsWin"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Search Results"));
    setMinimumSize(420, 220);
    resize(420, 220);
    ResultsInstance() = this;

    pHandlers.Bind(MenuCommands::kFileClose, [this] { return close(); });
    // The application's menu bar: File > Close closes the window, Edit > Find calls the dialog up.
    if (MenusHost* menus = pHost.FindMenus(); menus != nullptr && pHost.FindBooks() != nullptr)
        new WindowMenuBar(MenuDescription::AppMenu(), this, *menus, *pHost.FindBooks());

    pList->SetColumnCount(2);
    pList->Headings = { QStringLiteral("Where"), QStringLiteral("Match") };
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(20, 13, 20, 20);
    pLabel = new QLabel(central);
    pLabel->setTextFormat(Qt::PlainText);
    // The line keeps its width when the window grows; only the hits follow the window.
    pLabel->setFixedWidth(380);
    pModel = new ListBoxItemModel(pList.get(), this);
    // A row reads what was found, then where: the page alone tells eight hits on it apart.
    pModel->AccessibleText = [this](int row, int column) {
        return column == 0 ? pList->Cell(row, 1) + QStringLiteral(", ") + pList->Cell(row, 0) : QString();
    };
    pView = new QTreeView(central);
    pView->setModel(pModel);
    pView->setRootIsDecorated(false);
    pView->setUniformRowHeights(true);
    pView->setTabKeyNavigation(false);
    pView->setAccessibleName(QStringLiteral("Search results"));
    pView->setItemDelegate(new StripedRows(pView));
    pView->header()->setSectionsMovable(false);
    pView->header()->setSortIndicator(-1, Qt::AscendingOrder);
    pView->setSortingEnabled(true);
    // The width the writer left the "Where" column at; without one, it fits the rows.
    bool stored = false;
    const int width
        = Preferences::StringValue(PreferenceKeys::kFindResultsWinListColumnWidth, QString()).toInt(&stored);
    if (stored && width > 0)
        pView->header()->resizeSection(0, width);
    pColumnStored = stored && width > 0;
    pView->installEventFilter(this);
    layout->addWidget(pLabel, 0, Qt::AlignLeft);
    layout->addWidget(pView, 1);
    setCentralWidget(central);

    // Escape closes the window, as it closes the other dialogs.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);
    connect(pView, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) { ShowFind(index.row()); });
}

FindResultsWin::~FindResultsWin() = default;

FindResultsWin* FindResultsWin::Current() { return ResultsInstance().data(); }

void FindResultsWin::Init(const FindHandlerPtr& handler, const QList<FindRef>& hits, const QString& note)
{
    pLabel->setText(QStringLiteral("Search results for \"") + (handler ? handler->FindStr : QString()) + u'"'
        + (note.isEmpty() ? QString() : u'\n' + note));
    // The rows come in search order until the writer sorts them.
    pView->header()->setSortIndicator(-1, Qt::AscendingOrder);
    pList->DeleteAllRows();
    pHandler = handler;
    pHits.clear();
    const ModelContext* model = pHost.FindModel();
    const std::shared_ptr<BookSettings> book = model != nullptr ? model->CurrentBook : nullptr;
    pBook = book;
    pBookFile = book ? book->File() : QString();
    pBookTitle = book ? book->Title() : QString();
    for (const FindRef& hit : hits) {
        if (!hit.ref)
            continue;
        const int row = pList->ListCount();
        pList->AddRow(QStringLiteral("ID: ") + QString::number(hit.ref->id) + u'-' + hit.ref->name);
        pList->SetCell(row, 1, hit.displayText);
        pList->SetCellTag(row, 0, int(pHits.size()));
        pList->SetCellTag(row, 1, hit.PageIndex);
        pHits.append(hit);
    }
    if (!pColumnStored && pList->ListCount() > 0) {
        pView->resizeColumnToContents(0);
        // At most two thirds of the list, which may not be laid out yet: the window's width tells.
        const int most = std::max(120, (width() - 40) * 2 / 3);
        if (pView->columnWidth(0) > most)
            pView->setColumnWidth(0, most);
    }
    pView->scrollToTop();
    show();
    raise();
    activateWindow();
    // The hits take the keys, the first one chosen: arrows move through them, Return opens one.
    if (pList->ListCount() > 0)
        pView->setCurrentIndex(pModel->index(0, 0));
    pView->setFocus();
}

void FindResultsWin::ShowFind(int row)
{
    if (row < 0 || row >= pList->ListCount() || !pHandler)
        return;
    const int at = pList->CellTag(row, 0).toInt();
    if (at < 0 || at >= pHits.size())
        return;
    const FindRef& hit = pHits.at(at);
    ModelContext* model = pHost.FindModel();
    const std::shared_ptr<BookSettings> book = model != nullptr ? model->CurrentBook : nullptr;
    // The same book also when its settings were read again since the search.
    if (!book || (book != pBook.lock() && !Globals::Equals(book->File(), pBookFile))) {
        pPrompts.myAlert(QStringLiteral("You are not currently displaying the Help book \"") + pBookTitle
                + QStringLiteral("\" that these search results come from. Select it in the project window to open "
                                 "its pages."),
            true);
        return;
    }
    // The tree may have been read again since the search: the page is the one of that id now.
    const FolderRefPtr page = model->RefDict.HasKey(hit.ref->id) ? model->RefDict.Value(hit.ref->id) : hit.ref;
    FindEditor* editor = pHost.OpenFindEditor(page);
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

void FindResultsWin::closeEvent(QCloseEvent* event)
{
    Preferences::SetStringValue(
        PreferenceKeys::kFindResultsWinListColumnWidth, QString::number(pView->header()->sectionSize(0)));
    WinCheckWin::closeEvent(event);
}

bool FindResultsWin::eventFilter(QObject* watched, QEvent* event)
{
    // A reader hears of the chosen hit once the list has the keys, after the list's own notice.
    if (watched == pView && event->type() == QEvent::FocusIn && QAccessible::isActive()) {
        QMetaObject::invokeMethod(
            this, [this] { TellReaderOfCurrentHit(); }, Qt::QueuedConnection);
    }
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

void FindResultsWin::TellReaderOfCurrentHit()
{
    const QModelIndex current = pView->currentIndex();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(pView);
    if (!current.isValid() || !pView->hasFocus() || list == nullptr || list->tableInterface() == nullptr)
        return;
    QAccessibleInterface* cell = list->tableInterface()->cellAt(current.row(), 0);
    const int child = cell != nullptr ? list->indexOfChild(cell) : -1;
    if (child < 0)
        return;
    QAccessibleEvent focus(pView, QAccessible::Focus);
    focus.setChild(child);
    QAccessible::updateAccessibility(&focus);
}
