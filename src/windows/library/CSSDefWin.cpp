/*
 * Edits one CSS definition as rows of text and turns them into a new definition on Save. Prepare
 * fills pRows and the name; after that, typing and the two bullet menus change the cells. Typed
 * text goes from the delegate's field into the list and, once the field closes, through
 * CellLostFocus, which tidies it. eventFilter sees clicks and keys ahead of the table and the name
 * field. Save commits an open cell, and the window accepts only after SaveStyle has checked the
 * name and the filled rows and set pResult, which init returns when the modal loop ends.
 */
#include "windows/library/CSSDefWin.h"

#include "foundation/UserPrompts.h"
#include "model/LibraryStore.h"
#include "model/UserDefCSS.h"
#include "ui/LibrariesHost.h"
#include "ui/ListBoxItemModel.h"
#include "ui/dialogs/DialogBounds.h"
#include "ui/dialogs/OKCancelCC.h"
#include "windows/library/StyleNameRules.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kBullet = QString(QChar(0x2022));

// Opens the property and value cells in a plain field, tells the window when its text changes,
// and marks each field with its cell.
class CellDelegate final : public QStyledItemDelegate {
public:
    CellDelegate(std::function<void()> textChanged, QObject* parent)
        : QStyledItemDelegate(parent)
        , pTextChanged(std::move(textChanged))
    {
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // textEdited fires for the writer's typing only, not when the view loads the cell's text
        // into the field.
        if (auto* field = qobject_cast<QLineEdit*>(editor))
            connect(field, &QLineEdit::textEdited, field, [this] { pTextChanged(); });
        if (editor != nullptr) {
            // The cell is noted on the editor itself, because closeEditor is handed the widget
            // without an index.
            editor->setProperty("row", index.row());
            editor->setProperty("column", index.column());
        }
        return editor;
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base call comes first, since it fills the option from the model and could set
        // another alignment.
        QStyledItemDelegate::initStyleOption(option, index);
        // The bullets that open the menus stand centred.
        if (index.column() == 0 || index.column() == 2)
            option->displayAlignment = Qt::AlignCenter;
    }

private:
    std::function<void()> pTextChanged;
};

// Tells the window when an edited cell closes, however it closes: Return, a click elsewhere, the
// focus leaving. Its text has reached the list by then.
class AttributeList final : public QTableView {
public:
    AttributeList(std::function<void(int row, int column)> lostFocus, QWidget* parent)
        : QTableView(parent)
        , pLostFocus(std::move(lostFocus))
    {
    }

    // Puts the text of a field still open into its cell and closes it.
    void CommitOpenEditor()
    {
        // Looks only at the current cell, so code that opens an editor must make its cell current
        // first, as NewElement does. The commit comes before the close, so that the callback finds
        // the new text in the cell.
        if (QWidget* editor = indexWidget(currentIndex())) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }

protected:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        // Both properties are read before the base class lets go of the editor. An editor without
        // them is closed with no report.
        const QVariant row = editor->property("row");
        const QVariant column = editor->property("column");
        QTableView::closeEditor(editor, hint);
        if (row.isValid() && column.isValid())
            pLostFocus(row.toInt(), column.toInt());
    }

private:
    std::function<void(int, int)> pLostFocus;
};

} // namespace

CSSDefWin::CSSDefWin(UserPrompts& prompts, LibrariesHost& libraries, QWidget* parent)
    : ModalTypeWindow(parent)
    , pPrompts(prompts)
    , pLibraries(libraries)
    , AttributesDict(CSSCatalogue::BuildAttributes())
{
    // Prepare and done both pass this name to DialogBounds, so it has to be set before either
    // runs.
    setObjectName(QStringLiteral("CSSDefWin"));
    setWindowTitle(QStringLiteral("Define CSS"));
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    setSizeGripEnabled(true);
    setMinimumSize(320, 290);
    resize(340, 372);

    auto* heading = new QLabel(QStringLiteral("Define CSS attributes"), this);
    auto* nameLabel = new QLabel(QStringLiteral("Style name:"), this);
    pName = new QLineEdit(this);
    pName->setObjectName(QStringLiteral("NameFld"));
    pName->setToolTip(QStringLiteral("Enter a name for this style"));
    pName->setAccessibleName(QStringLiteral("Style name"));
    pName->installEventFilter(this);
    nameLabel->setBuddy(pName);

    // Columns 0 and 2 hold the bullets, 1 the property and 3 the value. The delegate,
    // CellLostFocus, lb_CellClick and SaveStyle use the same numbers and must change with them.
    pRows.SetColumnCount(4);
    pRows.SetColumnType(1, ListBoxModel::CellType::TextField);
    pRows.SetColumnType(3, ListBoxModel::CellType::TextField);
    pRows.Headings = { QStringLiteral(" "), QStringLiteral("Attribute"), QStringLiteral(" "), QStringLiteral("Value") };
    pItems = new ListBoxItemModel(&pRows, this);
    // lb is kept as a plain QTableView pointer, but btns_HandleOKPress casts it back to
    // AttributeList, so it must be created as one.
    lb = new AttributeList([this](int row, int column) { CellLostFocus(row, column); }, this);
    lb->setObjectName(QStringLiteral("lb"));
    lb->setAccessibleName(QStringLiteral("Attributes"));
    lb->setToolTip(QString::fromUtf8("Click \u2022 for menu or type attribute and value"));
    lb->setModel(pItems);
    lb->setSelectionBehavior(QAbstractItemView::SelectRows);
    lb->setSelectionMode(QAbstractItemView::SingleSelection);
    lb->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked
        | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // Tab goes on to the next control instead of walking through the cells.
    lb->setTabKeyNavigation(false);
    lb->verticalHeader()->hide();
    lb->verticalHeader()->setDefaultSectionSize(16);
    lb->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    lb->horizontalHeader()->setStretchLastSection(true);
    lb->setColumnWidth(0, 20);
    lb->setColumnWidth(1, 130);
    lb->setColumnWidth(2, 20);
    lb->setShowGrid(false);
    // A view does not take ownership of its delegate, so lb is also given as the parent.
    lb->setItemDelegate(new CellDelegate([this] { UpdateSaveButton(); }, lb));
    // Mouse events of an item view arrive at its viewport; a filter on lb itself would miss the
    // clicks on the bullets.
    lb->viewport()->installEventFilter(this);

    pPlus = new QToolButton(this);
    pPlus->setText(QStringLiteral("+"));
    pPlus->setObjectName(QStringLiteral("PlusBtn"));
    pPlus->setAccessibleName(QStringLiteral("Add element"));
    pPlus->setToolTip(QStringLiteral("Adds a row for a new element"));
    pMinus = new QToolButton(this);
    pMinus->setText(QStringLiteral("-"));
    pMinus->setObjectName(QStringLiteral("MinusBtn"));
    pMinus->setAccessibleName(QStringLiteral("Delete element"));
    pMinus->setToolTip(QStringLiteral("Delete selected row"));
    for (QToolButton* button : { pPlus, pMinus }) {
        QFont bold = button->font();
        bold.setBold(true);
        button->setFont(bold);
        button->setFixedSize(25, 22);
    }
    btns = new OKCancelCC(this);
    btns->OKBtn()->setText(QStringLiteral("Save"));
    btns->EnableOKBtn(false);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(pName, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    buttons->addWidget(pPlus);
    buttons->addWidget(pMinus);
    buttons->addStretch();
    auto* body = new QVBoxLayout;
    body->setContentsMargins(22, 14, 20, 0);
    body->addWidget(heading);
    body->addLayout(nameRow);
    body->addWidget(lb, 1);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addLayout(body, 1);
    layout->addWidget(btns);
    SetCancelButton(btns->CancelBtn());

    // textChanged also fires for setText, so the name set by Prepare can enable Save before a key
    // is pressed.
    connect(pName, &QLineEdit::textChanged, this, [this] { UpdateSaveButton(); });
    connect(pPlus, &QToolButton::clicked, this, [this] { NewElement(); });
    connect(pMinus, &QToolButton::clicked, this, [this] { MinusBtn_Action(); });
    connect(btns, &OKCancelCC::HandleOKPress, this, [this] { btns_HandleOKPress(); });
    connect(btns, &OKCancelCC::HandleCancelPress, this, [this] {
        pResult.reset();
        reject();
    });
}

CSSDefWin::~CSSDefWin() = default;

// Rows are appended to what the list holds and nothing is cleared first, so a window serves one
// definition.
void CSSDefWin::Prepare(const std::shared_ptr<UserDefCSS>& definition)
{
    DialogBounds::Restore(this, objectName());
    pOriginal = definition;
    if (definition) {
        for (const auto& [property, value] : *definition)
            AddElement(property, value);
        // The name goes in after the rows: its change runs UpdateSaveButton, which needs them in
        // the list to enable Save.
        pName->setText(definition->KeyName().trimmed());
        lb->setFocus();
    } else {
        pName->setFocus();
    }
}

// QDialog's accept and reject both end here, so the bounds are stored after Save and Cancel alike,
// before the base class hides the window.
void CSSDefWin::done(int result)
{
    DialogBounds::Store(this, objectName());
    ModalTypeWindow::done(result);
}

std::shared_ptr<UserDefCSS> CSSDefWin::init(const std::shared_ptr<UserDefCSS>& definition)
{
    Prepare(definition);
    exec();
    return pResult;
}

void CSSDefWin::AddElement(const QString& property, const QString& value)
{
    pRows.AddRow(kBullet);
    const int row = pRows.LastIndex();
    pRows.SetCell(row, 1, property);
    pRows.SetCell(row, 2, kBullet);
    pRows.SetCell(row, 3, value);
}

void CSSDefWin::NewElement()
{
    AddElement(QString(), QString());
    const QModelIndex cell = pItems->index(pRows.LastIndex(), 1);
    // Making the cell current selects its row and lets CommitOpenEditor find the field that edit
    // opens.
    lb->setCurrentIndex(cell);
    lb->edit(cell);
}

// The number of rows counts here, not their contents: one empty row and a name enable Save, and
// SaveStyle then reports that it found nothing valid.
void CSSDefWin::UpdateSaveButton() { btns->EnableOKBtn(!pName->text().trimmed().isEmpty() && pRows.ListCount() > 0); }

void CSSDefWin::CellLostFocus(int row, int column)
{
    UpdateSaveButton();
    // The row may be gone by the time its editor closes, so the position is tested before the cell
    // is read.
    if (row < 0 || row >= pRows.ListCount())
        return;
    const QString text = pRows.Cell(row, column);
    // Blanks alone shrink to an empty string in either typed column, and values are normalised:
    // "12 px" in column 3 becomes "12px". A property with text in it stays as typed.
    if (text.trimmed().isEmpty() || column == 3)
        pRows.SetCell(row, column, CSSCatalogue::CheckValueEntry(text));
}

void CSSDefWin::HandleNameClick(int row)
{
    QMenu menu(this);
    for (const auto& [category, properties] : AttributesDict) {
        QMenu* sub = menu.addMenu(category);
        for (const QString& property : properties.split(u','))
            sub->addAction(property);
    }
    // A dismissed menu gives null, and an action that carries a submenu is a category, not a
    // property. The text is read while the menu, which owns the actions, still exists.
    if (const QAction* chosen = menu.exec(QCursor::pos()); chosen != nullptr && !chosen->menu())
        pRows.SetCell(row, 1, chosen->text());
}

// The menu has a parent as well as the returned pointer, so the pointer must be released before
// the parent is destroyed.
std::unique_ptr<QMenu> CSSDefWin::ValueMenu(const QString& property, QWidget* parent)
{
    const QString values = CSSCatalogue::GetValues(property);
    if (values.isEmpty())
        return nullptr;
    auto menu = std::make_unique<QMenu>(parent);
    // Must stay the same test as the first one in GetValues. It ensures that each value is six hex
    // digits, so that "#" and "FF9900" together name the chip's colour.
    const bool colours = property.contains(QLatin1String("color"), Qt::CaseInsensitive);
    for (const QString& value : values.split(u',')) {
        QAction* item = menu->addAction(value);
        if (colours) {
            QPixmap chip(20, 8);
            chip.fill(QColor(QLatin1Char('#') + value));
            item->setIcon(QIcon(chip));
        }
    }
    return menu;
}

void CSSDefWin::HandleValueClick(int row)
{
    const QString property = pRows.Cell(row, 1);
    // An empty property draws a beep, whereas one without a value list is passed over silently
    // below.
    if (property.isEmpty()) {
        pPrompts.Beep();
        return;
    }
    const std::unique_ptr<QMenu> menu = ValueMenu(property, this);
    if (!menu)
        return;
    if (const QAction* chosen = menu->exec(QCursor::pos()))
        // Templates go in as listed; the writer puts the number in place of the "X".
        pRows.SetCell(row, 3, chosen->text());
}

void CSSDefWin::MinusBtn_Action()
{
    const QModelIndex current = lb->currentIndex();
    // The current cell can outlast the selection, so both are checked; otherwise a row not shown
    // as selected could be removed.
    if (!current.isValid() || !lb->selectionModel()->isRowSelected(current.row())) {
        pPrompts.Beep();
        return;
    }
    pRows.RemoveRow(current.row());
}

// Checks the name first, then the rows from the top, and stops at the first refusal. The new
// definition stays local until the last row has passed, so a refusal never puts a half-filled one
// into pResult.
bool CSSDefWin::SaveStyle()
{
    const QString name = StyleNameRules::SanitizeName(pName->text());
    const std::shared_ptr<const LibraryStore> library = pLibraries.Library();
    const QString original = pOriginal ? pOriginal->KeyName() : QString();
    // A name is taken when the library has it and it is not the definition's own. Saving "Intro"
    // as "intro" therefore passes this test. Without a library no name is taken.
    const auto taken = [&library, &original](const QString& candidate) {
        return library && library->CSSDict.HasKey(candidate) && candidate.compare(original, Qt::CaseInsensitive) != 0;
    };
    if (const auto refusal = StyleNameRules::CSSNameRefusal(name, taken)) {
        pPrompts.myAlert(refusal->message, refusal->beep);
        return false;
    }
    auto result = std::make_shared<UserDefCSS>(name);
    int counted = 0;
    for (int row = 0; row < pRows.ListCount(); ++row) {
        const QString property = pRows.Cell(row, 1);
        const QString value = pRows.Cell(row, 3);
        // A row with only one half filled is skipped without a message and not counted.
        if (property.trimmed().isEmpty() || value.trimmed().isEmpty())
            continue;
        if (const auto refusal = StyleNameRules::CSSPairRefusal(property, value)) {
            pPrompts.myAlert(refusal->message, refusal->beep);
            return false;
        }
        // Blanks are taken out of the property, turning "float " into "float"; the value goes in
        // as the cell holds it.
        result->AddAttributeValue(QString(property).remove(u' '), value);
        ++counted;
    }
    if (counted == 0) {
        pResult.reset();
        pPrompts.myAlert(QStringLiteral("There were no valid elements to add to this style."), false);
        return false;
    }
    pResult = result;
    return true;
}

void CSSDefWin::btns_HandleOKPress()
{
    // A cell still open is part of what is saved.
    static_cast<AttributeList*>(lb)->CommitOpenEditor();
    // After a refusal the window stays open with its text, so the writer can correct it.
    if (!SaveStyle())
        return;
    // Runs only once a definition has been built, and before accept ends the modal loop, so the
    // stamp is made by the time init returns.
    pLibraries.StampStyleSave();
    accept();
}

// True means the click is used up and the table never sees it; false leaves columns 1 and 3 to the
// table's own selecting and editing. The point is in viewport coordinates, as indexAt expects.
bool CSSDefWin::lb_CellClick(const QPoint& at)
{
    const QModelIndex cell = lb->indexAt(at);
    if (!cell.isValid()) {
        pPrompts.Beep();
        return true;
    }
    // Taking the focus commits and closes a cell still open, so HandleValueClick reads the
    // property just typed.
    lb->setFocus();
    switch (cell.column()) {
    case 0:
        // The table does not get this press, so the row has to be selected here.
        lb->selectRow(cell.row());
        HandleNameClick(cell.row());
        return true;
    case 2:
        lb->selectRow(cell.row());
        HandleValueClick(cell.row());
        return true;
    default:
        return false;
    }
}

bool CSSDefWin::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pName && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Keys such as Shift have an empty text, and contains is true for an empty string; the
        // length test lets them through. Pasted text does not come this way and meets SanitizeName
        // in SaveStyle.
        if (text.size() == 1 && StyleNameRules::kRefusedNameChars.contains(text)) {
            pPrompts.Beep();
            return true;
        }
    } else if (watched == lb->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
            return lb_CellClick(mouse->position().toPoint());
    } else if (watched == lb->viewport() && event->type() == QEvent::ContextMenu) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("Add element"));
        // The menu has a single item, so any result but null means that one.
        if (menu.exec(static_cast<QContextMenuEvent*>(event)->globalPos()) != nullptr)
            NewElement();
        return true;
    }
    return ModalTypeWindow::eventFilter(watched, event);
}
