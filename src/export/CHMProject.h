#pragma once

// The HTML Help Workshop project file of a CHM build ("<title> HHP File.hhp" beside the html
// page folder) and the one help window it defines. The text is Windows-1252, the code page the
// compiler reads it in, with CR LF line ends.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class BookSettings;
class MSLocaleTable;

namespace CHMProject {

// The language written when the book names none, and the code used when the table lacks a name.
inline constexpr char16_t kDefaultLanguage[] = u"English (United States)";
inline constexpr char16_t kDefaultLocaleCode[] = u"409";

// Window flags of the HTML Help API: tri-pane, auto-sync, change-title and user-position, and
// the search tab that full-text search adds.
inline constexpr qint32 kNavPaneStyle = 0x20 | 0x100 | 0x2000 | 0x40000;
inline constexpr qint32 kSearchTab = 0x400;
// Toolbar buttons: expand (show/hide), back, forward, refresh, options, print.
inline constexpr qint32 kButtonShowHide = 0x2;
inline constexpr qint32 kButtonBack = 0x4;
inline constexpr qint32 kButtonForward = 0x8;
inline constexpr qint32 kButtonRefresh = 0x20;
inline constexpr qint32 kButtonOptions = 0x1000;
inline constexpr qint32 kButtonPrint = 0x2000;

// A value on one line of the project file: every run of line breaks and other control
// characters becomes one blank, so a value can never end its line or start a section.
QString LineValue(const QString& text);
// The title as the stem of the project's file names: a line value in which the characters that
// Windows refuses in a file name, and those outside Windows-1252, become "_" and trailing dots
// and blanks are dropped; "Help" when nothing is left.
QString FileStem(const QString& title);

// "<stem> HHP File.hhp" and "<stem>.chm"; the build driver names the old compiled file by the
// latter.
QString ProjectFileName(const BookSettings& book);
QString CompiledFileName(const BookSettings& book);

// The [WINDOWS] line of the help window "mainwindow", without line end.
QString CHMWindowDefinition(const BookSettings& book);

// The project file knows no character references: a character that Windows-1252 lacks is
// written as this.
inline constexpr char kReplacement = '?';
// The line a build's log gets when that happened.
inline constexpr char16_t kReplacedNote[]
    = u"The CHM project file cannot hold some characters of the book's title or language; they were written as \"?\".";

// The whole project file in Windows-1252: the book's options, its language looked up in locales,
// the help window, one "html/" line per entry of files (page file names such as "100003.htm")
// and one line per entry of extras (paths from the project's folder, such as
// "extras/My_Movie.mov"). replaced, when given, tells whether some character became
// kReplacement.
QByteArray ProjectFileText(const QStringList& files, const BookSettings& book, const MSLocaleTable& locales,
    bool* replaced = nullptr, const QStringList& extras = {});

// Whether the project file can name this file as it is: a name with a character outside
// Windows-1252, or one that LineValue would change, would name a file that is not there.
bool CanListFile(const QString& path);

// Writes the project file into the parent of pageFolder (the "html" folder), atomically and
// replacing an older one; false when that folder is missing or the file cannot be written. When
// some character had to be replaced, kReplacedNote is appended to log (when given). Of extras,
// the files CanListFile refuses are left out, each with a line in log.
bool SaveCHMProjectFile(const QString& pageFolder, const QStringList& files, const BookSettings& book,
    const MSLocaleTable& locales, QStringList* log = nullptr, const QStringList& extras = {});

} // namespace CHMProject
