#pragma once

// The project window's books list: one row per open book, its text the book's listing, its tag
// the book's settings and the settings file it was opened from. It tells its host what happens
// in the list through signals.

#include <QWidget>

#include <memory>
#include <vector>

class BookSettings;
class QListWidget;

class FilesListContainer final : public QWidget {
    Q_OBJECT
public:
    explicit FilesListContainer(QWidget* parent = nullptr);

    QListWidget* list() const { return pList; }
    // While set, a selection change only records the new row.
    bool ignore = false;

    int RowCount() const;
    int ListIndex() const;
    // Selecting in code raises the same signals as a click.
    void SetListIndex(int row);
    // Adds a row at the end with its text, book and settings file.
    void AddRow(const QString& text, std::shared_ptr<BookSettings> book, const QString& file);
    void RemoveRow(int row);
    void SetRowText(int row, const QString& text);
    // The text of a row; empty out of range.
    QString RowText(int row) const;

    // The book of the selected row or of a row; null out of range.
    std::shared_ptr<BookSettings> RowTag() const;
    std::shared_ptr<BookSettings> RowTag(int row) const;
    void SetRowTag(int row, std::shared_ptr<BookSettings> book);
    // The settings file of a row; empty out of range.
    QString RowFile(int row) const;

Q_SIGNALS:
    void DoubleClickList(int row);
    // The selected row changed; the row selected before (-1 for none).
    void ListChange(int previousRow);
    // Settings files dropped on the list, in drop order.
    void ListDropObject(const QStringList& files);
    void NoSelection();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void HandleChange();

    struct Row {
        std::shared_ptr<BookSettings> book;
        QString file;
    };
    QListWidget* pList;
    std::vector<Row> pRows;
    int pLastRow = -1;
};
