/*
 * Walks the text for quick-style chunks and merges the formats of each named style over its chunk,
 * tags included. Names the library lacks are collected as styles built from the chunk's own look,
 * and with reportMissing they are stored in the library and then announced. The page form wraps
 * the same walk between reading and writing RTF. Text search counts positions from 1 and the
 * document from 0, so the two are converted where a chunk is selected.
 */
#include "windows/editor/QuickStyleCheck.h"

#include "foundation/TextHelpers.h"
#include "foundation/UserPrompts.h"
#include "model/PageMarkup.h"
#include "model/PageStore.h"
#include "model/StyleDef.h"
#include "widgets/RTFReader.h"
#include "widgets/RTFWriter.h"
#include "widgets/StyledTextFormat.h"

#include <QBrush>
#include <QColor>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

const QString kOpener = PageMarkup::kQuickStyleStart + u'=';

// The formats of a style in a page: the base font or size where the style says so. A style
// without a font or size of its own leaves the text's.
QTextCharFormat FormatInPage(const StyleDef& style, const QuickStyleCheck::PageBase& base)
{
    // Only properties set here override the text when merged. An empty font or a size of 0 is left
    // out and so keeps the text's own, while weight, italic, underline and colour are set in both
    // directions, so a style that is not bold also removes bold.
    QTextCharFormat format;
    const QString font = style.UseBaseFont ? base.BaseFont : style.FontName;
    const qint32 size = style.UseBaseSize ? base.BaseSize : style.Size;
    if (!font.isEmpty())
        format.setFontFamilies(QStringList { font });
    if (size > 0)
        format.setFontPointSize(size);
    format.setFontWeight(style.Bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(style.Italic);
    format.setFontUnderline(style.Underline);
    // The high byte makes the colour opaque; the style's value supplies the rest.
    format.setForeground(QColor(QRgb(0xFF000000u | style.FontColor.rgb)));
    return format;
}

} // namespace

QuickStyleCheck::QuickStyleCheck(Library library, UserPrompts* prompts, std::function<void()> yield)
    : pLibrary(std::move(library))
    , pPrompts(prompts)
    , pYield(std::move(yield))
{
}

QuickStyleCheck::MissingStyles QuickStyleCheck::CheckStyles(
    QTextDocument& document, const PageBase& base, bool reportMissing)
{
    MissingStyles missing;
    // Plain text has one character per document position, paragraph ends included; positions
    // here are 1-based.
    const QString text = document.toPlainText();
    // The text is read once and the positions found in it are used throughout, so pYield must not
    // change the document's characters. Merging formats changes none.
    const int length = int(text.size());
    int u = Text::InStr(text, kOpener);
    while (u > 0 && u < length) {
        // The character after the opener is taken to be the opening double quote unchecked.
        const int nameStart = u + 9;
        const int c = Text::InStr(nameStart, text, PageMarkup::kQuickStyleClose);
        const int q = Text::InStr(nameStart, text, QStringLiteral("\""));
        // Without a quote, or with the closing tag before it, this opener has no complete name.
        // The search moves on by one character so that a later opener is still found.
        if (q == 0 || c == 0 || c < q) {
            u = Text::InStr(u + 1, text, kOpener);
            continue;
        }
        const QString name = Text::Mid(text, nameStart, q - nameStart);
        const int chunkStart = u - 1;
        // Runs from the opener through the 10 characters of the closing tag. With u = 1, the name
        // A and the closing tag at 16, the chunk starts at 0 and is 16 + 10 - 1 = 25 long.
        const int chunkLength = c + 10 - u;
        if (!name.isEmpty()) {
            if (const std::shared_ptr<StyleDef> style
                = pLibrary.GetQuickStyle ? pLibrary.GetQuickStyle(name) : nullptr) {
                QTextCursor chunk(&document);
                chunk.setPosition(chunkStart);
                chunk.setPosition(chunkStart + chunkLength, QTextCursor::KeepAnchor);
                chunk.mergeCharFormat(FormatInPage(*style, base));
            } else if (!missing.HasKey(name)) {
                // The first chunk of a missing name decides its look; later ones with that name
                // are passed over.
                std::shared_ptr<StyleDef> made = SelTextToStyleDef(document, chunkStart, chunkLength, name, base);
                missing.SetValue(made->StyleName, made);
            }
        }
        // Going on from the quote, not from the closing tag, also finds an opener inside this
        // chunk, whose formats then go over the ones just merged.
        u = Text::InStr(q, text, kOpener);
        if (pYield)
            pYield();
    }
    if (reportMissing)
        MissingStylesCheck(missing);
    return missing;
}

void QuickStyleCheck::CheckStyles(PageData& page, bool reportMissing)
{
    // A page without the opener keeps its RTF untouched and is spared the round trip through
    // reader and writer.
    if (!Text::Contains(page.rtf, kOpener))
        return;
    QTextDocument document;
    RTFReader::Read(page.rtf, document);
    PageBase base;
    base.BaseFont = page.BaseFont.isEmpty() ? page.fieldFont : page.BaseFont;
    base.BaseSize = page.BaseSize > 0 ? page.BaseSize : page.fieldSize;
    CheckStyles(document, base, reportMissing);
    page.rtf = RTFWriter::Write(document);
}

std::shared_ptr<StyleDef> QuickStyleCheck::SelTextToStyleDef(
    const QTextDocument& document, int start, int length, const QString& name, const PageBase& base)
{
    const int end = start + std::max(length, 0);
    bool first = true;
    bool sameFont = true;
    bool sameSize = true;
    StyledTextFormat::CharStyle look;
    for (QTextBlock block = document.findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Skips fragments that end at or before start or begin at or after end; the first and
            // last blocks may reach beyond the chunk.
            if (fragment.position() + fragment.length() <= start || fragment.position() >= end)
                continue;
            const StyledTextFormat::CharStyle style
                = StyledTextFormat::StyleOf(fragment.charFormat(), document.defaultFont());
            if (first) {
                look = style;
                first = false;
                continue;
            }
            // look keeps the font, size and colour of the first fragment, so each later one is
            // compared with that, while bold, italic and underline survive only if no fragment
            // lacks them.
            sameFont = sameFont && style.font == look.font;
            sameSize = sameSize && style.halfPoints == look.halfPoints;
            look.bold = look.bold && style.bold;
            look.italic = look.italic && style.italic;
            look.underline = look.underline && style.underline;
        }
    }

    const QString font = !first && sameFont && !look.font.isEmpty() ? look.font : base.BaseFont;
    // Integer division drops a half point: 25 half points give 12. Mixed sizes such as 24 and 28,
    // a result of 0 or a range without fragments fall back to the base size.
    const qint32 size = !first && sameSize && look.halfPoints / 2 > 0 ? look.halfPoints / 2 : base.BaseSize;
    auto style = std::make_shared<StyleDef>(font, size);
    if (!first) {
        style->Bold = look.bold;
        style->Italic = look.italic;
        style->Underline = look.underline;
        style->FontColor = look.color;
    }
    style->StyleName = name;
    return style;
}

void QuickStyleCheck::MissingStylesCheck(const MissingStyles& missing)
{
    if (missing.IsEmpty())
        return;
    // Defined before the alert, whose text says that this has been done. Without prompts the
    // styles are still stored.
    HandleMissingStyles(missing);
    if (pPrompts != nullptr)
        pPrompts->myAlert(MissingStylesMessage(missing), true);
}

void QuickStyleCheck::HandleMissingStyles(const MissingStyles& missing)
{
    for (int i = 0; i < missing.Count(); ++i) {
        const std::shared_ptr<StyleDef>& style = missing.ValueAt(i);
        if (pLibrary.SetQuickStyle)
            pLibrary.SetQuickStyle(style->StyleName, style);
        if (pYield)
            pYield();
    }
    // Refreshed once, after the last style is stored.
    if (pLibrary.UpdateList)
        pLibrary.UpdateList();
}

QString QuickStyleCheck::MissingStylesMessage(const MissingStyles& missing)
{
    return QStringLiteral(
               "There were styles referenced in this file for which you did not have style definitions. Quillory has "
               "defined them based on the values found in the file. You may want to go to the Library Palette and edit "
               "these style definitions in the QuickStyles editor.\nThe missing styles were:\n\n")
        + missing.Keys().join(QStringLiteral(", "));
}
