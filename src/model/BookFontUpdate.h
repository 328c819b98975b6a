#pragma once

// The base font of a book's pages. A page file names the font its text was written in; when that
// differs from the application's base font, which the page editor takes from its text area, the
// writer is told and every page of the book is rewritten for the base font. The check reads one
// page; the update runs over the whole tree, on a worker when the caller wants one, touching only
// the page files: not the index database, the settings or the tree in memory.

#include "model/FolderRef.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>

class Progress;
class UserPrompts;
struct ModelContext;

namespace BookFontUpdate {

// Told before the update; there is no way to decline it.
inline constexpr char16_t kUpdateNotice[] = u"Quillory needs to update font attributes stored on each Help book "
                                            u"page. This may take a moment.";
// The heading of the pages that could not be updated.
inline constexpr char16_t kFailureHeading[] = u"There was a problem updating the following pages:";

// Whether the node's page file stores a "textfont" that differs from the base font, ignoring
// case. False when either font is empty, and for no node, a missing page file or one that cannot
// be read.
bool PageFontDiffers(const ModelContext& context, const FolderRef* node);

// One page as the update needs it, taken from the tree before the walk starts, so that the walk
// never reads the tree that the window shows.
struct Page {
    qint32 id = 0;
    QString name;
};

struct Params {
    // The book's source folder, which holds the page files "<id>.xml".
    QString sourceFolder;
    // The font every page is given.
    QString baseFont;
    // In tree order: the root, then every node below it, depth first, siblings by sort order.
    QList<Page> pages;
    // The failures are told here once the walk has ended; null: nothing is shown.
    UserPrompts* prompts = nullptr;
    Progress* progress = nullptr;
    // Checked before each page; the pages not reached yet keep their old font.
    const std::atomic_bool* cancel = nullptr;
};

// The pages of the tree below root, root first, and the folder and font of the context.
Params ParamsFor(const ModelContext& context, const FolderRefPtr& root);

struct Result {
    // "<name> (ID: <id>)" for each page whose file is there but could not be rewritten, in walk
    // order.
    QStringList failures;
    qint32 rewritten = 0;
    bool cancelled = false;
};

// Gives every page file the base font ("textfont" and the RTF font table). A node without a page
// file (the tree root, a deleted page) is passed over; a page that fails does not stop the walk
// and is listed in one alert at the end. The new pages take their places together once the walk
// has ended (or was cancelled), after one sync.
Result UpdateFontsForAllPages(const Params& params);

// The alert listing the failures; empty when there are none.
QString FailureMessage(const QStringList& failures);

} // namespace BookFontUpdate
