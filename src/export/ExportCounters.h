#pragma once

// Small pieces of the build side: the counters of one HTML Help contents pass, the Info.plist
// entries that name a help book kept as a plain folder, and a count of a folder's pages.

#include <QString>

#include <memory>

class BookSettings;

// The counters one HTML Help contents pass carries through its walk over the page tree.
struct ExportInfo {
    // The book of the run; its ChapterSubIndex decides whether chapter pages list their pages.
    std::shared_ptr<BookSettings> bk;
    // Pages whose HTML holds the caption class: above 0, styles.css needs the caption rule.
    qint32 CaptionCount = 0;
    // Pages that could not be converted or written.
    qint32 Fail = 0;
    // Progress: 1 when the pass starts, one more per chapter entered (the root too) and per entry.
    qint32 FileCount = 0;
};

namespace ExportCounters {

// Whether the book can name itself in an application's Info.plist: an Apple Help book that is
// not built as a bundle, with a title and a destination folder.
bool CanCopyInfoplistKeys(const BookSettings* book);

// The CFBundleHelpBookFolder and CFBundleHelpBookName entries for the book, four lines each
// ended by a line end, the values escaped for a property list; empty when
// CanCopyInfoplistKeys is false.
QString InfoplistKeysText(const BookSettings* book);

// The visible items of the folder whose name ends in ".html" or ".htm" (ignoring case); a name
// that is just "html" or "htm" counts too. 0 for a missing folder.
qint32 HTMLFileCount(const QString& folder);

} // namespace ExportCounters
