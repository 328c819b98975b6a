#pragma once

// A read-only path in a white box with a thin black border. A file or folder dropped on it is
// handed to the host (HandleFileDrop), which decides: the field shows an item only through
// SetFile. Of several items dropped, only the first counts.

#include <QFrame>
#include <QStringList>

class QLabel;
class QMimeData;

class FilePathContainer final : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FilePathContainer)
public:
    explicit FilePathContainer(QWidget* parent = nullptr);

    // The items the field takes by drop: files with these name extensions (ignoring case), and
    // folders when folders is true. Nothing until this is called.
    void init(const QStringList& extensions, bool folders = false);
    // Whether the item at the path is of a kind the field takes.
    bool AcceptsDrop(const QString& path) const;

    // Shows the item's path ("" for none) and keeps it.
    void SetFile(const QString& item);
    QString file() const { return pFile; }
    QLabel* pathtext() const { return pPathtext; }

Q_SIGNALS:
    void HandleFileDrop(const QString& file);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The first dropped item when it is a local file of an accepted kind; "" otherwise.
    QString DroppedItem(const QMimeData* mime) const;

    QLabel* pPathtext;
    QStringList pExtensions;
    bool pFolders = false;
    QString pFile;
};
