#pragma once

// The frames form of a site: the frameset page "<home>.html" in the output folder, and in its
// "html" folder the navigation page "navindex.html", "tocstyles.css" and the first page of the
// content frame, "index.html" (the home page text).

#include "export/ContentsList.h"
#include "export/HomePage.h"

#include <QString>

class BookSettings;
class UserPrompts;

namespace FramesSite {

// The frame the contents links open their pages in.
inline constexpr char16_t kContentFrame[] = u"contentframe";

// The frameset page's text: the navigation frame and the content frame side by side, the fixed
// width on the left (FrameFixedWidthPane 0) or on the right.
QString FramesetText(const BookSettings& book, const QString& suffix);

// Writes the frames files of a build. The "html" folder is made when missing; when it cannot
// be had the user is told and nothing more is written. The navigation page is left out when the
// book's index page file is missing or unreadable. The result is false when the book, the
// project window's tree or any of the files could not be had (the reason is in the run's error
// log or was told to the user); files written before a failure stay.
bool SaveFrameFiles(const ContentsRun& in, const QString& outputFolder, const BookSettings* book,
    const HomePage::IndexPageConverter& convert, UserPrompts& prompts);

} // namespace FramesSite
