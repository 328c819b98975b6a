/*
 * Turns an application name and a file into a program and its argument list, reading the desktop
 * entry files itself. Resolve tries an executable, then an entry with that id, then a scan for an
 * entry with that displayed name. Both entry routes end in FromDesktopEntry, which has ExpandExec
 * put the file into the Exec line and FindProgram look up its first word. Nothing is kept between
 * calls, so each one sees the files as they are then.
 */
#include "ui/controls/ApplicationResolver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

namespace {

// The keys of the [Desktop Entry] group that are not localised.
QHash<QString, QString> ReadDesktopEntry(const QString& path)
{
    // A file that cannot be opened gives an empty hash, which callers see as an entry without Name
    // or Exec.
    QHash<QString, QString> keys;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    QTextStream in(&f);
    bool inEntry = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            // Any other group header ends the reading of keys, so the Exec of a group such as
            // [Desktop Action New] is not taken for the main one.
            inEntry = line == u"[Desktop Entry]";
            continue;
        }
        // Only the first "=" divides the line: "Exec=app --opt=1" gives the value "app --opt=1".
        const qsizetype eq = line.indexOf(u'=');
        if (!inEntry || eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        // Translated keys such as "Name[de]" are passed over, and the first of two equal keys
        // wins.
        if (!key.contains(u'[') && !keys.contains(key))
            keys.insert(key, line.mid(eq + 1).trimmed());
    }
    return keys;
}

QString FindProgram(const QString& program)
{
    if (program.isEmpty())
        return {};
    if (QFileInfo(program).isAbsolute()) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable() ? program : QString();
    }
    return QStandardPaths::findExecutable(program);
}

std::optional<QString> DesktopEntryNamed(const QString& name)
{
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        const QDir dir(folder);
        // Sorted by file name, so that among entries with the same Name in one folder the choice
        // is predictable. An earlier folder wins over a later one.
        const QStringList entries = dir.entryList({ QStringLiteral("*.desktop") }, QDir::Files, QDir::Name);
        for (const QString& entry : entries) {
            const QString path = dir.filePath(entry);
            if (ReadDesktopEntry(path).value(QStringLiteral("Name")).compare(name, Qt::CaseInsensitive) == 0)
                return path;
        }
    }
    return std::nullopt;
}

} // namespace

namespace ApplicationResolver {

QStringList ExpandExec(const QString& exec, const QString& file)
{
    QStringList out;
    bool placed = false;
    // The line is split before the file goes in, so a path with spaces stays one argument.
    for (const QString& word : QProcess::splitCommand(exec)) {
        QString expanded;
        bool dropped = false;
        for (qsizetype i = 0; i < word.size(); ++i) {
            // A "%" at the very end of a word has no code after it and is kept as it is.
            if (word.at(i) != u'%' || i + 1 >= word.size()) {
                expanded += word.at(i);
                continue;
            }
            const QChar code = word.at(++i);
            if (code == u'%') {
                expanded += u'%';
            } else if (code == u'f' || code == u'F' || code == u'u' || code == u'U') {
                // The file may stand inside a word: "--open=%f" with /tmp/a.txt becomes
                // "--open=/tmp/a.txt".
                expanded += file;
                placed = true;
            } else if (word.size() == 2) {
                // A lone "%i" removes the whole word, rather than leave an empty argument; in
                // "--x%i" only the code goes, leaving "--x".
                dropped = true;
            }
        }
        if (!dropped)
            out.append(expanded);
    }
    // An empty line stays empty, which tells FromDesktopEntry that there is no command.
    if (!placed && !out.isEmpty())
        out.append(file);
    return out;
}

std::optional<LaunchCommand> FromDesktopEntry(const QString& desktopFile, const QString& file)
{
    const QHash<QString, QString> keys = ReadDesktopEntry(desktopFile);
    QStringList words = ExpandExec(keys.value(QStringLiteral("Exec")), file);
    if (words.isEmpty())
        return std::nullopt;
    const QString program = FindProgram(words.takeFirst());
    if (program.isEmpty())
        return std::nullopt;
    return LaunchCommand { program, words };
}

std::optional<LaunchCommand> Resolve(const QString& name, const QString& file)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QString program = FindProgram(trimmed);
    if (!program.isEmpty())
        return LaunchCommand { program, { file } };
    if (!trimmed.contains(u'/')) {
        const QString id = trimmed.endsWith(QStringLiteral(".desktop"), Qt::CaseInsensitive)
            ? trimmed
            : trimmed + QStringLiteral(".desktop");
        // An entry found by id is final: if it has no usable command, the result is empty and the
        // scan by name is not tried.
        const QString entry = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id);
        if (!entry.isEmpty())
            return FromDesktopEntry(entry, file);
    }
    if (const std::optional<QString> entry = DesktopEntryNamed(trimmed))
        return FromDesktopEntry(*entry, file);
    return std::nullopt;
}

} // namespace ApplicationResolver
