#pragma once

// The default page "html/index.htm" of a CHM build (the book's index page in a short head) and
// the keyword index "helpindex.hhk" beside the html folder. The keywords themselves are in each
// page's head, so the index file holds an empty list.

#include <QByteArray>
#include <QString>

class BookSettings;

namespace CHMIndex {

inline constexpr char16_t kDefaultFile[] = u"index.htm";
inline constexpr char16_t kIndexFile[] = u"helpindex.hhk";

// index.htm: its own lines end in CR LF; the title is the book's title as stored, and the body
// (the inner part of the index page's body) goes in unchanged, directly followed by "</body>".
QString DefaultFileText(const QString& title, const QString& body);

// Writes index.htm into pageFolder as UTF-8, the charset its head names, replacing an older
// one. False when the folder is missing or the write fails.
bool SaveCHMDefaultFile(const QString& pageFolder, const BookSettings& book, const QString& body);

// helpindex.hhk: the same nine CR LF lines for every book, in Windows-1252 as contents.hhc is.
QByteArray IndexFileText();

// Writes helpindex.hhk into the parent of pageFolder, replacing an older one. False when the
// folder is missing or the write fails.
bool SaveCHMIndexFile(const QString& pageFolder);

// A short help text about the tabs of the help window, for callers that want one.
QString CHMDefaultFileText();

} // namespace CHMIndex
