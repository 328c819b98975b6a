#pragma once

// The anchors palette: every anchor of a book grouped under its page's heading, to drag onto a
// page editor's link strip as a link. Anchors of other books can be loaded beside the open
// book's; a popup switches between the books loaded.

#include "model/ListBoxModel.h"
#include "ui/CommandRouter.h"
#include "ui/MenusHost.h"
#include "ui/WinCheckWin.h"
#include "windows/links/BookAnchors.h"

#include <QList>

#include <functional>
#include <memory>

class EditorsHost;
class ListBoxItemModel;
class QComboBox;
class QDrag;
class QLabel;
class QTableView;
class RoundRectPopArrow;
class UserPrompts;
struct ModelContext;

class AnchorListWin final : public WinCheckWin, public RegisteredWindow, public CommandTarget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AnchorListWin)
public:
    // menus: the registry of open windows the palette is in while it is open; none leaves it out.
    AnchorListWin(ModelContext& model, EditorsHost* editors, UserPrompts& prompts, MenusHost* menus = nullptr,
        QWidget* parent = nullptr);
    ~AnchorListWin() override;

    // RegisteredWindow: the palette has no item of its own in the Window menu.
    QWidget* Widget() override { return this; }
    QString WindowMenuText() const override { return windowTitle(); }

    // Loads the book's anchors over its open database. keepBooks adds the book to those in the
    // popup; otherwise it is the only one.
    void LoadBookAnchors(const std::shared_ptr<BookSettings>& book, bool keepBooks);
    // Asks for another book's settings file and loads its anchors beside the others.
    void HandleOpenOtherBookAnchors();
    // Brings the palette to the front with the keys in its list.
    void TakeFocus();
    // Opens a row's page and selects its anchor there.
    void GoToFile(int row);
    // The text a row drags; none for a heading row or while no page editor is open.
    std::optional<QString> DragText(int row) const;
    // The drag of a row, from the list: its text as "LNKD" data and a picture of the text, in the
    // small system font, one row high and 4 pixels wider than the text. Null where DragText is none.
    QDrag* NewDrag(int row);

    // The settings file chooser; the system's file dialog unless replaced (tests answer it).
    std::function<QString()> ChooseSettingsFile;

    const ListBoxModel& Rows() const { return pRows; }
    QTableView* lb() const { return pList; }
    QComboBox* BooksPopupMenu() const { return pBooks; }
    RoundRectPopArrow* OpenOtherBookPopArrow() const { return pArrow; }

    // File > Close closes the palette, as Escape does.
    const MenuHandlerTable* MenuHandlers() const override { return &pHandlers; }
    void EnableMenuItems(MenuState& state) override;

Q_SIGNALS:
    void Closed();

protected:
    void Open() override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DisplayAnchors();
    bool isCurrentBook() const;
    void LoadBooksPopup(const std::shared_ptr<AnchorList>& items, bool keepBooks);
    void ShowBookPopupMenu(bool show);
    void PlaceList();
    int SelectedRow() const;
    void Unregister();

    ModelContext& pModel;
    EditorsHost* pEditors;
    UserPrompts& pPrompts;
    MenusHost* pMenus;
    WindowId pId = 0;
    std::shared_ptr<AnchorList> CurrentItems;
    QList<std::shared_ptr<AnchorList>> pBookLists;
    ListBoxModel pRows;
    ListBoxItemModel* pItems;
    QLabel* pLabel;
    RoundRectPopArrow* pArrow;
    QComboBox* pBooks;
    QTableView* pList;
    int pListTop = 46;
    MenuHandlerTable pHandlers;
};
