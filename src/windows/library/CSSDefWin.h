#pragma once

// The "Define CSS" window of one CSS definition: a name and a list of property and value rows,
// filled by typing or from the catalogue's category and value menus (the bullets in columns 0
// and 2). Save builds a new definition; the one it was given is only read.

#include "model/ListBoxModel.h"
#include "ui/dialogs/ModalTypeWindow.h"
#include "windows/library/CSSCatalogue.h"

#include <memory>

class LibrariesHost;
class ListBoxItemModel;
class OKCancelCC;
class QLineEdit;
class QMenu;
class QTableView;
class QToolButton;
class UserDefCSS;
class UserPrompts;

class CSSDefWin final : public ModalTypeWindow {
    Q_OBJECT
public:
    CSSDefWin(UserPrompts& prompts, LibrariesHost& libraries, QWidget* parent = nullptr);
    ~CSSDefWin() override;

    // Shows the window for the definition, or a new one for null; the new definition after
    // Save, null after Cancel or the close box.
    std::shared_ptr<UserDefCSS> init(const std::shared_ptr<UserDefCSS>& definition);
    // Fills the window without showing it.
    void Prepare(const std::shared_ptr<UserDefCSS>& definition);

    void AddElement(const QString& property, const QString& value);
    // A new empty row, its property cell open for typing.
    void NewElement();
    // The category menu of a row (column 0) and its value menu (column 2); each sets its cell
    // when the writer chooses an item.
    void HandleNameClick(int row);
    void HandleValueClick(int row);
    // A cell the writer edited lost the focus.
    void CellLostFocus(int row, int column);
    bool SaveStyle();
    void btns_HandleOKPress();
    void MinusBtn_Action();

    // The value menu of a property as the writer sees it; empty when it has none.
    static std::unique_ptr<QMenu> ValueMenu(const QString& property, QWidget* parent);

    ListBoxModel& Rows() { return pRows; }
    QTableView* List() const { return lb; }
    QLineEdit* NameFld() const { return pName; }
    OKCancelCC* Buttons() const { return btns; }
    QToolButton* PlusBtn() const { return pPlus; }
    std::shared_ptr<UserDefCSS> Result() const { return pResult; }

    // Keeps the window's bounds for its next use.
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateSaveButton();
    bool lb_CellClick(const QPoint& at);

    UserPrompts& pPrompts;
    LibrariesHost& pLibraries;
    CSSCatalogue::AttributesTable AttributesDict;
    ListBoxModel pRows;
    ListBoxItemModel* pItems = nullptr;
    std::shared_ptr<UserDefCSS> pOriginal;
    std::shared_ptr<UserDefCSS> pResult;
    QLineEdit* pName = nullptr;
    QTableView* lb = nullptr;
    QToolButton* pPlus = nullptr;
    QToolButton* pMinus = nullptr;
    OKCancelCC* btns = nullptr;
};
