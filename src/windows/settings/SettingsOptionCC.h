#pragma once

// The page chooser of the settings window: one row per page name, each row carrying the page it
// shows. The Format row (5) shows page 6 and the Contents row (6) page 5.

#include <QWidget>

#include <memory>

class ListBoxItemModel;
class ListBoxModel;
class QListView;

class SettingsOptionCC final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsOptionCC)
public:
    explicit SettingsOptionCC(QWidget* parent = nullptr);
    ~SettingsOptionCC() override;

    // Replaces the rows and selects the first, which raises OptionListChanged(0).
    void SetOptions(const QStringList& names);
    // Selects a row by its index, as a click does.
    void SelectRow(int row);
    int SelectedRow() const;
    int RowCount() const;
    QString RowText(int row) const;
    int RowPage(int row) const;
    QListView* OptionsList() const { return pView; }

Q_SIGNALS:
    void OptionListChanged(int page);

private:
    void OptionsList_Change();

    std::unique_ptr<ListBoxModel> pList;
    ListBoxItemModel* pModel;
    QListView* pView;
};
