#pragma once

// The application's own help: the table from help page titles to page ids, and where a help
// request goes.

#include "foundation/OrderedDict.h"

#include <QString>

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

} // namespace AppHelp
