/*
 * Finds out which processes have a book open by means of lock files in a per-user folder. Take
 * writes a file named from BookKey and the process id and keeps it locked through the returned
 * object. OthersHolding tries the lock of each file with the same key, and a refused lock means a
 * live holder. MarkText and ParseMark must agree on the order of the lines.
 */
#include "platform/OpenBookMarks.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qsizetype kMaxMarkBytes = 4096;

// A folder only the user can use: theirs, not a link, closed to everyone else.
bool IsPrivateFolder(const QString& folder)
{
    struct stat st { };
    // lstat looks at the entry itself, so a link fails S_ISDIR even when it leads to a folder.
    // Mode 0700 passes the mask; 0750 leaves 050 and fails.
    return ::lstat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid()
        && (st.st_mode & 077) == 0;
}

// The marks of one book share a prefix: the book's settings file as one path, whatever link led
// to it.
QString BookKey(const QString& bookFile)
{
    const QFileInfo info(bookFile);
    // canonicalFilePath is empty for a file that does not exist, so the absolute path stands in
    // then.
    const QString path = info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
    return QString::fromLatin1(QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(32));
}

// Earlier names win, and a variable set to nothing counts as unset.
QString FirstSet(std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            return value;
    }
    return {};
}

QByteArray MarkText()
{
    QString display = FirstSet({ "WAYLAND_DISPLAY", "DISPLAY" });
    if (display.isEmpty() && ::isatty(STDIN_FILENO) != 0) {
        if (const char* tty = ::ttyname(STDIN_FILENO))
            display = QString::fromLocal8Bit(tty);
    }
    const QStringList lines { QString::number(QCoreApplication::applicationPid()), QSysInfo::machineHostName(), display,
        FirstSet({ "XDG_SESSION_ID" }), QDateTime::currentDateTimeUtc().toString(Qt::ISODate) };
    QString text;
    // A line feed inside a value would shift every later field in ParseMark.
    for (const QString& line : lines)
        text += QString(line).remove(u'\n') + u'\n';
    return text.toUtf8();
}

OpenBookMark::Holder ParseMark(const QByteArray& bytes)
{
    const QList<QByteArray> lines = bytes.split('\n');
    // A short or empty mark still parses: missing lines read as empty, which gives pid 0 and an
    // invalid date.
    const auto line = [&lines](int i) { return i < lines.size() ? QString::fromUtf8(lines.at(i)) : QString(); };
    OpenBookMark::Holder holder;
    holder.pid = line(0).toLongLong();
    holder.host = line(1);
    holder.display = line(2);
    holder.session = line(3);
    holder.since = QDateTime::fromString(line(4), Qt::ISODate);
    return holder;
}

} // namespace

QString OpenBookMark::Folder()
{
    const QString user = QDir(QDir::tempPath()).filePath(QStringLiteral("quillory-") + QString::number(::getuid()));
    ::mkdir(QFile::encodeName(user).constData(), 0700);
    // The result of mkdir is not looked at, since the folder may exist already; this check decides
    // for new and old folders alike.
    if (!IsPrivateFolder(user))
        return {};
    const QString marks = QDir(user).filePath(QStringLiteral("open-books"));
    ::mkdir(QFile::encodeName(marks).constData(), 0700);
    return IsPrivateFolder(marks) ? marks : QString();
}

QList<OpenBookMark::Holder> OpenBookMark::OthersHolding(const QString& bookFile)
{
    QList<Holder> holders;
    const QString folder = Folder();
    if (folder.isEmpty())
        return holders;
    const QString own = QString::number(QCoreApplication::applicationPid());
    const QString key = BookKey(bookFile);
    const QStringList marks = QDir(folder).entryList({ key + QStringLiteral("-*.mark") }, QDir::Files | QDir::System);
    for (const QString& name : marks) {
        // flock treats a second open of the same file as a separate holder, so without this skip
        // the process would be refused by its own lock and list itself.
        if (name == key + u'-' + own + QStringLiteral(".mark"))
            continue;
        const QString path = QDir(folder).filePath(name);
        // O_NONBLOCK keeps the open from waiting on a FIFO, and O_NOFOLLOW refuses a link.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            continue;
        // A lock that can be had has no holder any more: its process died.
        if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
            ::unlink(QFile::encodeName(path).constData());
            ::close(fd);
            continue;
        }
        QByteArray bytes(kMaxMarkBytes, '\0');
        const ssize_t read = ::read(fd, bytes.data(), std::size_t(bytes.size()));
        ::close(fd);
        bytes.truncate(read > 0 ? qsizetype(read) : 0);
        holders.append(ParseMark(bytes));
    }
    return holders;
}

std::unique_ptr<OpenBookMark> OpenBookMark::Take(const QString& bookFile)
{
    const QString folder = Folder();
    if (folder.isEmpty())
        return nullptr;
    const QString name = BookKey(bookFile) + u'-' + QString::number(QCoreApplication::applicationPid());
    // Made, locked and filled under a name no reader looks at, then put in place: a mark is never
    // seen unlocked while its holder lives.
    const QString partial = QDir(folder).filePath(name + QStringLiteral(".partial"));
    const QString path = QDir(folder).filePath(name + QStringLiteral(".mark"));
    ::unlink(QFile::encodeName(partial).constData());
    // O_EXCL fails on an existing name, hence the unlink before it. Without O_CLOEXEC a program
    // started from here would inherit the descriptor and could keep the lock after this process
    // ended.
    const int fd
        = ::open(QFile::encodeName(partial).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return nullptr;
    const QByteArray text = MarkText();
    // The lock belongs to the open file and not to its name, so it survives the rename, which also
    // replaces an old mark of the same name.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::write(fd, text.constData(), std::size_t(text.size())) != text.size()
        || ::rename(QFile::encodeName(partial).constData(), QFile::encodeName(path).constData()) != 0) {
        ::unlink(QFile::encodeName(partial).constData());
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<OpenBookMark>(new OpenBookMark(path, fd));
}

QString OpenBookMark::Describe(const Holder& holder)
{
    QString text = QStringLiteral("process ") + QString::number(holder.pid) + QStringLiteral(" on the computer \"")
        + holder.host + u'"';
    QStringList where;
    if (!holder.display.isEmpty())
        where.append(QStringLiteral("display ") + holder.display);
    if (!holder.session.isEmpty())
        where.append(QStringLiteral("login session ") + holder.session);
    // With display ":0" and no session this adds " (display :0)"; with neither, no brackets
    // appear.
    if (!where.isEmpty())
        text += QStringLiteral(" (") + where.join(QStringLiteral(", ")) + u')';
    if (holder.since.isValid())
        text += QStringLiteral(", since ") + holder.since.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    return text;
}

OpenBookMark::OpenBookMark(QString path, int fd)
    : pPath(std::move(path))
    , pFd(fd)
{
}

// The name goes before the lock does, so this path leaves no unlocked mark to be listed.
OpenBookMark::~OpenBookMark()
{
    ::unlink(QFile::encodeName(pPath).constData());
    ::close(pFd);
}
