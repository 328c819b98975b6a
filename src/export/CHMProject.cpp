#include "export/CHMProject.h"

#include "export/MSLocaleTable.h"
#include "export/Windows1252.h"
#include "foundation/BusyScope.h"
#include "foundation/Globals.h"
#include "model/BookSettings.h"
#include "platform/SafeFiles.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace CHMProject {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

bool BreaksLine(QChar c)
{
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

QString YesNo(bool value) { return value ? QStringLiteral("Yes") : QStringLiteral("No"); }

// The window title sits between double quotes and the workshop knows no escape for one inside.
QString QuotedTitle(const QString& title)
{
    QString text = LineValue(title);
    text.replace(u'"', u'\'');
    return u'"' + text + u'"';
}

} // namespace

QString LineValue(const QString& text)
{
    QString result;
    result.reserve(text.size());
    bool inBreak = false;
    for (const QChar c : text) {
        if (BreaksLine(c)) {
            if (!inBreak)
                result.append(u' ');
            inBreak = true;
            continue;
        }
        inBreak = false;
        result.append(c);
    }
    return result;
}

QString FileStem(const QString& title)
{
    const QString line = LineValue(title);
    QString stem;
    stem.reserve(line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        // The compiler reads the name in Windows-1252, so a character outside it could not name
        // the compiled file; a surrogate pair is one such character.
        if (c.isHighSurrogate() && i + 1 < line.size() && line[i + 1].isLowSurrogate())
            ++i;
        const bool refused = QStringView(u"\\/:*?\"<>|").contains(c) || Windows1252::Byte(c.unicode()) < 0;
        stem.append(refused ? QChar(u'_') : c);
    }
    // Windows drops these from the end of a name, and the compiled file would not match.
    while (!stem.isEmpty() && (stem.back() == u'.' || stem.back() == u' '))
        stem.chop(1);
    return stem.isEmpty() ? QStringLiteral("Help") : stem;
}

QString ProjectFileName(const BookSettings& book) { return FileStem(book.Title()) + QStringLiteral(" HHP File.hhp"); }

QString CompiledFileName(const BookSettings& book) { return FileStem(book.Title()) + QStringLiteral(".chm"); }

QString CHMWindowDefinition(const BookSettings& book)
{
    qint32 buttons = 0;
    if (book.HasShowHideBtn)
        buttons += kButtonShowHide;
    if (book.HasBackBtn)
        buttons += kButtonBack;
    if (book.HasForwardBtn)
        buttons += kButtonForward;
    if (book.HasRefreshBtn)
        buttons += kButtonRefresh;
    if (book.HasOptionsBtn)
        buttons += kButtonOptions;
    if (book.HasPrintBtn)
        buttons += kButtonPrint;
    const qint32 navStyle = book.HasCHMFullSearch ? kNavPaneStyle + kSearchTab : kNavPaneStyle;

    // Widened so that a far-off window cannot overflow its right or bottom edge.
    const qint64 right = qint64(book.WinLeft) + book.WinWidth;
    const qint64 bottom = qint64(book.WinTop) + book.WinHeight;

    const QString contents = book.HasCHMContents ? QStringLiteral("\"contents.hhc\"") : QString();
    const QString index = book.HasCHMIndex ? QStringLiteral("helpindex.hhk") : QString();
    return QStringLiteral("mainwindow=") + QuotedTitle(book.Title()) + u',' + contents + u',' + index
        + QStringLiteral(",\"html/index.htm\",\"html/index.htm\",,,,,") + Globals::WinHex(navStyle) + u','
        + QString::number(book.NavWidth()) + u',' + Globals::WinHex(buttons) + QStringLiteral(",[")
        + QString::number(book.WinLeft) + u',' + QString::number(book.WinTop) + u',' + QString::number(right) + u','
        + QString::number(bottom) + QStringLiteral("],0x0,0x0,,0,0,0,");
}

QByteArray ProjectFileText(const QStringList& files, const BookSettings& book, const MSLocaleTable& locales,
    bool* replaced, const QStringList& extras)
{
    const QString index = YesNo(book.HasCHMIndex);
    const QString language
        = book.CHMBaseLanguage.isEmpty() ? QString::fromUtf16(kDefaultLanguage) : book.CHMBaseLanguage;
    const QString code = locales.Code(language, QString::fromUtf16(kDefaultLocaleCode));

    QString text;
    text += QStringLiteral("[OPTIONS]") + kLineEnd;
    text += QStringLiteral("Auto Index=") + index + kLineEnd;
    text += QStringLiteral("Binary Index=") + index + kLineEnd;
    text += QStringLiteral("Compatibility=1.1 or later") + kLineEnd;
    text += QStringLiteral("Compiled file=") + CompiledFileName(book) + kLineEnd;
    if (book.HasCHMContents)
        text += QStringLiteral("Contents file=contents.hhc") + kLineEnd;
    text += QStringLiteral("Default Window=mainwindow") + kLineEnd;
    text += QStringLiteral("Default topic=html/index.htm") + kLineEnd;
    text += QStringLiteral("Display compile progress=No") + kLineEnd;
    text += QStringLiteral("Full-text search=") + YesNo(book.HasCHMFullSearch) + kLineEnd;
    if (book.HasCHMIndex)
        text += QStringLiteral("Index file=helpindex.hhk") + kLineEnd;
    text += QStringLiteral("Language=0x") + LineValue(code) + u' ' + LineValue(language) + kLineEnd;
    text += QStringLiteral("Title=") + LineValue(book.Title()) + kLineEnd;
    text += kLineEnd;
    text += QStringLiteral("[WINDOWS]") + kLineEnd;
    text += CHMWindowDefinition(book) + kLineEnd;
    text += kLineEnd + kLineEnd;
    text += QStringLiteral("[FILES]") + kLineEnd;
    for (const QString& file : files) {
        text += QStringLiteral("html/") + LineValue(file) + kLineEnd;
        BusyScope::Yield();
    }
    for (const QString& file : extras)
        text += LineValue(file) + kLineEnd;
    text += kLineEnd + kLineEnd;
    text += QStringLiteral("[INFOTYPES]");
    return Windows1252::WithReplacement(text, kReplacement, replaced);
}

bool CanListFile(const QString& path)
{
    if (LineValue(path) != path)
        return false;
    return std::all_of(path.begin(), path.end(), [](QChar c) { return Windows1252::Byte(c.unicode()) >= 0; });
}

bool SaveCHMProjectFile(const QString& pageFolder, const QStringList& files, const BookSettings& book,
    const MSLocaleTable& locales, QStringList* log, const QStringList& extras)
{
    if (pageFolder.isEmpty())
        return false;
    const QString outputFolder = QFileInfo(QDir::cleanPath(pageFolder)).absolutePath();
    if (!QFileInfo(outputFolder).isDir())
        return false;
    const QString path = SafeFiles::SafeChildPath(outputFolder, ProjectFileName(book));
    if (path.isEmpty())
        return false;
    QStringList listed;
    for (const QString& file : extras) {
        if (CanListFile(file))
            listed.append(file);
        else if (log != nullptr)
            log->append(QStringLiteral("The CHM project file cannot name \"") + file
                + QStringLiteral("\", so the help file will lack it: give it a name of Western (Windows-1252) "
                                 "characters."));
    }
    bool replaced = false;
    const QByteArray text = ProjectFileText(files, book, locales, &replaced, listed);
    if (!SafeFiles::AtomicWrite(path, text, SafeFiles::Sync::Deferred))
        return false;
    if (replaced && log != nullptr)
        log->append(QString::fromUtf16(kReplacedNote));
    return true;
}

} // namespace CHMProject
