#pragma once

// The single find results window: one row per hit of a book search, "Where" and "Match";
// a double-click, Return or Enter opens the hit's page and selects that hit there.

#include "model/ListBoxModel.h"
#include "ui/CommandRouter.h"
#include "ui/FindHandler.h"
#include "ui/WinCheckWin.h"
#include "windows/find/FindRef.h"

#include <memory>

class BookSettings;
class FindHost;
class ListBoxItemModel;
class QLabel;
class QTreeView;
class UserPrompts;

class FindResultsWin final : public WinCheckWin, public CommandTarget {
    Q_OBJECT
public:
    FindResultsWin(FindHost& host, UserPrompts& prompts, QWidget* parent = nullptr);
    ~FindResultsWin() override;

    // The open results window; null when none is open.
    static FindResultsWin* Current();

    // Lists the search's hits and shows the window; a note (why the search ended early) goes
    // under the heading.
    void Init(const FindHandlerPtr& handler, const QList<FindRef>& hits, const QString& note = QString());
    // Opens the hit of a row.
    void ShowFind(int row);

    QTreeView* lb() const { return pView; }
    QLabel* st() const { return pLabel; }
    ListBoxModel& List() { return *pList; }
    const FindHandlerPtr& Hndlr() const { return pHandler; }

    const MenuHandlerTable* MenuHandlers() const override { return &pHandlers; }
    void EnableMenuItems(MenuState& state) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The "Where" column's width is kept for the next window.
    void closeEvent(QCloseEvent* event) override;

private:
    // The list took the keys: a screen reader hears of the chosen hit, not only of the list.
    void TellReaderOfCurrentHit();
    FindHost& pHost;
    UserPrompts& pPrompts;
    FindHandlerPtr pHandler;
    QList<FindRef> pHits;
    // The book searched: a hit opens a page only while the project window shows that book, as
    // another book may hold pages of the same ids.
    std::weak_ptr<BookSettings> pBook;
    QString pBookFile;
    QString pBookTitle;
    std::unique_ptr<ListBoxModel> pList;
    ListBoxItemModel* pModel = nullptr;
    QTreeView* pView = nullptr;
    QLabel* pLabel = nullptr;
    MenuHandlerTable pHandlers;
    // The writer's width of the "Where" column was kept from an earlier window.
    bool pColumnStored = false;
};
