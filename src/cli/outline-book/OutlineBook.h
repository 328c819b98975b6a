#pragma once

// Writes a help book from reviewable text: an outline of the page tree and one text file per
// page, in a light markup. The application's own help and tutorial are kept this way and
// turned into books at build time.
//
// outline.txt: one line per page, "Title | name", indented by two blanks per level below the
// first line, which is the home page; its name is also the home page's file name. A page with
// pages under it is a chapter. Blank lines and lines starting with "#" are skipped.
//
// pages/<name>.txt: paragraphs separated by blank lines; the page's title comes first by itself.
//   "== Heading {anchor}"  a heading that is also an anchor
//   "* text"               a bulleted paragraph (one per line)
//   **bold**, __italic__, `typed text`
//   [text](name), [text](name#anchor), [text](#anchor), [text](https://...)

#include "BookGenerator.h"
#include "StyledPage.h"
#include "model/PageStore.h"

#include <QList>
#include <QString>

#include <functional>

namespace OutlineBook {

struct Node {
    QString title;
    QString name;
    int level = 0;
    int parent = -1;
    QList<int> children;
};

// The nodes in outline order; the first is the home page. Nothing, with the line and the reason
// in error, when a line has no name, a name repeats, a name is not a plain file name, or a line
// is indented deeper than one level below the line before it.
QList<Node> ParseOutline(const QString& text, QString* error);

struct PageContent {
    StyledPage page { QStringLiteral("Helvetica"), 12 };
    LinkDict links;
    AnchorDict anchors;
    // The text of the first paragraph after the title.
    QString description;
};

// The page id that a link to the page name (empty for the page itself) and anchor (empty for
// none) reaches; empty when there is no such page or the page has no such anchor.
using LinkResolver = std::function<QString(const QString& name, const QString& anchor)>;

// The page's styled text, links and anchors from its markup; false with the reason in error for
// a link to a page that does not exist, to an anchor that is not in its page, two links with the
// same text, an unclosed mark or an anchor name used twice. A link target names a page, a page
// and an anchor in it, an anchor of this page ("#anchor"), or a web address.
bool ReadPage(
    const QString& title, const QString& markup, const LinkResolver& resolve, PageContent& content, QString* error);

// The anchors a page's markup declares, in order.
QStringList AnchorNames(const QString& markup);

struct Result {
    QString settingsFile;
    // Page id and title of every node, in outline order.
    QList<std::pair<qint32, QString>> contents;
    // Every anchor and the page id it is in, in outline order.
    QList<std::pair<QString, qint32>> anchors;
};

// Writes the book of the source folder (outline.txt and pages/) into bookFolder, which must be
// empty or missing. Anchors are looked up in the whole book: one in two pages is refused.
bool Generate(const QString& sourceFolder, const QString& bookFolder, Result* result, QString* error);

// "id<TAB>title" records, each ended by a carriage return.
QString ContentsText(const Result& result);
// "anchor<TAB>id" records, each ended by a carriage return.
QString AnchorsText(const Result& result);

} // namespace OutlineBook
