/*
 * Shows link rows in a two-column list and opens the source page of a row. The caller reads the
 * links; init turns them into rows and notes the current book's settings file, which OpenTextWin
 * compares with the book then current before it uses a row's id. Open registers the window with
 * pMenus, and closing or destruction takes it out again. The first column's width is read from the
 * preferences in Open and written back as the window moves, resizes or closes.
 */
#include "windows/links/LinksWin.h"

#include "foundation/UserPrompts.h"
#include "foundation/Utilities.h"
#include "model/BookSettings.h"
#include "model/ModelContext.h"
#include "platform/Preferences.h"
#include "ui/EditorsHost.h"
#include "ui/ListBoxItemModel.h"
#include "ui/MenuCommands.h"
#include "ui/MenuState.h"
#include "ui/PageEditorWindow.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QShortcut>
#include <QTableView>

#include <utility>

// pItems is given the address of pRows, so pRows must stay declared before it in the class.
LinksWin::LinksWin(ModelContext& model, EditorsHost* editors, UserPrompts& prompts, MenusHost* menus, QWidget* parent)
    : WinCheckWin(QStringLiteral("LinksWin"), parent)
    , pModel(model)
    , pEditors(editors)
    , pPrompts(prompts)
    , pMenus(menus)
    , pItems(new ListBoxItemModel(&pRows, this))
    , pList(new QTableView(this))
{
    setObjectName(QStringLiteral("LinksWin"));
    // Closing deletes the window, so it must be created with new, and a plain pointer to it must
    // not be used after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::Tool);
    setWindowTitle(QStringLiteral("Links"));
    setMinimumSize(300, 300);
    resize(300, 300);
    pRows.SetColumnCount(2);
    pRows.Headings = { QStringLiteral("Source"), QStringLiteral("Links to") };
    pList->setObjectName(QStringLiteral("lb"));
    pList->setAccessibleName(QStringLiteral("Links"));
    pList->setModel(pItems);
    pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    pList->setSelectionMode(QAbstractItemView::SingleSelection);
    pList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab then leaves the list for the next control instead of stepping through its cells.
    pList->setTabKeyNavigation(false);
    pList->setShowGrid(false);
    pList->verticalHeader()->hide();
    pList->horizontalHeader()->setStretchLastSection(true);
    pList->setColumnWidth(0, 60);
    pList->installEventFilter(this);
    auto* central = new QWidget(this);
    pList->setParent(central);
    // The same margins as in resizeEvent: a 300 by 300 area leaves 300 - 40 = 260 by 300 - 34 =
    // 266.
    pList->setGeometry(20, 14, 260, 266);
    setCentralWidget(central);
    connect(pList, &QTableView::doubleClicked, this, [this] { OpenTextWin(SelectedRow()); });
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);
    pHandlers.Bind(MenuCommands::kFileClose, [this] { return close(); });
}

void LinksWin::EnableMenuItems(MenuState& state) { state.Enable(MenuCommands::kFileClose, true); }

void LinksWin::TakeFocus()
{
    show();
    raise();
    activateWindow();
    pList->setFocus(Qt::ActiveWindowFocusReason);
}

LinksWin::~LinksWin() { Unregister(); }

// Runs from closeEvent and again from the destructor. The id is set to 0 as it is handed over, so
// the second call does nothing.
void LinksWin::Unregister()
{
    if (pMenus != nullptr && pId != 0)
        pMenus->UnregisterWindow(std::exchange(pId, 0));
}

void LinksWin::init(const LinkRows::LinksByPage& links, const QString& kind)
{
    winType = kind;
    pListedBook = pModel.CurrentBook ? pModel.CurrentBook->File() : QString();
    pRows.DeleteAllRows();
    // An id without a page gives null, which makes Rows leave out that link or that source.
    const auto page = [this](qint32 id) { return pModel.RefDict.HasKey(id) ? pModel.RefDict.Value(id) : nullptr; };
    for (const LinkRows::Row& row : LinkRows::Rows(links, page)) {
        pRows.AddRow(Utilities::FormatAsInteger(row.source));
        const int added = pRows.LastIndex();
        // The tag keeps the id as a number, for OpenTextWin to read back without parsing the
        // cell's text.
        pRows.SetCellTag(added, 0, row.source);
        pRows.SetCell(added, 1, row.targets);
    }
    show();
}

void LinksWin::Open()
{
    AutoSizePosition = true;
    // The report counts as open, for the Window menu and the book's closing, from here on.
    if (pMenus != nullptr && pId == 0)
        pId = pMenus->RegisterWindow(this, true);
    // 0 stands for no stored width and leaves the constructor's 60 in place.
    const qint32 width = Preferences::IntegerValue(QLatin1String(kFirstColumnWidthKey), 0);
    if (width > 0)
        pList->setColumnWidth(0, width);
}

// The current cell can outlast its selection, so both are checked; -1 means no row, which
// OpenTextWin ignores.
int LinksWin::SelectedRow() const
{
    const QModelIndex current = pList->currentIndex();
    return current.isValid() && pList->selectionModel()->isSelected(current) ? current.row() : -1;
}

void LinksWin::OpenTextWin(int row)
{
    if (row < 0 || row >= pRows.ListCount())
        return;
    // The ids are the listed book's: another book's page of that id is not the row's page.
    if (!pModel.CurrentBook || pModel.CurrentBook->File() != pListedBook) {
        pPrompts.myAlert(QStringLiteral("The links window lists the links of the book \"")
                + QFileInfo(pListedBook).completeBaseName()
                + QStringLiteral("\", which is no longer selected. Show the links window again to list the links "
                                 "of this book."),
            true);
        return;
    }
    const qint32 id = pRows.CellTag(row, 0).toInt();
    const FolderRefPtr node = pModel.RefDict.HasKey(id) ? pModel.RefDict.Value(id) : nullptr;
    // A page no longer in the map, no editors host and a failed opening all end as a null editor,
    // and so in the one alert below.
    PageEditorWindow* editor = node && pEditors != nullptr ? pEditors->OpenPage(node, pModel.CurrentBook) : nullptr;
    if (editor == nullptr || editor->EditorWidget() == nullptr) {
        pPrompts.myAlert(QStringLiteral("There is a problem displaying this page."), true);
        return;
    }
    QWidget* window = editor->EditorWidget();
    window->show();
    window->raise();
    window->activateWindow();
}

bool LinksWin::eventFilter(QObject* watched, QEvent* event)
{
    // Return and the keypad's Enter are taken before the list sees them; returning true keeps the
    // list from handling them as well.
    if (watched == pList && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OpenTextWin(SelectedRow());
            return true;
        }
    }
    return WinCheckWin::eventFilter(watched, event);
}

void LinksWin::StoreColumnWidth()
{
    // Events that arrive before the window is shown could otherwise replace the stored width with
    // the constructor's 60.
    if (isVisible())
        Preferences::SetIntegerValue(QLatin1String(kFirstColumnWidthKey), pList->columnWidth(0));
}

void LinksWin::moveEvent(QMoveEvent* event)
{
    WinCheckWin::moveEvent(event);
    StoreColumnWidth();
}

void LinksWin::resizeEvent(QResizeEvent* event)
{
    // The list follows the central widget with fixed margins; the lower bound of 0 keeps a very
    // small window from giving a negative size.
    WinCheckWin::resizeEvent(event);
    if (QWidget* central = centralWidget())
        pList->setGeometry(20, 14, std::max(0, central->width() - 40), std::max(0, central->height() - 34));
    StoreColumnWidth();
}

void LinksWin::closeEvent(QCloseEvent* event)
{
    // Comes first, while the window is still visible, because StoreColumnWidth ignores a hidden
    // one.
    StoreColumnWidth();
    WinCheckWin::closeEvent(event);
    // Closed is closed at once, before the window is deleted.
    Unregister();
}
