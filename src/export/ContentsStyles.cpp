/*
 * Produces the style rules of the contents page and puts style sheets and arrow pictures into a
 * build's folders. Both style sheet writers end in SaveTOCStyleFile, which works out the target
 * path and either copies the book's own contents style sheet or writes the text it was given.
 * Whether the book's own file is usable is decided by IsStyleSheetFile, so the copy and the report
 * of a refused file follow the same test.
 */
#include "export/ContentsStyles.h"

#include "export/CollapsibleContents.h"
#include "export/ContentsList.h"
#include "export/ExportFolders.h"
#include "export/ExportImages.h"
#include "foundation/TextHelpers.h"
#include "foundation/Utilities.h"
#include "html/BookStyleSheet.h"
#include "html/HTMLUtils.h"
#include "html/StyleText.h"
#include "model/BookSettings.h"
#include "platform/FilesAndFolders.h"
#include "platform/RegularFiles.h"
#include "platform/SafeFiles.h"

#include <QFileInfo>

namespace ContentsStyles {

namespace {

using ContentsList::kEOL;

QString BulletedStyles(const BookSettings& book)
{
    const QString font = book.Font();
    const QString size = Utilities::FormatAsInteger(book.Size());
    QStringList lines = {
        QStringLiteral("h1 {"),
        QStringLiteral("  font-family: ") + font + u';',
        QStringLiteral("  font-size: ") + Utilities::FormatAsInteger(book.Size() + 2) + QStringLiteral("pt;"),
        QStringLiteral("}"),
        QStringLiteral("body, p, td {"),
        QStringLiteral("  font-family: ") + font + u';',
        QStringLiteral("  font-size: ") + size + QStringLiteral("pt;"),
        QStringLiteral("  color: black;"),
        QStringLiteral("  text-decoration: none;"),
        QStringLiteral("}"),
        QStringLiteral("ul {"),
        QStringLiteral("  line-height: 150%;"),
        QStringLiteral("}"),
        QStringLiteral("li {"),
        QStringLiteral("  line-height: 150%;"),
    };
    // The browser's own bullet needs no rule.
    if (!Text::Equals(book.ContentsListType, QStringLiteral("bullet")))
        lines.append(QStringLiteral("list-style-type: ") + book.ContentsListType);
    // Closes the li rule, left open above so that the list type can go in as its last declaration,
    // where CSS needs no semicolon.
    lines.append(QStringLiteral("}"));
    return lines.join(kEOL) + kEOL;
}

} // namespace

QString SaveHTMLContentsStyles(const BookSettings& book, bool collapsible)
{
    // The condition has to match the one in SaveHTMLGetContentsText, or the page would get the
    // rules for the other form of contents.
    QString text = book.CollapsedIndex || collapsible ? CollapsibleContents::SaveCollapsibleHTMLStyles(book, false)
                                                      : BulletedStyles(book);
    if (!IsCHMTarget(book.Target()) && !book.linkdefault)
        text += BookStyleSheet::LinkStyleStr(book) + kEOL;
    return StyleText::ForStyleElement(text);
}

bool IsStyleSheetFile(const QString& path)
{
    // The suffix is compared first, so a path such as "notes.txt" is turned down before the file
    // itself is checked.
    return QFileInfo(path).suffix().compare(u"css", Qt::CaseInsensitive) == 0
        && RegularFiles::Check(path, RegularFiles::kMaxStyleSheetBytes) == RegularFiles::ReadResult::Ok;
}

QString RefusedCustomContentsCSS(const BookSettings& book)
{
    if (!book.UseCustomContentsCSS || book.CustomContentsCSSFile.isEmpty()
        || IsStyleSheetFile(book.CustomContentsCSSFile))
        return {};
    return book.CustomContentsCSSFile;
}

bool SaveTOCStyleFile(const QString& cssText, const QString& folder, const QString& fileName, const BookSettings& book)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    const QString target = SafeFiles::SafeChildPath(folder, fileName);
    if (target.isEmpty())
        return false;
    // A custom file that fails the test falls through to the generated text, but a failed copy
    // returns false without that fallback.
    if (Text::Equals(fileName, QString::fromUtf16(kTOCStylesFile)) && book.UseCustomContentsCSS
        && !book.CustomContentsCSSFile.isEmpty() && IsStyleSheetFile(book.CustomContentsCSSFile))
        return ExportFolders::CopyFileReplacing(book.CustomContentsCSSFile, target, SafeFiles::Sync::Deferred);
    return SafeFiles::AtomicWrite(target, cssText.toUtf8(), SafeFiles::Sync::Deferred);
}

bool SaveStylesToCSSFile(
    HTMLUtils::RunState& run, const QString& folder, BookSettings& book, bool hasCaptions, bool hasNavLinks)
{
    const QString text = BookStyleSheet::StyleDefinitionContent(run, book, hasCaptions, hasNavLinks);
    // The custom contents style sheet never stands in for this name.
    return SaveTOCStyleFile(text, folder, QString::fromUtf16(kStylesFile), book);
}

bool SaveUpDownGIFs(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    // Success is judged by looking at the disk again, not by what the call reports.
    if (!QFileInfo(folder).isDir())
        Globals::CreatePublicFolder(folder);
    if (!QFileInfo(folder).isDir())
        return false;
    bool ok = true;
    for (const QString& name : { QStringLiteral("down"), QStringLiteral("up") }) {
        const QString picture = ExportImages::GetUpDownGIF(name);
        const QString target = SafeFiles::SafeChildPath(folder, name + QStringLiteral(".gif"));
        // The running result stands last: in front it would short-circuit, and "up" would not be
        // copied after "down" had failed.
        ok = !picture.isEmpty() && !target.isEmpty()
            && ExportFolders::CopyFileReplacing(picture, target, SafeFiles::Sync::Deferred) && ok;
    }
    return ok;
}

} // namespace ContentsStyles
