#pragma once

// The home page and the contents page of a site without frames, and of a contents preview:
// "<home>.html" (the book's converted index page), "toc.html" (the contents) beside it and
// "tocstyles.css". The frames site takes the home page text from here too.

#include "export/ContentsList.h"

#include <QString>

#include <functional>

class BookSettings;
class FolderRef;
struct ModelContext;

namespace HomePage {

// The title of the contents page.
inline const QString kContentsTitle = QStringLiteral("Contents");

// The page converter's rendering of the book's index page as a complete document, with the
// run's style sheet in a style element of its head; empty when it cannot be rendered.
using IndexPageConverter = std::function<QString(const BookSettings& book)>;

// The fixed opening of index pages written by old versions; removed when the contents go on the
// home page. Its lines end in carriage returns.
QString LegacyPageHeader();

// "<id>.xml" of the project window's tree root in its source folder; empty without either.
QString IndexFile(const ModelContext& context);

// text without its first "<style>" ... "</style>" block and the character in front of it.
QString RemoveFirstStyleBlock(const QString& text);

// The home page: the converted index page, with a paragraph linking "toc.html" in front of
// "</body>" when the book asks for home links and neither puts the contents on the home page,
// nor shows the navigation box, nor uses frames. Empty without a book or when the conversion gives nothing.
QString SaveHTMLGetIndexText(const BookSettings* book, const IndexPageConverter& convert);

// The alert that refuses a build whose home page would share its name, in any letter case, with
// a file the build writes itself (the contents page, the frames navigation page, the style
// sheets); empty when the name is free.
QString ReservedNameAlert(const BookSettings& book);

// Writes the home page, and, when the tree has contents, "tocstyles.css" (not in a preview) and
// either "toc.html" or the contents inside the home page (ContentsOnHomePage). outputFolder
// empty means the book's destination. A frames book outside a preview needs nothing from here
// (true). False when the book, root or destination is missing, the output folder is not on
// disk, the project window has no index page, or a file could not be written (also noted in
// the run's error log); what was written before stays.
bool SaveHTMLIndex(const ContentsRun& in, const BookSettings* book, const FolderRef* root, bool collapsible,
    const QString& outputFolder, const IndexPageConverter& convert);

} // namespace HomePage
