#pragma once

// The index page row of the Folders page: the index page's name and a Set Index button whose
// menu makes a new index page, makes another index page the book's, or deletes a spare one.

#include <QWidget>

#include <functional>

class BookSettings;
class IndexPages;
class QLabel;
class QMenu;
class QToolButton;
class SettingsPageHost;

class IndexFileControlsContainer final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IndexFileControlsContainer)
public:
    IndexFileControlsContainer(SettingsPageHost& host, QWidget* parent = nullptr);

    void setName(const QString& name, BookSettings* settings);
    // The button is on while the book's database file exists.
    void EnableIndexBtn(const BookSettings* settings);
    void MakeDefaultIndex(BookSettings* settings);

    // The button's menu as a press builds it: Create, the index pages (each carrying its id),
    // Delete when there are two or more.
    void BuildMenu(QMenu& menu);
    // Carries out a chosen item of that menu.
    void HandleSetIndex(const QAction* action);

    QToolButton* SetIndexBtn() const { return pSetIndexBtn; }
    QLabel* nameSt() const { return pNameSt; }

    // The Folders page's outlet.
    std::function<void(const QString& key, const QVariant& value)> HandleSettingsChange;

private:
    IndexPages Pages() const;

    SettingsPageHost& pHost;
    BookSettings* book = nullptr;
    QLabel* pNameSt;
    QToolButton* pSetIndexBtn;
};
