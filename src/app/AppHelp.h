#pragma once

// The application's own help: the table from help page titles to page ids, and where a help
// request goes.

#include "foundation/OrderedDict.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace AppHelp {

// The help-ID table read from "ZOV5 Help folder contents.txt": records end in carriage returns,
// field 1 is the page id and field 2 the title; a later title replaces an earlier one.
OrderedDict<QString, QString> ParseHelpIDs(const QString& text);

// What a help request shows.
struct HelpTarget {
    enum class Kind { Page, AnchorLookup };
    Kind kind = Kind::Page;
    // The page inside the help book ("html/<id>.html"); empty for the start page.
    QString page;
    QString anchor;
};

// A page id is given when it is neither empty nor "0". Page and anchor: that page at the anchor;
// an anchor alone: a look-up of the anchor; a page alone: that page; neither: the start page.
HelpTarget ShowAppHelpTarget(const QString& pageID, const QString& anchor);

// The help book's folder, its start page, and its tables in the resources folder.
inline const QString kHelpBookFolder = QStringLiteral("Quillory Help");
inline const QString kStartPage = QStringLiteral("index.html");
inline const QString kContentsPage = QStringLiteral("toc.html");
inline const QString kHelpIDsFile = QStringLiteral("ZOV5 Help folder contents.txt");
inline const QString kAnchorsFile = QStringLiteral("ZOV5 Help anchors.txt");

// The anchor table: records end in carriage returns, field 1 is the anchor and field 2 the id of
// the page that holds it; the first page that holds an anchor keeps it.
OrderedDict<QString, QString> ParseAnchors(const QString& text);

// The page id a help request names. Help buttons pass page ids, but a topic title passed in
// their place is looked up in the help-ID table (an unknown one gives the start page).
QString ResolvePageID(const QString& pageID, const OrderedDict<QString, QString>& helpIDs);

// The file URL that shows the request in the help book folder: the page at the anchor; for an
// anchor look-up the page that holds the anchor (the start page when none does). Empty when the
// page's file is not there.
QUrl HelpPageUrl(const QString& bookFolder, const HelpTarget& target, const OrderedDict<QString, QString>& anchors);

// Whether the help viewer follows a link itself: only to the files inside the folder. Web and
// mail addresses, and files elsewhere, open with the system.
bool StaysInViewer(const QUrl& url, const QString& bookFolder);

// Whether the help viewer can start. The web engine ends the whole process when it runs as root
// with its sandbox on, so for root the viewer runs only where the sandbox was turned off
// (QTWEBENGINE_DISABLE_SANDBOX, or --no-sandbox among QTWEBENGINE_CHROMIUM_FLAGS); otherwise help
// opens in the web browser.
bool ViewerCanRun(bool runsAsRoot, const QByteArray& disableSandbox, const QByteArray& chromiumFlags);

} // namespace AppHelp
