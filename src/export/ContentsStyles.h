#pragma once

// The style files of a build: the contents page's rules and "tocstyles.css", the pages'
// "styles.css", and the arrow pictures of collapsible contents. Style sheets are written as the
// UTF-8 bytes of their text, without a byte-order mark, atomically.

#include <QString>

class BookSettings;

namespace HTMLUtils {
class RunState;
}

namespace ContentsStyles {

inline constexpr char16_t kTOCStylesFile[] = u"tocstyles.css";
inline constexpr char16_t kStylesFile[] = u"styles.css";

// The contents page's rules: the collapsible rules (with the "body" rule) when CollapsedIndex
// is on or collapsible is set, else the rules of the bulleted lists with the book's list type;
// then, unless the target is CHM or the book keeps the default link styles, the link rules and
// a line end. Pass the collapsible flag given to SaveHTMLGetContentsText for the same contents.
QString SaveHTMLContentsStyles(const BookSettings& book, bool collapsible);

// Whether the path names a regular file with the suffix ".css", of at most
// RegularFiles::kMaxStyleSheetBytes: the only kind of file a book's own contents style sheet may
// name, since the build publishes it.
bool IsStyleSheetFile(const QString& path);

// The book's own contents style sheet when it is switched on but names some other kind of file,
// none, or one larger than RegularFiles::kMaxStyleSheetBytes; empty when it is off or usable.
QString RefusedCustomContentsCSS(const BookSettings& book);

// Writes cssText as fileName (one plain name) into folder, which must exist. For
// "tocstyles.css", a book with its own contents style sheet switched on and a style sheet file
// on disk has that file copied instead. False when nothing could be put in place.
bool SaveTOCStyleFile(const QString& cssText, const QString& folder, const QString& fileName, const BookSettings& book);

// Writes the book's "styles.css" into folder. hasCaptions: pages use the caption class;
// hasNavLinks: pages use the navigation-link class.
bool SaveStylesToCSSFile(
    HTMLUtils::RunState& run, const QString& folder, BookSettings& book, bool hasCaptions, bool hasNavLinks);

// Copies "down.gif" and "up.gif" from the application's resources into folder, made when
// missing. False when the folder is not given or cannot be made, or a picture is missing from
// the resources or could not be copied.
bool SaveUpDownGIFs(const QString& folder);

} // namespace ContentsStyles
