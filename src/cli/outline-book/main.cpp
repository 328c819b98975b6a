// quillory-outline-book: writes a help book from an outline and page texts.
//
//   quillory-outline-book SOURCE BOOK_FOLDER [CONTENTS_FILE [ANCHORS_FILE]]
//
// The contents file lists each page's id and title, the anchors file each anchor and the id of
// its page (records ended by carriage returns). Exit code 0 when written, 1 otherwise.

#include "OutlineBook.h"

#include "platform/SafeFiles.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() < 2 || arguments.size() > 4) {
        err << "usage: quillory-outline-book SOURCE BOOK_FOLDER [CONTENTS_FILE [ANCHORS_FILE]]\n";
        return 2;
    }
    OutlineBook::Result result;
    QString error;
    if (!OutlineBook::Generate(arguments.at(0), arguments.at(1), &result, &error)) {
        err << error << '\n';
        return 1;
    }
    const auto write = [&err](const QString& file, const QString& text) {
        if (SafeFiles::AtomicWrite(file, text.toUtf8()))
            return true;
        err << "Couldn't write " << file << '\n';
        return false;
    };
    if (arguments.size() > 2 && !write(arguments.at(2), OutlineBook::ContentsText(result)))
        return 1;
    if (arguments.size() > 3 && !write(arguments.at(3), OutlineBook::AnchorsText(result)))
        return 1;
    return 0;
}
