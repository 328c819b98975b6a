#pragma once

// Which processes of this user on this computer hold a book open. Each holds a mark: a small
// file in a folder of the user's own in the temporary folder, named after the book's settings
// file and kept locked while the process holds the book. Every login of the user sees it, what
// its runtime folder may be; nothing is written in the book's folder. A mark goes when its
// holder lets it go or ends, and counts as gone once its holder died, since the lock dies with it.

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

class OpenBookMark final {
public:
    // What a mark tells of its holder.
    struct Holder {
        qint64 pid = 0;
        QString host;
        // The holder's display or terminal, and its login session, as far as they are known.
        QString display;
        QString session;
        QDateTime since;
    };

    // The holders of the book (its settings file) other than this process. The marks of holders
    // that died are removed on the way.
    static QList<Holder> OthersHolding(const QString& bookFile);
    // Marks the book as held by this process until the object goes; null when no mark can be
    // made (the book is then held without one).
    static std::unique_ptr<OpenBookMark> Take(const QString& bookFile);
    // The sentence that tells the writer of one holder: the process, its computer, display and
    // session, and since when.
    static QString Describe(const Holder& holder);
    // The folder of the marks; empty when no folder of the user's own can be had.
    static QString Folder();

    ~OpenBookMark();
    OpenBookMark(const OpenBookMark&) = delete;
    OpenBookMark& operator=(const OpenBookMark&) = delete;

private:
    OpenBookMark(QString path, int fd);

    QString pPath;
    int pFd = -1;
};
