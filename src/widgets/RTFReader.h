#pragma once

// Reads RTF into a QTextDocument: the stored page RTF that RTFWriter writes, exactly (reading it
// and writing it again gives the same text), and RTF from word processors and converters, from
// which it keeps the text, the paragraphs, bold, italic, underline, font, size, colour and
// alignment. What it does not know it skips; malformed input gives warnings, never a failure.

#include <QByteArray>
#include <QString>
#include <QStringList>

class QTextCursor;
class QTextDocument;

class RTFReader {
public:
    struct Result {
        QStringList warnings; // unbalanced braces, groups left open, nesting too deep
    };

    // Replaces the document's text with the RTF's.
    static Result Read(const QString& rtf, QTextDocument& document);
    // The same for RTF as bytes (a file or the clipboard): bytes above 127 outside escapes are
    // read in the RTF's code page.
    static Result Read(const QByteArray& rtf, QTextDocument& document);
    // Inserts the RTF's text at the cursor, replacing its selection; the cursor ends after it.
    // The paragraph the text goes into keeps its alignment.
    static Result Insert(const QString& rtf, QTextCursor& cursor);

    // Deeper groups than this are read as part of the deepest one.
    static constexpr int kMaxDepth = 256;
};
