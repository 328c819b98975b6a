#pragma once

// What a build writes where a book leaves a text size, a font list or a frame width empty: the
// preferences' value where they hold one, else the readable default (TextDefaults). Each value
// taken from neither the book nor the preferences gets a line of the build's log. The book is
// changed only for as long as the object lives, so the settings file and the settings window
// keep what the writer set.

#include <QString>
#include <QStringList>
#include <QtGlobal>

class BookSettings;

class ReadableSettings final {
public:
    // Fills the empty values of the book; the destructor puts the book's own values back.
    explicit ReadableSettings(BookSettings& book);
    ~ReadableSettings();
    ReadableSettings(const ReadableSettings&) = delete;
    ReadableSettings& operator=(const ReadableSettings&) = delete;

    // The log's lines, one per default taken.
    const QStringList& Notes() const { return pNotes; }

    // Fills the empty values of the book for good (a copy of the settings made for one preview);
    // gives the log's lines.
    static QStringList Fill(BookSettings& book);

    // Whether a font list names no font: empty, or only blanks, quotes and commas.
    static bool NamesNoFont(const QString& fontList);

private:
    BookSettings& pBook;
    QString pFont;
    qint32 pSize = 0;
    qint32 pCaptionSize = 0;
    qint32 pSubIndexSize = 0;
    qint32 pCHMSubIndexSize = 0;
    qint32 pFrameWidth = 0;
    QStringList pNotes;
};
