#pragma once

// A caption, the path of one folder (or file) of the book and a Choose button. It never asks or
// checks: Choose and a folder (for the contents style sheet, a .css file) dropped on the path go
// to the host, which shows what it accepts.

#include <QWidget>

class BookSettings;
class FilePathContainer;
class QLabel;
class QPushButton;

class FolderSelectorContainer final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FolderSelectorContainer)
public:
    explicit FolderSelectorContainer(QWidget* parent = nullptr);

    // One of "srcfolder", "dstfolder", "imgfolder", "customcontentsCSSFileIdentifier" (any case):
    // its caption, and the book's item of that kind when it has one.
    void init(const QString& identifier, const BookSettings* book);
    // Shows the item, named in its tooltip; the empty text shows none.
    void SetFile(const QString& item);

    FilePathContainer* path() const { return pPath; }
    QLabel* st() const { return pSt; }
    QPushButton* ChooseBtn() const { return pChooseBtn; }

Q_SIGNALS:
    void HandleChooseBtnClick();
    void HandleFolderItemDrop(const QString& folder);

private:
    void ReturnFromChooser();

    QLabel* pSt;
    FilePathContainer* pPath;
    QPushButton* pChooseBtn;
    QString contType;
    bool pTakesFiles = false;
};
