#pragma once

// Finds the program that opens a file in an application given by name: an executable on the
// PATH (or an absolute path to one), a desktop entry id ("org.example.Editor" or with
// ".desktop"), or the name a desktop entry shows, ignoring case. The result is a program and its
// arguments for QProcess, never a shell command.

#include <QString>
#include <QStringList>

#include <optional>

struct LaunchCommand {
    QString program;
    QStringList arguments;

    friend bool operator==(const LaunchCommand&, const LaunchCommand&) = default;
};

namespace ApplicationResolver {

// Empty when the name resolves to nothing.
std::optional<LaunchCommand> Resolve(const QString& name, const QString& file);
// The command of a desktop entry file for the file; empty when it has no usable Exec line.
std::optional<LaunchCommand> FromDesktopEntry(const QString& desktopFile, const QString& file);
// An Exec line with its field codes filled: the file for %f, %F, %u and %U (added at the end when
// the line has none), the others dropped. The program comes first.
QStringList ExpandExec(const QString& exec, const QString& file);

} // namespace ApplicationResolver
