/*
 * Builds the property list entries that name a book's help folder and title, and counts the HTML
 * files in a folder.
 */
#include "export/ExportCounters.h"

#include "foundation/TextHelpers.h"
#include "model/BookSettings.h"

#include <QDir>
#include <QFileInfo>

namespace ExportCounters {

namespace {

// Property lists are XML: the three characters that would break an element's text.
QString PlistEscaped(const QString& text)
{
    QString escaped = text;
    // The ampersand goes first: replaced last, it would turn the "&lt;" made from "<" into
    // "&amp;lt;".
    escaped.replace(u'&', QStringLiteral("&amp;"));
    escaped.replace(u'<', QStringLiteral("&lt;"));
    escaped.replace(u'>', QStringLiteral("&gt;"));
    return escaped;
}

} // namespace

bool CanCopyInfoplistKeys(const BookSettings* book)
{
    return book != nullptr && Text::Equals(book->Target(), kAppleTarget) && !book->isAppleBundle
        && !book->Title().isEmpty() && !book->DestFolder().isEmpty();
}

QString InfoplistKeysText(const BookSettings* book)
{
    if (!CanCopyInfoplistKeys(book))
        return {};
    // Cleaning drops a trailing slash, after which fileName would find nothing: "/out/Help/" gives
    // "Help".
    const QString folder = QFileInfo(QDir::cleanPath(book->DestFolder())).fileName();
    return QStringLiteral("   <key>CFBundleHelpBookFolder</key>\n   <string>") + PlistEscaped(folder)
        + QStringLiteral("</string>\n   <key>CFBundleHelpBookName</key>\n   <string>") + PlistEscaped(book->Title())
        + QStringLiteral("</string>\n");
}

// A missing folder also gives 0, and folders below this one are not searched.
qint32 HTMLFileCount(const QString& folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return 0;
    qint32 count = 0;
    const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        // The text after the last dot decides, so "a.b.htm" counts.
        const QString last = name.section(u'.', -1);
        if (Text::Equals(last, QStringLiteral("html")) || Text::Equals(last, QStringLiteral("htm")))
            ++count;
    }
    return count;
}

} // namespace ExportCounters
