#pragma once

// A report of problems grouped by page: each group's first line in bold, then its problem
// lines. Return, Enter or a double click on a row opens the row's page and selects the row's
// text there.

#include "model/ListBoxModel.h"
#include "ui/CommandRouter.h"
#include "ui/WinCheckWin.h"
#include "windows/reports/ReportItems.h"

class AppHost;
class ListBoxItemModel;
class QLabel;
class QTreeView;
class ReportsHost;

class InfoReportWin final : public WinCheckWin, public CommandTarget {
    Q_OBJECT
public:
    InfoReportWin(AppHost& host, ReportsHost& reports, const QString& title, const QString& label, const QString& kind,
        QWidget* parent = nullptr);
    ~InfoReportWin() override;

    QString Kind() const { return pKind; }
    void Append(const QString& text, const QString& key);
    // Lists the items appended so far, replacing what the list showed.
    void DisplayItems();

    QLabel* st = nullptr;
    QTreeView* lb = nullptr;
    ListBoxModel& List() { return pList; }

    const MenuHandlerTable* MenuHandlers() const override { return &pHandlers; }
    void EnableMenuItems(MenuState& state) override;

protected:
    void Open() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void GoToFile(int row);

    ReportsHost& pReports;
    QString pKind;
    ReportItems pItems;
    ListBoxModel pList;
    ListBoxItemModel* pModel = nullptr;
    MenuHandlerTable pHandlers;
};
