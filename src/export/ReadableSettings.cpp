/*
 * Fill settles the font first, then the text size, the caption size, the sub-index size and the
 * frame width. The order matters, since captions and chapter lists fall back on a text size that
 * must be filled by then. The constructor saves the six values Fill can change and then calls it
 * on the caller's own book; the destructor writes them back. So the book must outlive the object,
 * and a change made to those values in between is lost.
 */
#include "export/ReadableSettings.h"

#include "foundation/Utilities.h"
#include "model/BookSettings.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "platform/TextDefaults.h"

namespace {

QString Points(qint32 size) { return Utilities::FormatAsInteger(size) + QStringLiteral(" pt"); }

// The preference's size when it is above 0, else 0.
qint32 PreferredSize(const QString& key)
{
    // A missing or negative preference comes out as 0, which the callers read as none set.
    const qint32 size = Preferences::IntegerValue(key, 0);
    return size > 0 ? size : 0;
}

} // namespace

// An empty list never enters the loop and so names none; a list such as "Arial", is decided at its
// A.
bool ReadableSettings::NamesNoFont(const QString& fontList)
{
    for (const QChar c : fontList) {
        if (!c.isSpace() && c != u',' && c != u'"' && c != u'\'')
            return false;
    }
    return true;
}

QStringList ReadableSettings::Fill(BookSettings& book)
{
    QStringList notes;
    if (NamesNoFont(book.Font())) {
        const QString preferred = Preferences::StringValue(PreferenceKeys::kDefaultTextFont, QString());
        // The preference is tested in the form FontList gives it, but the book gets it as stored.
        if (!NamesNoFont(BookSettings::FontList(preferred))) {
            book.Font(preferred);
        } else {
            book.Font(TextDefaults::kTextFont);
            notes.append(QStringLiteral("The book names no text font, nor does the preference \"")
                + PreferenceKeys::kDefaultTextFont + QStringLiteral("\": the pages use ") + TextDefaults::kTextFont
                + u'.');
        }
    }
    // A preference of 14 is taken silently; with 0 or -3 the default is used and a note added.
    if (book.Size() <= 0) {
        const qint32 preferred = PreferredSize(PreferenceKeys::kDefaultTextSize);
        book.Size(preferred > 0 ? preferred : TextDefaults::kTextSize);
        if (preferred == 0) {
            notes.append(QStringLiteral("The book has no text size, nor does the preference \"")
                + PreferenceKeys::kDefaultTextSize + QStringLiteral("\": the pages use ") + Points(book.Size()) + u'.');
        }
    }
    // A caption without a size of its own takes the text's, which its rule then leaves out.
    if (book.CaptionSize <= 0)
        book.CaptionSize = book.Size();
    if (book.ChapterSubIndex() && book.ChapterSubIndexSize() <= 0) {
        const bool chm = IsCHMTarget(book.Target());
        const QString key = chm ? PreferenceKeys::kWinLSubIndexFontSize : PreferenceKeys::kMacSubIndexSize;
        const qint32 preferred = PreferredSize(key);
        // Only the size belonging to the book's target is filled; the other keeps its value.
        const qint32 size = preferred > 0 ? preferred : book.Size();
        (chm ? book.CHMSubIndexFontSize : book.SubIndexFontSize) = size;
        if (preferred == 0) {
            notes.append(QStringLiteral("The book has no text size for the lists of a chapter's pages, nor does the "
                                        "preference \"")
                + key + QStringLiteral("\": they use the text size, ") + Points(size) + u'.');
        }
    }
    // Without frames, or for a CHM target, an empty width stays as it is and earns no note.
    if (book.UseFrames && !IsCHMTarget(book.Target()) && book.FrameFixedWidthPixels <= 0) {
        const qint32 preferred = PreferredSize(PreferenceKeys::kFrameFixedWidth);
        book.FrameFixedWidthPixels = preferred > 0 ? preferred : TextDefaults::kFramePanelWidth;
        if (preferred == 0) {
            notes.append(QStringLiteral("The book has no width for its fixed frame, nor does the preference \"")
                + PreferenceKeys::kFrameFixedWidth + QStringLiteral("\": the frame is ")
                + Utilities::FormatAsInteger(book.FrameFixedWidthPixels) + QStringLiteral(" pixels wide."));
        }
    }
    return notes;
}

// Members are initialised in the order the class declares them: pNotes must stay last there, or
// the copies would hold filled values.
ReadableSettings::ReadableSettings(BookSettings& book)
    : pBook(book)
    , pFont(book.FontAsSet())
    , pSize(book.Size())
    , pCaptionSize(book.CaptionSize)
    , pSubIndexSize(book.SubIndexFontSize)
    , pCHMSubIndexSize(book.CHMSubIndexFontSize)
    , pFrameWidth(book.FrameFixedWidthPixels)
    , pNotes(Fill(book))
{
}

ReadableSettings::~ReadableSettings()
{
    pBook.Font(pFont);
    pBook.Size(pSize);
    pBook.CaptionSize = pCaptionSize;
    pBook.SubIndexFontSize = pSubIndexSize;
    pBook.CHMSubIndexFontSize = pCHMSubIndexSize;
    pBook.FrameFixedWidthPixels = pFrameWidth;
}
