#pragma once

// The links report: a floating list of the pages of the open book that link to other pages of
// it, taken when it opens. Double click or Return opens a row's page.

#include "model/ListBoxModel.h"
#include "ui/CommandRouter.h"
#include "ui/MenusHost.h"
#include "ui/WinCheckWin.h"
#include "windows/links/LinkRows.h"

class EditorsHost;
class ListBoxItemModel;
class QTableView;
class UserPrompts;
struct ModelContext;

class LinksWin final : public WinCheckWin, public RegisteredWindow, public CommandTarget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LinksWin)
public:
    // model: the project window's, whose map of pages and book the rows name. menus: the
    // registry of open windows the report is in while it is open; none leaves it out.
    LinksWin(ModelContext& model, EditorsHost* editors, UserPrompts& prompts, MenusHost* menus = nullptr,
        QWidget* parent = nullptr);
    ~LinksWin() override;

    static constexpr const char* kFirstColumnWidthKey = "LinkWinFirstColumnWidth";

    QString winType;
    void init(const LinkRows::LinksByPage& links, const QString& kind);

    QTableView* lb() const { return pList; }
    const ListBoxModel& Rows() const { return pRows; }
    // Opens the source page of a row; a negative row does nothing, and another book than the
    // listed one is told.
    void OpenTextWin(int row);
    // Brings the report to the front with the keys in its list.
    void TakeFocus();

    // File > Close closes the report, as Escape does.
    const MenuHandlerTable* MenuHandlers() const override { return &pHandlers; }
    void EnableMenuItems(MenuState& state) override;

    // RegisteredWindow: the report has no item of its own in the Window menu.
    QWidget* Widget() override { return this; }
    QString WindowMenuText() const override { return windowTitle(); }

protected:
    void Open() override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StoreColumnWidth();
    void Unregister();
    int SelectedRow() const;

    ModelContext& pModel;
    EditorsHost* pEditors;
    UserPrompts& pPrompts;
    MenusHost* pMenus;
    WindowId pId = 0;
    // The settings file of the book the rows were taken from.
    QString pListedBook;
    ListBoxModel pRows;
    ListBoxItemModel* pItems;
    QTableView* pList;
    MenuHandlerTable pHandlers;
};
