#pragma once

// A page's styled text as the editor holds it (paragraphs with an alignment, runs of text with
// one character look each) and its stored RTF. The RTF follows the editor's writer word for
// word: header, font and colour tables in order of first use, "\uc0 ", then per run only the
// control words of what changed, so that every reader of stored page RTF reads these pages as
// it reads the editor's.

#include "foundation/Color.h"

#include <QList>
#include <QString>

struct CharStyle {
    QString font;
    qint32 size = 12; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    Color color;

    friend bool operator==(const CharStyle& a, const CharStyle& b)
    {
        return a.font == b.font && a.size == b.size && a.bold == b.bold && a.italic == b.italic
            && a.underline == b.underline && a.color == b.color;
    }
};

class StyledPage {
public:
    // Paragraph alignments as the page file stores them.
    enum Alignment : qint32 { AlignDefault = 0, AlignLeft = 1, AlignCenter = 2, AlignRight = 3 };

    StyledPage(const QString& baseFont, qint32 baseSize);

    // Base font and size, not bold, italic or underlined, black.
    CharStyle Plain() const;
    // The editor's link look: base font and size, bold, underlined, pure blue.
    CharStyle LinkStyle() const;

    // Starts a new paragraph; the first call starts the first one.
    void StartParagraph(qint32 alignment = AlignDefault);
    // Appends text (no line ends) to the current paragraph and answers the 1-based position of
    // its first character in the plain text. A run in the look of the one before joins it, as
    // the editor's runs do.
    qint32 Append(const QString& text, const CharStyle& style);

    // The paragraphs' texts joined with "\n": what the editor's plain text holds.
    QString PlainText() const;
    QList<qint32> Alignments() const;
    // The fonts in order of first use, for the book's document fonts.
    QList<QString> Fonts() const;
    QString ToRTF() const;

private:
    struct Run {
        CharStyle style;
        QString text;
    };
    struct Paragraph {
        qint32 alignment = AlignDefault;
        QList<Run> runs;
    };
    // One piece of the body as the writer sees it: a run, or a paragraph end in its own look.
    struct Item {
        CharStyle style;
        qint32 alignment = AlignDefault;
        QString text;
        bool paragraphEnd = false;
    };
    QList<Item> Items() const;

    QString pBaseFont;
    qint32 pBaseSize = 12;
    QList<Paragraph> pParagraphs;
    qint32 pLength = 0; // plain text length so far
};
