/*
 * Lists the anchors of a help book page by page and lets the writer drag them into an editor or
 * open their page. A load, from the given book or from another book's settings file, replaces
 * CurrentItems, fills the rows from it and adds the book to a popup that switches between the
 * loaded lists. Each row carries tags beside its text: column 0 holds what dragging and opening
 * need, the hidden column 1 marks page headings. Open registers the window with the menus, and
 * closing or destroying it takes that back.
 */
#include "windows/links/AnchorListWin.h"

#include "foundation/TextHelpers.h"
#include "foundation/UserPrompts.h"
#include "foundation/Utilities.h"
#include "model/BookSettings.h"
#include "model/ModelContext.h"
#include "model/PageMarkup.h"
#include "platform/Database.h"
#include "ui/EditorsHost.h"
#include "ui/FindHost.h"
#include "ui/FontFamilies.h"
#include "ui/ListBoxItemModel.h"
#include "ui/MenuCommands.h"
#include "ui/MenuState.h"
#include "ui/PageEditorWindow.h"
#include "windows/links/RoundRectPopArrow.h"

#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTableView>

#include <algorithm>
#include <utility>

namespace {

// Names the format of the dragged data; a drop target has to ask for exactly this string.
constexpr char kLinkMimeType[] = "application/x-quillory-lnkd";

// Page heading rows are drawn bold.
class HeadingDelegate final : public QStyledItemDelegate {
public:
    // Keeps a reference to the window's rows, not a copy, so the bold type follows each refill of
    // the list.
    HeadingDelegate(const ListBoxModel& rows, QObject* parent)
        : QStyledItemDelegate(parent)
        , pRows(rows)
    {
    }

protected:
    // The mark is read from column 1 whatever column is being painted. Anchor rows and blank rows
    // have no such tag, which reads as false.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (pRows.CellTag(index.row(), 1).toBool())
            option->font.setBold(true);
    }

private:
    const ListBoxModel& pRows;
};

// The list's rows leave it as anchor links.
class AnchorTable final : public QTableView {
public:
    // The callback turns a row into a drag, or returns null when the row cannot be dragged.
    AnchorTable(std::function<QDrag*(int row)> drag, QWidget* parent)
        : QTableView(parent)
        , pDrag(std::move(drag))
    {
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // The point is kept for mouseMoveEvent, which measures the distance from it and takes the
        // dragged row from it.
        pPressAt = event->position().toPoint();
        QTableView::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // Without the left button, or within the platform's drag distance, the table handles the
        // move itself. Beyond that a drag starts and the base class does not see the move.
        if (!(event->buttons() & Qt::LeftButton)
            || (event->position().toPoint() - pPressAt).manhattanLength() < QApplication::startDragDistance()) {
            QTableView::mouseMoveEvent(event);
            return;
        }
        // The row under the press counts, not the one the pointer has reached by now.
        const QModelIndex index = indexAt(pPressAt);
        if (QDrag* drag = index.isValid() ? pDrag(index.row()) : nullptr)
            drag->exec(Qt::CopyAction | Qt::LinkAction);
    }

private:
    std::function<QDrag*(int row)> pDrag;
    QPoint pPressAt;
};

} // namespace

// Both editors and menus may be null. Without editors nothing can be dragged or opened; without
// menus the window is not registered.
AnchorListWin::AnchorListWin(
    ModelContext& model, EditorsHost* editors, UserPrompts& prompts, MenusHost* menus, QWidget* parent)
    : WinCheckWin(QStringLiteral("AnchorListWin"), parent)
    , pModel(model)
    , pEditors(editors)
    , pPrompts(prompts)
    , pMenus(menus)
    , pItems(new ListBoxItemModel(&pRows, this))
{
    setObjectName(QStringLiteral("AnchorListWin"));
    // The window deletes itself after closing, so whoever holds a pointer to it must drop it on
    // Closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::Tool);
    setWindowTitle(QStringLiteral("Help Book Anchors"));
    setMinimumSize(300, 300);
    resize(300, 353);
    auto* central = new QWidget(this);
    setCentralWidget(central);
    pLabel = new QLabel(QStringLiteral("Anchors in the Help Book"), central);
    pLabel->setGeometry(20, 14, 247, 20);
    pArrow = new RoundRectPopArrow(central);
    pArrow->setObjectName(QStringLiteral("OpenOtherBookPopArrow"));
    pArrow->Diameter = 15;
    pArrow->setToolTip(QStringLiteral("Load anchors from other Help Book"));
    pBooks = new QComboBox(central);
    pBooks->setObjectName(QStringLiteral("BooksPopupMenu"));
    pBooks->setAccessibleName(QStringLiteral("Help Books"));
    pBooks->hide();
    pRows.SetColumnCount(2);
    auto* list = new AnchorTable([this](int row) { return NewDrag(row); }, central);
    pList = list;
    pList->setObjectName(QStringLiteral("lb"));
    pList->setAccessibleName(QStringLiteral("Anchors"));
    pList->setModel(pItems);
    pList->setItemDelegate(new HeadingDelegate(pRows, pList));
    pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    pList->setSelectionMode(QAbstractItemView::SingleSelection);
    pList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pList->setTabKeyNavigation(false);
    pList->setShowGrid(false);
    pList->horizontalHeader()->hide();
    pList->verticalHeader()->hide();
    pList->verticalHeader()->setDefaultSectionSize(18);
    pList->horizontalHeader()->setStretchLastSection(true);
    // Column 1 exists for its heading tag alone. It can be hidden only once the model is set,
    // because the header has no such section before.
    pList->setColumnHidden(1, true);
    pList->installEventFilter(this);
    // Places the label, arrow, popup and list, so all four must exist by now.
    PlaceList();

    // Held as a replaceable function; an empty result stands for a cancelled choice.
    ChooseSettingsFile = [this] {
        return QFileDialog::getOpenFileName(this,
            QStringLiteral("Choose settings file for Help Book with anchors to add"), QString(),
            QStringLiteral("Help book settings (*.zo5i)"));
    };
    connect(pArrow, &RoundRectPopArrow::MouseDown, this, [this] {
        QMenu menu(this);
        QAction* load = menu.addAction(QStringLiteral("Load anchors from other Help Book"));
        // exec returns null when the menu is dismissed, so nothing is loaded then.
        if (menu.exec(QCursor::pos()) == load)
            HandleOpenOtherBookAnchors();
    });
    connect(pList, &QTableView::doubleClicked, this, [this] { GoToFile(SelectedRow()); });
    // activated fires for the user's choice but not for setCurrentIndex, so adding a book to the
    // popup does not fill the list a second time. The popup index is also the index into
    // pBookLists.
    connect(pBooks, &QComboBox::activated, this, [this](int index) {
        if (pBooks->count() > 1 && index >= 0 && index < pBookLists.size()) {
            CurrentItems = pBookLists.at(index);
            DisplayAnchors();
        }
    });
    // An open popup of books takes its Escape itself.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);
    pHandlers.Bind(MenuCommands::kFileClose, [this] { return close(); });
}

void AnchorListWin::EnableMenuItems(MenuState& state) { state.Enable(MenuCommands::kFileClose, true); }

// Covers a window that is destroyed without having been closed; after a close this does nothing.
AnchorListWin::~AnchorListWin() { Unregister(); }

// An id of 0 means not registered. The id is zeroed as it is handed over, so closeEvent and the
// destructor can both call this and the window is unregistered once.
void AnchorListWin::Unregister()
{
    if (pMenus != nullptr && pId != 0)
        pMenus->UnregisterWindow(std::exchange(pId, 0));
}

void AnchorListWin::Open()
{
    AutoSizePosition = true;
    // Open for the Window menu and the book's closing from here on; the palette has no place in
    // the open-window dictionary.
    if (pMenus != nullptr && pId == 0)
        pId = pMenus->RegisterWindow(this, false);
}

// Shows an alert and leaves the present list alone when the book is null, its database is not
// connected or the load fails. With keepBooks false the popup starts over with this book.
void AnchorListWin::LoadBookAnchors(const std::shared_ptr<BookSettings>& book, bool keepBooks)
{
    Database* db = book ? book->DB() : nullptr;
    if (db == nullptr || !db->IsConnected()) {
        pPrompts.myAlert(QStringLiteral("Error reading the data index file."), true);
        return;
    }
    BookAnchors::Loaded loaded = BookAnchors::LoadBookAnchors(*book, *db);
    if (!loaded.list) {
        pPrompts.myAlert(loaded.problem, true);
        return;
    }
    CurrentItems = std::make_shared<AnchorList>(std::move(*loaded.list));
    DisplayAnchors();
    LoadBooksPopup(CurrentItems, keepBooks);
}

void AnchorListWin::HandleOpenOtherBookAnchors()
{
    const QString file = ChooseSettingsFile ? ChooseSettingsFile() : QString();
    if (file.isEmpty())
        return;
    // Same book: the same settings file, whatever its title.
    if (pModel.CurrentBook
        && QFileInfo(pModel.CurrentBook->File()).canonicalFilePath() == QFileInfo(file).canonicalFilePath()) {
        pPrompts.myAlert(QStringLiteral("You selected the current Help Book."), true);
        return;
    }
    // The problem text is used when no book comes back; the database is touched only after that
    // check.
    BookAnchors::OtherBook other = BookAnchors::OpenOtherBook(file, pModel);
    if (!other.book) {
        pPrompts.myAlert(other.problem, true);
        return;
    }
    BookAnchors::Loaded loaded = BookAnchors::LoadBookAnchors(*other.book, *other.db);
    if (!loaded.list) {
        pPrompts.myAlert(loaded.problem, true);
        return;
    }
    CurrentItems = std::make_shared<AnchorList>(std::move(*loaded.list));
    DisplayAnchors();
    // The books loaded earlier stay in the popup, so the writer can switch back to them.
    LoadBooksPopup(CurrentItems, true);
}

void AnchorListWin::TakeFocus()
{
    show();
    raise();
    activateWindow();
    pList->setFocus(Qt::ActiveWindowFocusReason);
}

// Goes by the title, the book name that an anchor list carries. It is false without a list or a
// current book.
bool AnchorListWin::isCurrentBook() const
{
    return CurrentItems && pModel.CurrentBook && Text::Equals(pModel.CurrentBook->Title(), CurrentItems->BookName);
}

// A page takes a heading row, a row for each anchor and a blank row: with two anchors, rows 0 to
// 3. The tags are set right after each row is added, while LastIndex still points at it.
void AnchorListWin::DisplayAnchors()
{
    if (!CurrentItems)
        return;
    pRows.DeleteAllRows();
    const bool current = isCurrentBook();
    for (const AnchorList::Page& page : std::as_const(CurrentItems->pages)) {
        pRows.AddRow(page.heading);
        int row = pRows.LastIndex();
        pRows.SetCellTag(row, 0, page.heading);
        pRows.SetCellTag(row, 1, true);
        // The anchors of a page share one tag. GoToFile reads the page's id from it, and DragText
        // passes it on for the drag data.
        const QString tag = BookAnchors::AnchorRowTag(*CurrentItems, page, current);
        for (const QString& name : page.names) {
            pRows.AddRow(name);
            pRows.SetCellTag(pRows.LastIndex(), 0, tag);
        }
        pRows.AddRow(QString());
    }
}

void AnchorListWin::LoadBooksPopup(const std::shared_ptr<AnchorList>& items, bool keepBooks)
{
    // The popup and pBookLists are cleared together and grow together, since an index into one is
    // used for the other.
    if (!keepBooks) {
        pBooks->clear();
        pBookLists.clear();
    }
    // A book whose name is already listed gets no second entry.
    for (int i = 0; i < pBooks->count(); ++i) {
        if (Text::Equals(pBooks->itemText(i), items->BookName))
            return;
    }
    pBooks->addItem(items->BookName);
    pBookLists.append(items);
    pBooks->setCurrentIndex(pBooks->count() - 1);
    // With a single book there is nothing to choose, and the popup stays hidden.
    ShowBookPopupMenu(pBooks->count() > 1);
}

void AnchorListWin::ShowBookPopupMenu(bool show)
{
    pBooks->setVisible(show);
    // The popup starts at 46 and is 20 high; with a gap of 20 below it the list begins at 86.
    // Without it the list takes its place at 46.
    pListTop = show ? 46 + 20 + 20 : 46;
    PlaceList();
}

// Positions are relative to the central widget. At 300 by 353 with the popup hidden, the list is
// 260 wide and 287 high, which leaves a margin of 20 at the sides and the bottom. The limits at 0
// keep a very small window from giving negative sizes.
void AnchorListWin::PlaceList()
{
    const QWidget* central = centralWidget();
    const int width = central != nullptr ? central->width() : this->width();
    const int height = central != nullptr ? central->height() : this->height();
    pLabel->setGeometry(20, 14, std::max(0, width - 53), 20);
    pArrow->move(width - 21, 14);
    pBooks->setGeometry(21, 46, std::max(0, width - 41), 20);
    pList->setGeometry(20, pListTop, std::max(0, width - 40), std::max(0, height - pListTop - 20));
}

void AnchorListWin::resizeEvent(QResizeEvent* event)
{
    WinCheckWin::resizeEvent(event);
    PlaceList();
}

// Gives no text when there is no front editor to drop into, when the row is out of range or when
// it is a page heading.
std::optional<QString> AnchorListWin::DragText(int row) const
{
    if (pEditors == nullptr || pEditors->FrontEditor() == nullptr)
        return std::nullopt;
    if (row < 0 || row >= pRows.ListCount() || pRows.CellTag(row, 1).toBool())
        return std::nullopt;
    return BookAnchors::DragPayload(pRows.Cell(row, 0), pRows.CellTag(row, 0).toString());
}

// Returns null when the row has no drag text. The drag owns the data and belongs to the list.
QDrag* AnchorListWin::NewDrag(int row)
{
    const std::optional<QString> text = DragText(row);
    if (!text)
        return nullptr;
    auto* mime = new QMimeData;
    mime->setData(QLatin1String(kLinkMimeType), text->toUtf8());
    auto* drag = new QDrag(pList);
    drag->setMimeData(mime);
    const QFont font = FontFamilies::SmallSystem();
    const QFontMetrics metrics(font);
    // Two pixels are left free on each side of the text. The height is at least 1, since a picture
    // without height cannot be painted on.
    QImage picture(
        metrics.horizontalAdvance(*text) + 4, std::max(pList->rowHeight(row), 1), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(pList->palette().color(QPalette::Text));
    painter.drawText(2, metrics.ascent(), *text);
    // Painting has to end before the picture is converted.
    painter.end();
    drag->setPixmap(QPixmap::fromImage(picture));
    return drag;
}

// The current row may be unselected, so both are checked; -1 is turned away by GoToFile.
int AnchorListWin::SelectedRow() const
{
    const QModelIndex current = pList->currentIndex();
    return current.isValid() && pList->selectionModel()->isSelected(current) ? current.row() : -1;
}

void AnchorListWin::GoToFile(int row)
{
    if (row < 0 || row >= pRows.ListCount())
        return;
    const qint32 id = Utilities::IntegerVal(pRows.CellTag(row, 0).toString());
    // The id must be known to the dictionary before its value is fetched below, and the source
    // folder must exist for the page to be opened.
    if (id <= 0 || !pModel.CurrentBook || !QFileInfo(pModel.CurrentBook->SrcFolder()).isDir()
        || !pModel.RefDict.HasKey(id) || pEditors == nullptr)
        return;
    PageEditorWindow* editor = pEditors->OpenPage(pModel.RefDict.Value(id), pModel.CurrentBook);
    if (editor == nullptr || editor->EditorWidget() == nullptr)
        return;
    // The search tag is built from the bare name, so " <intro> " becomes "intro" first. With an
    // empty name or no find support the page is still brought to the front, without a highlight.
    QString name = pRows.Cell(row, 0).trimmed();
    name.remove(u'<');
    name.remove(u'>');
    if (FindEditor* find = editor->Find(); find != nullptr && !name.isEmpty())
        find->HiliteText(PageMarkup::AnchorOpenTag(name));
    QWidget* window = editor->EditorWidget();
    window->show();
    window->raise();
    window->activateWindow();
}

// Return and the keypad's Enter open the selected anchor, as a double click does. The key is not
// swallowed but passed on.
bool AnchorListWin::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pList && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            GoToFile(SelectedRow());
    }
    return WinCheckWin::eventFilter(watched, event);
}

// Deletion comes after this handler, so the members are still valid here. The window is
// unregistered before Closed is emitted, and listeners find it already gone from the menus.
void AnchorListWin::closeEvent(QCloseEvent* event)
{
    WinCheckWin::closeEvent(event);
    Unregister();
    Q_EMIT Closed();
}
