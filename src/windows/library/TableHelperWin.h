#pragma once

// The Table Helper: the counts of columns and rows, a border, a heading row, a cell class from
// the CSS definitions, column widths and the raw-HTML wrapper of a table whose HTML Insert puts
// in place of a page editor's selection. One at a time: Instance makes it when none is open,
// and closing ends it, so every use starts afresh but for the two check boxes, which the
// preferences keep. init returns at once; the dialog stays open, application-modal, until
// Insert or Cancel.

#include "ui/dialogs/ModalTypeWindow.h"
#include "windows/library/LibraryEditorHosts.h"
#include "windows/library/TableTags.h"

#include <QPointer>
#include <QStringList>

class NumsOnlyEditField;
class OKCancelCC;
class QCheckBox;
class QLabel;
class QPushButton;
class QTextEdit;
class SelfAdjustingCheckBox;
class ShowHelpBtn;
class StyleBevelBtn;

class TableHelperWin final : public ModalTypeWindow {
    Q_OBJECT
public:
    static inline const QString kAddHeadingRowKey = QStringLiteral("AddHeadingRow");
    static inline const QString kIncludeZOVHTMLKey = QStringLiteral("IncludeZOVHTMLChk");

    // The open Table Helper, or a new one, shown.
    static TableHelperWin* Instance(LibraryEditorHosts hosts, QWidget* parent = nullptr);

    explicit TableHelperWin(LibraryEditorHosts hosts, QWidget* parent = nullptr);

    // The field that receives the table; the counts start at 3 columns and 4 rows.
    void init(QTextEdit* field);

    // What Insert writes, from the controls as they stand.
    TableTags::TableLayout Layout() const;
    QStringList CellWidths() const { return pCellWidths; }

    NumsOnlyEditField* ColFld() const { return pColFld; }
    NumsOnlyEditField* RowFld() const { return pRowFld; }
    NumsOnlyEditField* BorderFld() const { return pBorderFld; }
    SelfAdjustingCheckBox* HeadingRowCB() const { return pHeadingRowCB; }
    QCheckBox* ZOVHTMLTagsCB() const { return pZOVHTMLTagsCB; }
    StyleBevelBtn* StyleMenuBtn() const { return pStyleMenuBtn; }
    QPushButton* CellWidthsBtn() const { return pCellWidthsBtn; }
    OKCancelCC* btns() const { return pBtns; }
    ShowHelpBtn* HelpBtn() const { return pHelpBtn; }

    void CellWidthsBtn_Action();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void InsertTableTags();
    void SetCellWidthsBtnHelpTag();
    void EnableInsert(NumsOnlyEditField* changed, NumsOnlyEditField* other);
    // Over 100 when the field is left: 100.
    void CapCount(NumsOnlyEditField* field);

    LibraryEditorHosts pHosts;
    QStringList pCellWidths;
    QPointer<QTextEdit> fld;

    QLabel* st[3] = { nullptr, nullptr, nullptr };
    NumsOnlyEditField* pColFld = nullptr;
    NumsOnlyEditField* pRowFld = nullptr;
    SelfAdjustingCheckBox* pHeadingRowCB = nullptr;
    NumsOnlyEditField* pBorderFld = nullptr;
    QCheckBox* pZOVHTMLTagsCB = nullptr;
    StyleBevelBtn* pStyleMenuBtn = nullptr;
    QPushButton* pCellWidthsBtn = nullptr;
    OKCancelCC* pBtns = nullptr;
    ShowHelpBtn* pHelpBtn = nullptr;
};
