#pragma once

// The chooser of a library set, a data index file or an item to import. Each use is a new
// dialog and one entry point; Escape and the close box cancel.

#include "ui/dialogs/ModalTypeWindow.h"

#include <QStringList>
#include <QVariant>

class OKCancelCC;
class QListWidget;

class LoadSetWin final : public ModalTypeWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoadSetWin)
public:
    // An import item: an id, a "-" and a name.
    struct ImportItem {
        qint32 id = 0;
        QString name;
    };
    // The id is the leading number of the part before the first "-" (0 when there is none);
    // the name is everything after that "-".
    static ImportItem ParseImportItem(const QString& item);

    explicit LoadSetWin(QWidget* parent = nullptr);

    // The chosen row's text (the id in import mode); a null variant on Cancel.
    QVariant init(const QStringList& items);
    // The chosen file's path, "" on Cancel; missing files are left out of the list.
    QString DataIndexSearchInit(const QStringList& files);
    // The chosen id, 0 on Cancel. A row whose id reads 0 answers the same: callers refuse 0.
    qint32 XMLImportFolderInit(const QStringList& items, bool isFile);
    // The import mode under another title.
    qint32 ImportInit(const QString& title, const QStringList& items);

    QListWidget* lb() const { return pLb; }
    OKCancelCC* btns() const { return pBtns; }

private:
    void SetContentSize(int width, int height);

    QListWidget* pLb;
    OKCancelCC* pBtns;
    QVariant result;
    QString type;
};
