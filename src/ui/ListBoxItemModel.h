#pragma once

// A Qt item model over a headless list box: one item row per visible row of the list, one
// column per list column. It follows the list's changes row by row, so a view over it keeps
// its selection and scroll position and never resets.

#include "model/ListBoxModel.h"

#include <QAbstractTableModel>

#include <functional>

class ListBoxItemModel final : public QAbstractTableModel, private ListBoxObserver {
    Q_OBJECT

public:
    // What a delegate needs to draw a row of a hierarchical list.
    enum Role {
        IndentRole = Qt::UserRole + 1, // int: the row's level
        FolderRole, // bool: the row is a folder row
        ExpandedRole, // bool: the folder row is expanded; settable
        RowTagRole, // FolderRefPtr
        CellTagRole, // the cell's own tag
    };

    // The list is not owned. The model becomes its observer, and shows no rows once the list is
    // destroyed or has taken another observer.
    explicit ListBoxItemModel(ListBoxModel* list, QObject* parent = nullptr);
    ~ListBoxItemModel() override;
    Q_DISABLE_COPY_MOVE(ListBoxItemModel)

    ListBoxModel* List() const { return pList; }

    // What a screen reader reads for a cell, where that is more than its text; empty reads the text.
    std::function<QString(int row, int column)> AccessibleText;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // A click on a heading: the list sorts its rows; a negative column leaves them.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    void RowsAboutToBeInserted(int first, int count) override;
    void RowsInserted(int first, int count) override;
    void RowsAboutToBeRemoved(int first, int count) override;
    void RowsRemoved(int first, int count) override;
    void ColumnCountAboutToChange(int newCount) override;
    void ColumnCountChanged() override;
    void CellsChanged(int firstRow, int lastRow, int firstColumn, int lastColumn) override;
    void ExpansionChanged(int row, bool expanded) override;
    void RowsAboutToBeReordered() override;
    void RowsReordered(const std::vector<int>& oldRows) override;
    void Detached() override;

    bool IsCheckBox(int column) const;

    ListBoxModel* pList;
    // Whether the column change under way adds columns (or removes them).
    bool pAddingColumns = false;
};
