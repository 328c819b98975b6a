#include "windows/editor/TextMarks.h"

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

TextMarks::TextMarks(QTextDocument* document)
    : QSyntaxHighlighter(static_cast<QObject*>(nullptr))
{
    // Not the document's child: its owner deletes it, whichever of the two goes first.
    setDocument(document);
    // A document tells of its changes, which draw the marks again, only once it has a layout; a
    // document without a widget gets one here.
    if (document != nullptr)
        document->documentLayout();
}

TextMarks::~TextMarks()
{
    // Taking the marks away is no change of the text: the document's listeners, which may be
    // going too, hear nothing of it. Its layout still learns of it.
    const QSignalBlocker quiet(document());
    setDocument(nullptr);
}

void TextMarks::SetFinder(EditorTextArea::MarkFinder finder)
{
    pFinder = std::move(finder);
    const QSignalBlocker quiet(document());
    rehighlight();
}

void TextMarks::highlightBlock(const QString& text)
{
    if (!pFinder)
        return;
    for (const EditorTextArea::Mark& mark : pFinder(text)) {
        QTextCharFormat format;
        format.setForeground(QColor(QRgb(0xFF000000u | mark.color.rgb)));
        if (mark.bold)
            format.setFontWeight(QFont::Bold);
        setFormat(mark.start, mark.length, format);
    }
}

QList<EditorTextArea::Mark> TextMarks::Marks() const
{
    QList<EditorTextArea::Mark> marks;
    const QTextDocument* doc = document();
    if (doc == nullptr)
        return marks;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
            EditorTextArea::Mark mark;
            mark.start = block.position() + range.start;
            mark.length = range.length;
            mark.color = Color(range.format.foreground().color().rgb());
            mark.bold = range.format.fontWeight() >= QFont::Bold;
            marks.append(mark);
        }
    }
    return marks;
}
