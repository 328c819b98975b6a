// The text area's RTF reader over any bytes (a file or the clipboard): read into an empty
// document, inserted into a paragraph of text, and the result written back out.

#include "FuzzSupport.h"

#include "widgets/RTFReader.h"
#include "widgets/RTFWriter.h"

#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::Init();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Fonts and documents need the application; one for the whole run.
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = Fuzz::Bytes(data, size);
    {
        QTextDocument document;
        RTFReader::Read(bytes, document);
        (void)RTFWriter::Write(document);
    }
    {
        QTextDocument document;
        document.setPlainText(QStringLiteral("before\nafter"));
        QTextCursor cursor(&document);
        cursor.setPosition(3);
        cursor.setPosition(9, QTextCursor::KeepAnchor);
        RTFReader::Insert(Fuzz::Text(data, size), cursor);
        (void)RTFWriter::Write(document, 0, document.characterCount() - 1);
    }
    return 0;
}
