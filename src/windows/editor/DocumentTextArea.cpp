/*
 * Serves the editor's text area from a QTextDocument, with positions that count each paragraph
 * separator as one character. Selection and character edits take a copy of the cursor from
 * Cursor(), work on it and hand it back through SetCursor(), so a subclass can supply another
 * cursor by overriding these two. Paragraph alignment is set on the blocks directly, and RTF goes
 * through the reader and writer. Marks are kept apart from the text: finders registered by source
 * are passed to the document's highlighter, which draws them as layout formats, and Marks() reads
 * them back from there.
 */
#include "windows/editor/DocumentTextArea.h"

#include "ui/SpellHighlighter.h"

#include "widgets/RTFReader.h"
#include "widgets/RTFWriter.h"

#include <QAbstractTextDocumentLayout>
#include <QBrush>
#include <QColor>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextLayout>

#include <algorithm>

using StyledTextFormat::CharStyle;

namespace {

// The format of the character at pos; a paragraph end takes the look Qt keeps for it, the
// format of the paragraph after it.
QTextCharFormat FormatAt(const QTextDocument& document, int pos)
{
    const QTextBlock block = document.findBlock(pos);
    if (!block.isValid())
        return QTextCharFormat();
    // A block's length includes its separator: "abc" at position 10 has length 4, so position 13
    // is the paragraph end and belongs to no fragment.
    if (pos >= block.position() + block.length() - 1) {
        const QTextBlock next = block.next();
        return next.isValid() ? next.charFormat() : block.charFormat();
    }
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.isValid() && pos >= fragment.position() && pos < fragment.position() + fragment.length())
            return fragment.charFormat();
    }
    return block.charFormat();
}

} // namespace

DocumentTextArea::DocumentTextArea(QTextDocument* document)
    : pDocument(document)
    , pCursor(document)
{
}

QString DocumentTextArea::ToPageText(QString text)
{
    // Each replacement swaps one character for one, so an index into the result is still a
    // document position.
    text.replace(QChar::ParagraphSeparator, QChar(u'\r'));
    text.replace(QChar::LineSeparator, QChar(u'\r'));
    text.replace(QChar(u'\n'), QChar(u'\r'));
    return text;
}

// The raw text keeps no-break spaces, which toPlainText would turn into ordinary ones.
QString DocumentTextArea::Text() const { return ToPageText(pDocument->toRawText()); }

// Qt counts the final paragraph separator too, so an empty document has one character and length 0
// here.
int DocumentTextArea::Length() const { return pDocument->characterCount() - 1; }

int DocumentTextArea::SelStart() const { return Cursor().selectionStart(); }

int DocumentTextArea::SelLength() const
{
    const QTextCursor cursor = Cursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

QString DocumentTextArea::SelText() const { return ToPageText(Cursor().selectedText()); }

int DocumentTextArea::SelAnchor() const { return Cursor().anchor(); }

// Start becomes the anchor, and both ends are clamped to the text: in a text of 12, Select(8, 10)
// selects 8 to 12. A negative length puts the caret before the anchor, as Select(5, -2) gives
// anchor 5 and caret 3.
void DocumentTextArea::Select(int start, int length)
{
    const int last = Length();
    QTextCursor cursor = Cursor();
    cursor.setPosition(std::clamp(start, 0, last));
    cursor.setPosition(std::clamp(start + length, 0, last), QTextCursor::KeepAnchor);
    SetCursor(cursor);
}

void DocumentTextArea::SetSelText(const QString& text)
{
    QString paragraphs = text;
    // CR LF has to go first; replaced one by one, its two characters would make two paragraph
    // breaks.
    paragraphs.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    paragraphs.replace(QChar(u'\r'), QChar::ParagraphSeparator);
    paragraphs.replace(QChar(u'\n'), QChar::ParagraphSeparator);
    paragraphs.replace(QChar::LineSeparator, QChar::ParagraphSeparator);
    QTextCursor cursor = Cursor();
    // Replaces the selection and leaves the caret behind the new text. An empty text just removes
    // the selection, which is how the editor deletes.
    cursor.insertText(paragraphs);
    SetCursor(cursor);
}

CharStyle DocumentTextArea::SelStyle() const
{
    const QTextCursor cursor = Cursor();
    // A selection shows the look of its first character. The cursor's own charFormat describes the
    // character before its position, which at the start of a bold word would be the plain space in
    // front of it; that suits only a caret.
    const QTextCharFormat format
        = cursor.hasSelection() ? FormatAt(*pDocument, cursor.selectionStart()) : cursor.charFormat();
    return StyledTextFormat::StyleOf(format, pDocument->defaultFont());
}

// The document's edit block: its layout hears of the changes when the outermost block ends.
void DocumentTextArea::BeginChanges() { QTextCursor(pDocument).beginEditBlock(); }

// The document itself counts the nesting, so a fresh cursor can close a block that another one
// opened. Each BeginChanges needs its EndChanges, or the layout stays uninformed.
void DocumentTextArea::EndChanges() { QTextCursor(pDocument).endEditBlock(); }

// Only the properties set in the given format change, so making text bold keeps its font and
// colour. Without a selection the merge is stored in the cursor copy as the look for the next
// typing, and would be lost if the copy were not handed back.
void DocumentTextArea::MergeFormat(const QTextCharFormat& format)
{
    QTextCursor cursor = Cursor();
    cursor.mergeCharFormat(format);
    SetCursor(cursor);
}

void DocumentTextArea::SetSelFont(const QString& family)
{
    QTextCharFormat format;
    format.setFontFamilies(QStringList { family });
    MergeFormat(format);
}

void DocumentTextArea::SetSelSize(int points)
{
    QTextCharFormat format;
    format.setFontPointSize(points);
    MergeFormat(format);
}

void DocumentTextArea::SetSelBold(bool on)
{
    QTextCharFormat format;
    format.setFontWeight(on ? QFont::Bold : QFont::Normal);
    MergeFormat(format);
}

void DocumentTextArea::SetSelItalic(bool on)
{
    QTextCharFormat format;
    format.setFontItalic(on);
    MergeFormat(format);
}

void DocumentTextArea::SetSelUnderline(bool on)
{
    QTextCharFormat format;
    format.setFontUnderline(on);
    MergeFormat(format);
}

void DocumentTextArea::SetSelTextColor(Color color)
{
    QTextCharFormat format;
    // Color holds 0xRRGGBB; the top byte makes it opaque, so 0x336699 becomes 0xFF336699.
    format.setForeground(QColor(QRgb(0xFF000000u | color.rgb)));
    MergeFormat(format);
}

// Tells of the first paragraph only when the selection covers several.
int DocumentTextArea::SelAlignment() const
{
    return StyledTextFormat::AlignmentCode(pDocument->findBlock(SelStart()).blockFormat());
}

// Alignment belongs to whole paragraphs, so one that is only partly selected changes entirely.
// With a caret alone, first and last are the same block and the loop runs once.
void DocumentTextArea::SetSelAlignment(int code)
{
    const QTextCursor cursor = Cursor();
    QTextBlock block = pDocument->findBlock(cursor.selectionStart());
    const QTextBlock last = pDocument->findBlock(cursor.selectionEnd());
    while (block.isValid()) {
        // setBlockFormat replaces the whole format, so the change starts from a copy of the
        // present one to keep its other properties.
        QTextBlockFormat format = block.blockFormat();
        StyledTextFormat::SetAlignmentCode(format, code);
        QTextCursor(block).setBlockFormat(format);
        if (block == last)
            break;
        block = block.next();
    }
}

QString DocumentTextArea::RTFData() const { return RTFWriter::Write(*pDocument); }

void DocumentTextArea::SetRTFData(const QString& rtf)
{
    RTFReader::Read(rtf, *pDocument);
    // Positions in the former text mean nothing in the new one, so the caret goes to the start.
    Select(0, 0);
}

QString DocumentTextArea::SelRTFData() const
{
    const QTextCursor cursor = Cursor();
    return RTFWriter::Write(*pDocument, cursor.selectionStart(), cursor.selectionEnd());
}

void DocumentTextArea::InsertRTF(const QString& rtf)
{
    QTextCursor cursor = Cursor();
    RTFReader::Insert(rtf, cursor);
    SetCursor(cursor);
}

QList<EditorTextArea::StyleRun> DocumentTextArea::StyleRuns() const
{
    QList<StyleRun> runs;
    const QFont font = pDocument->defaultFont();
    const auto add = [&runs](int start, int length, const CharStyle& style) {
        if (length <= 0)
            return;
        // Qt splits fragments on properties that CharStyle may not tell apart, so equal neighbours
        // are joined: a run at 0 of length 5 and one at 5 of length 3 become one of length 8.
        if (!runs.isEmpty() && runs.last().style == style && runs.last().start + runs.last().length == start) {
            runs.last().length += length;
            return;
        }
        runs.append(StyleRun { start, length, style });
    };
    for (QTextBlock block = pDocument->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid())
                add(fragment.position(), fragment.length(), StyledTextFormat::StyleOf(fragment.charFormat(), font));
        }
        // The separator counts as one character with the look of the paragraph after it, as in
        // FormatAt. In "ab", break, "cd" it is position 2. The last block's separator lies beyond
        // Length() and gets no run.
        const QTextBlock next = block.next();
        if (next.isValid())
            add(block.position() + block.length() - 1, 1, StyledTextFormat::StyleOf(next.charFormat(), font));
    }
    return runs;
}

void DocumentTextArea::SetMarkFinder(MarkSource source, MarkFinder finder)
{
    // Each source has at most one finder: a new one replaces the old, and an empty one takes the
    // source out.
    if (finder)
        pFinders[source] = std::move(finder);
    else
        pFinders.erase(source);
    // The marks are drawn by the document's spelling highlighter: a document has one set of layout
    // formats. A document without one (a page read for a batch, a test) gets one that checks no
    // spelling.
    auto* highlighter = pDocument->findChild<SpellHighlighter*>(QString(), Qt::FindDirectChildrenOnly);
    // With no finder left and no highlighter there is nothing to clear, so none is made.
    if (highlighter == nullptr) {
        if (pFinders.empty())
            return;
        highlighter = new SpellHighlighter(pDocument);
        highlighter->SetChecker(nullptr);
    }
    // A document tells of its changes, which draw the marks again, only once it has a layout.
    pDocument->documentLayout();
    // The highlighter stays, since it may still be checking spelling; only its marks go.
    if (pFinders.empty()) {
        highlighter->SetMarkFinder({});
        return;
    }
    // The finders go with the highlighter: it may draw after this area is gone.
    QList<MarkFinder> finders;
    // The map is ordered by source, so the ranges come in that order whatever the order of
    // registration.
    for (const auto& entry : pFinders)
        finders.append(entry.second);
    highlighter->SetMarkFinder([finders](const QString& paragraph) {
        QList<QTextLayout::FormatRange> ranges;
        for (const MarkFinder& each : finders) {
            for (const Mark& mark : each(paragraph)) {
                QTextLayout::FormatRange range;
                // Counted from the start of the paragraph, as the finder saw only that; Marks()
                // adds the block's position.
                range.start = mark.start;
                range.length = mark.length;
                range.format.setForeground(QColor(QRgb(0xFF000000u | mark.color.rgb)));
                if (mark.bold)
                    range.format.setFontWeight(QFont::Bold);
                ranges.append(range);
            }
        }
        return ranges;
    });
}

QList<EditorTextArea::Mark> DocumentTextArea::Marks() const
{
    // What the layouts draw with a colour of its own: spelling only underlines. Pieces that
    // spelling split apart are one mark again.
    QList<Mark> marks;
    for (QTextBlock block = pDocument->begin(); block.isValid(); block = block.next()) {
        for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
            if (!range.format.hasProperty(QTextFormat::ForegroundBrush))
                continue;
            const Mark mark { block.position() + range.start, range.length,
                Color(range.format.foreground().color().rgb()), range.format.fontWeight() >= QFont::Bold };
            // Pieces join only when they touch and agree in colour and weight: 23 with length 4
            // followed by 27 with length 2 gives 23 with length 6.
            if (!marks.isEmpty() && marks.last().start + marks.last().length == mark.start
                && marks.last().color == mark.color && marks.last().bold == mark.bold)
                marks.last().length += mark.length;
            else
                marks.append(mark);
        }
    }
    return marks;
}

// Methods above ask this instead of reading pCursor; one that used the field directly would miss a
// subclass's cursor.
QTextCursor DocumentTextArea::Cursor() const { return pCursor; }

void DocumentTextArea::SetCursor(const QTextCursor& cursor) { pCursor = cursor; }
