#pragma once

// Writes a complete help book of any size in the application's own formats, through the book
// model: the settings file, the index database with the page tree and every page's link and
// anchor rows, one page file per node (index page, chapters, pages) in the stored page RTF
// form, the pictures in the images folder and a placeholder library. Everything comes from one
// seed, so the same options give the same book.

#include <QString>
#include <QStringList>

struct BookOptions {
    QString folder; // created; must be empty or missing
    int pages = 10;
    int chapters = 0; // 0: about the square root of the pages
    quint32 seed = 1;
    QString title = QStringLiteral("Sample Help Book");
};

struct BookReport {
    QString settingsFile;
    QString databaseFile;
    int pageFiles = 0; // index page, chapters and pages
    int links = 0;
    int anchors = 0;
    int images = 0; // picture files written
};

namespace BookGenerator {

// The chapters a book of that many pages gets when none are asked for.
int DefaultChapterCount(int pages);

// The name of the placeholder library written into the book folder.
QString PlaceholderLibraryName();

// Writes the book; false with the reason in error (also what the model reported).
bool Generate(const BookOptions& options, BookReport* report, QString* error);

} // namespace BookGenerator
