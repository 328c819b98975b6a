/*
 * Collects the choices for a table and writes its HTML into the text field given to init. The
 * constructor lays out the controls and ties them together: typing a count switches the Insert
 * button, and typing the column count also refreshes the tool tip of the widths button. Insert
 * gathers the controls into a TableLayout, lets TableTags turn it into text and puts that into the
 * field, then closes the window. Callers get the window from Instance and must then call init,
 * which sets the target and the starting counts.
 */
#include "windows/library/TableHelperWin.h"

#include "foundation/UserPrompts.h"
#include "model/UserDefCSS.h"
#include "platform/Preferences.h"
#include "ui/controls/SelfAdjustingCheckBox.h"
#include "ui/controls/ShowHelpBtn.h"
#include "ui/controls/StyleBevelBtn.h"
#include "ui/dialogs/OKCancelCC.h"
#include "ui/fields/NumsOnlyEditField.h"
#include "windows/library/TableCellWidthsWin.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>

namespace {

// The limit that leaving a count field enforces; it is lower than TableTags::kMaxCount, which
// bounds the generated table itself.
constexpr qint32 kMaxTypedCount = 100;
const QString kHelpTopic = QStringLiteral("Using the Table Helper");

QLabel* Label(const QString& text, const QRect& at, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(at);
    return label;
}

// Makes a field for whole numbers only. The object name identifies it and the help text becomes
// its tool tip; the parent owns it.
NumsOnlyEditField* CountField(const QString& name, const QString& help, const QRect& at, QWidget* parent)
{
    auto* field = new NumsOnlyEditField(parent);
    field->setObjectName(name);
    field->SetAllowDecimal(false);
    field->setToolTip(help);
    field->setGeometry(at);
    return field;
}

} // namespace

TableHelperWin* TableHelperWin::Instance(LibraryEditorHosts hosts, QWidget* parent)
{
    // The QPointer turns null by itself when the closed window is deleted, and that is how the
    // next call knows to make a new one. While a window is open, the hosts and parent passed in
    // are not used.
    static QPointer<TableHelperWin> open;
    if (open == nullptr) {
        open = new TableHelperWin(hosts, parent);
        // Closing must delete the window, or the pointer would stay set and the next use would
        // show the old widths and style.
        open->setAttribute(Qt::WA_DeleteOnClose);
    }
    open->show();
    open->raise();
    return open;
}

TableHelperWin::TableHelperWin(LibraryEditorHosts hosts, QWidget* parent)
    : ModalTypeWindow(parent)
    , pHosts(hosts)
{
    setObjectName(QStringLiteral("TableHelperWin"));
    setWindowTitle(QStringLiteral("Table Helper"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(276, 201);

    st[0] = Label(QStringLiteral("Columns:"), { 14, 14, 59, 20 }, this);
    pColFld = CountField(
        QStringLiteral("ColFld"), QStringLiteral("Number of table columns to display"), { 85, 14, 53, 22 }, this);
    st[1] = Label(QStringLiteral("Rows:"), { 156, 14, 35, 20 }, this);
    pRowFld = CountField(
        QStringLiteral("RowFld"), QStringLiteral("Number of table rows to display"), { 203, 14, 53, 22 }, this);
    pHeadingRowCB = new SelfAdjustingCheckBox(this);
    pHeadingRowCB->setObjectName(QStringLiteral("HeadingRowCB"));
    pHeadingRowCB->setGeometry(14, 53, 134, 20);
    pHeadingRowCB->SetCaption(QStringLiteral("Add Heading Row"));
    pHeadingRowCB->setToolTip(QStringLiteral("Check to include a heading row in table"));
    // The stored state is set before the toggled signal is connected further down, so opening the
    // window does not write the preference back.
    pHeadingRowCB->setChecked(Preferences::BooleanValue(kAddHeadingRowKey, false));
    st[2] = Label(QStringLiteral("Border:"), { 160, 53, 49, 20 }, this);
    pBorderFld = CountField(QStringLiteral("BorderFld"), QString(), { 213, 52, 43, 22 }, this);
    pZOVHTMLTagsCB = new QCheckBox(QStringLiteral("Include ZOVHTML tags"), this);
    pZOVHTMLTagsCB->setObjectName(QStringLiteral("ZOVHTMLTagsCB"));
    pZOVHTMLTagsCB->setGeometry(14, 85, 163, 20);
    pZOVHTMLTagsCB->setToolTip(QStringLiteral("Check to enclose table tags within <ZOVHTML> tags"));
    pZOVHTMLTagsCB->setChecked(Preferences::BooleanValue(kIncludeZOVHTMLKey, false));
    pStyleMenuBtn = new StyleBevelBtn(pHosts.libraries, this);
    pStyleMenuBtn->setObjectName(QStringLiteral("StyleMenuBtn"));
    pStyleMenuBtn->setText(QStringLiteral("Cell Style"));
    pStyleMenuBtn->setAccessibleName(QStringLiteral("Cell Style"));
    pStyleMenuBtn->setGeometry(14, 117, 130, 22);
    pCellWidthsBtn = new QPushButton(QStringLiteral("Cell Widths"), this);
    pCellWidthsBtn->setObjectName(QStringLiteral("CellWidthsBtn"));
    pCellWidthsBtn->setAutoDefault(false);
    pCellWidthsBtn->setGeometry(156, 119, 100, 20);
    pBtns = new OKCancelCC(this);
    pBtns->setGeometry(0, 155, 276, 40);
    pBtns->OKBtn()->setText(QStringLiteral("Insert"));
    pHelpBtn = new ShowHelpBtn(pHosts.style.help, this);
    pHelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    pHelpBtn->setFocusPolicy(Qt::NoFocus);
    pHelpBtn->setGeometry(14, 163, 24, 24);
    pHelpBtn->HelpID = kHelpTopic;
    pHelpBtn->WinHelp = kHelpTopic;
    SetCancelButton(pBtns->CancelBtn());

    for (QLabel* label : st)
        label->setBuddy(nullptr);
    // The labels are nobody's buddies, so the fields need accessible names of their own.
    pColFld->setAccessibleName(QStringLiteral("Columns"));
    pRowFld->setAccessibleName(QStringLiteral("Rows"));
    pBorderFld->setAccessibleName(QStringLiteral("Border"));
    // The tab order follows the layout from top to bottom and ends at the buttons. The help button
    // takes no focus and is therefore left out.
    setTabOrder(pColFld, pRowFld);
    setTabOrder(pRowFld, pHeadingRowCB);
    setTabOrder(pHeadingRowCB, pBorderFld);
    setTabOrder(pBorderFld, pZOVHTMLTagsCB);
    setTabOrder(pZOVHTMLTagsCB, pStyleMenuBtn);
    setTabOrder(pStyleMenuBtn, pCellWidthsBtn);
    setTabOrder(pCellWidthsBtn, pBtns);

    // The tool tip lists the widths of the columns in use, so a new column count changes it as
    // well.
    connect(pColFld, &QLineEdit::textChanged, this, [this] {
        EnableInsert(pColFld, pRowFld);
        SetCellWidthsBtnHelpTag();
    });
    connect(pRowFld, &QLineEdit::textChanged, this, [this] { EnableInsert(pRowFld, pColFld); });
    connect(pBorderFld, &QLineEdit::textChanged, this, [this] { EnableInsert(pBorderFld, pColFld); });
    // Leaving a count field has no signal with the field's value here; eventFilter watches for the
    // loss of focus instead.
    pColFld->installEventFilter(this);
    pRowFld->installEventFilter(this);
    connect(pHeadingRowCB, &QCheckBox::toggled, this,
        [](bool checked) { Preferences::SetBooleanValue(kAddHeadingRowKey, checked); });
    connect(pZOVHTMLTagsCB, &QCheckBox::toggled, this,
        [](bool checked) { Preferences::SetBooleanValue(kIncludeZOVHTMLKey, checked); });
    connect(pCellWidthsBtn, &QPushButton::clicked, this, [this] { CellWidthsBtn_Action(); });
    // The table is written first, because closing ends a window made by Instance.
    connect(pBtns, &OKCancelCC::HandleOKPress, this, [this] {
        InsertTableTags();
        close();
    });
    connect(pBtns, &OKCancelCC::HandleCancelPress, this, [this] { close(); });
}

// Setting the texts fires textChanged, so the starting counts also bring the Insert button and the
// tool tip up to date. The field is held through a QPointer, which turns null should the editor go
// away while the window is open.
void TableHelperWin::init(QTextEdit* field)
{
    fld = field;
    pColFld->setText(QStringLiteral("3"));
    pRowFld->setText(QStringLiteral("4"));
    pColFld->setFocus();
}

void TableHelperWin::EnableInsert(NumsOnlyEditField* changed, NumsOnlyEditField* other)
{
    pBtns->EnableOKBtn(!changed->text().isEmpty() && !other->text().isEmpty());
}

// 100 stays as it is and 101 becomes 100. A number too long for 32 bits is read as the largest one
// and so becomes 100 too; an empty field reads as 0 and stays empty.
void TableHelperWin::CapCount(NumsOnlyEditField* field)
{
    if (TableTags::ReadNumber(field->text()) > kMaxTypedCount)
        field->setText(QString::number(kMaxTypedCount));
}

bool TableHelperWin::eventFilter(QObject* watched, QEvent* event)
{
    // The count is capped on leaving the field rather than while typing, so the writer can pass
    // through a larger number on the way to a smaller one. The event goes on to the base class in
    // either case, and the field still handles its own loss of focus.
    if (event->type() == QEvent::FocusOut && (watched == pColFld || watched == pRowFld))
        CapCount(static_cast<NumsOnlyEditField*>(watched));
    return ModalTypeWindow::eventFilter(watched, event);
}

void TableHelperWin::SetCellWidthsBtnHelpTag()
{
    pCellWidthsBtn->setToolTip(TableTags::CellWidthsHelpTag(pCellWidths, TableTags::ReadNumber(pColFld->text())));
}

void TableHelperWin::CellWidthsBtn_Action()
{
    TableCellWidthsWin widths(pHosts.style.prompts, this);
    pCellWidths = widths.init(TableTags::ReadNumber(pColFld->text()), pCellWidths);
    // A blank width is kept as "0", which shows in the tool tip and gives the column no width
    // attribute.
    for (QString& width : pCellWidths) {
        if (width.isEmpty())
            width = QStringLiteral("0");
    }
    SetCellWidthsBtnHelpTag();
}

TableTags::TableLayout TableHelperWin::Layout() const
{
    TableTags::TableLayout layout;
    layout.columns = TableTags::ReadNumber(pColFld->text());
    layout.rows = TableTags::ReadNumber(pRowFld->text());
    layout.border = pBorderFld->text();
    // A menu value of 0 or less means no style is chosen. The class stays empty then, and also
    // when the chosen value has no definition.
    if (pStyleMenuBtn->MenuValue() > 0) {
        if (const std::shared_ptr<UserDefCSS> css = pStyleMenuBtn->Definition(pStyleMenuBtn->MenuValue()))
            layout.cellClass = css->KeyName();
    }
    layout.heading = pHeadingRowCB->isChecked();
    layout.wrapper = pZOVHTMLTagsCB->isChecked();
    layout.widths = pCellWidths;
    return layout;
}

void TableHelperWin::InsertTableTags()
{
    // No field was given, or its editor has been destroyed since; a beep takes the place of the
    // insertion.
    if (fld == nullptr) {
        pHosts.style.prompts.Beep();
        return;
    }
    // textCursor returns a copy. Inserting through it replaces the selection in the document, and
    // setting it back leaves the caret behind the table.
    QTextCursor cursor = fld->textCursor();
    cursor.insertText(TableTags::InsertTableTags(Layout()));
    fld->setTextCursor(cursor);
}
