/*
 * Turns help requests into file URLs inside the help book folder, and decides what the help viewer
 * may show. The two parsers build the tables that ResolvePageID and HelpPageUrl read.
 * ShowAppHelpTarget uses its page id as given, so a topic title has to go through ResolvePageID
 * first. No state is kept between calls.
 */
#include "app/AppHelp.h"

#include <QDir>
#include <QFileInfo>

namespace AppHelp {

OrderedDict<QString, QString> ParseHelpIDs(const QString& text)
{
    OrderedDict<QString, QString> table;
    for (const QString& record : text.split(u'\r')) {
        const QStringList fields = record.split(u'\t');
        // The record "12", tab, "Printing" is stored as "Printing" giving "12". QStringList::value
        // gives an empty string for a missing field, so short records do not fail.
        table.SetValue(fields.value(1), fields.value(0));
    }
    return table;
}

HelpTarget ShowAppHelpTarget(const QString& pageID, const QString& anchor)
{
    const bool hasPage = !pageID.isEmpty() && pageID != u"0";
    HelpTarget target;
    if (hasPage)
        target.page = QStringLiteral("html/") + pageID + QStringLiteral(".html");
    if (!anchor.isEmpty()) {
        target.anchor = anchor;
        if (!hasPage)
            target.kind = HelpTarget::Kind::AnchorLookup;
    }
    return target;
}

OrderedDict<QString, QString> ParseAnchors(const QString& text)
{
    OrderedDict<QString, QString> table;
    for (const QString& record : text.split(u'\r')) {
        const QStringList fields = record.split(u'\t');
        if (fields.size() >= 2 && !fields.at(0).isEmpty() && !table.HasKey(fields.at(0)))
            table.SetValue(fields.at(0), fields.at(1));
    }
    return table;
}

QString ResolvePageID(const QString& pageID, const OrderedDict<QString, QString>& helpIDs)
{
    bool number = false;
    pageID.toLongLong(&number);
    // "0" counts as a number and passes unchanged; ShowAppHelpTarget then treats it as no page.
    if (pageID.isEmpty() || number)
        return pageID;
    return helpIDs.Value(pageID);
}

QUrl HelpPageUrl(const QString& bookFolder, const HelpTarget& target, const OrderedDict<QString, QString>& anchors)
{
    if (bookFolder.isEmpty())
        return {};
    QString page = target.page;
    if (target.kind == HelpTarget::Kind::AnchorLookup) {
        const QString pageID = anchors.Value(target.anchor);
        // An anchor missing from the table leaves the page empty, which leads to the start page
        // below.
        if (!pageID.isEmpty())
            page = QStringLiteral("html/") + pageID + QStringLiteral(".html");
    }
    const QString file = QDir(bookFolder).filePath(page.isEmpty() ? kStartPage : page);
    if (!QFileInfo(file).isFile())
        return {};
    QUrl url = QUrl::fromLocalFile(file);
    if (!target.anchor.isEmpty())
        url.setFragment(target.anchor);
    return url;
}

bool StaysInViewer(const QUrl& url, const QString& bookFolder)
{
    if (!url.isLocalFile() || bookFolder.isEmpty())
        return false;
    // The closing slash keeps out neighbours: for "/help/Book", the file "/help/Book2/a.html" does
    // not match. Cleaning the link's path first resolves "..", so "/help/Book/../a.html" does not
    // match either.
    const QString folder = QDir::cleanPath(QFileInfo(bookFolder).absoluteFilePath()) + u'/';
    return QDir::cleanPath(url.toLocalFile()).startsWith(folder);
}

bool ViewerCanRun(bool runsAsRoot, const QByteArray& disableSandbox, const QByteArray& chromiumFlags)
{
    if (!runsAsRoot)
        return true;
    const QByteArray value = disableSandbox.trimmed();
    if (!value.isEmpty() && value != "0")
        return true;
    // Splitting at spaces makes only the whole word count, not a longer flag that contains it.
    return chromiumFlags.split(' ').contains("--no-sandbox");
}

} // namespace AppHelp
