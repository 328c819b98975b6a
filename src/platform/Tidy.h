#pragma once

// HTML Tidy behind a small RAII document, and the output encodings that the book settings name
// with Tidy's encoding names ("utf8", "latin1", "mac", ...).
//
// The document always collects Tidy's messages in memory: without an error buffer libtidy
// writes them to stderr.
//
// A document is used on the thread that made it. Each thread tidies with a copy of libtidy of
// its own, so documents of different threads run side by side.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <tidy/tidyenum.h>

namespace Tidy {

class Document {
public:
    Document();
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // An option by Tidy's name ("output-xhtml", "wrap", "char-encoding") and its value as
    // Tidy's configuration syntax spells it. False for an unknown option or a refused value.
    bool SetOption(const QString& name, const QString& value);
    bool SetBool(TidyOptionId id, bool value);
    bool SetInt(TidyOptionId id, qulonglong value);
    bool SetValue(TidyOptionId id, const QString& value);
    // The value of an option as Tidy's configuration syntax spells it.
    QString OptionValue(const QString& name) const;

    // The encoding Tidy writes, by Tidy's name. The input is always read as UTF-8.
    bool SetOutputEncoding(const QString& tidyName);

    // Tidy's results: 0 clean, 1 warnings, 2 errors, negative a failure of the call.
    int ParseString(const QString& html);
    int CleanAndRepair();
    // The texts of the parsed document's text nodes below its body, in document order (each
    // node before its children, children before the following siblings), as Tidy holds them:
    // character references already decoded. Empty without a body.
    QStringList BodyTexts() const;
    // The document in the output encoding. Empty when Tidy refuses to write a document with
    // errors, unless force-output is set.
    QByteArray Save(int* result = nullptr);

    // Everything Tidy reported so far, one message a line.
    QString Messages() const;
    int ErrorCount() const;
    int WarningCount() const;
    // The worst result of the calls so far (a failure counts as worst).
    int Status() const { return pStatus; }

private:
    void Note(int result);

    struct Impl;
    Impl* d;
    int pStatus = 0;
};

// Makes copies of libtidy ready for that many threads about to tidy side by side, so that their
// first documents do not wait for one to be made; copies not in use, and those another call is
// making, count: a caller at the same time as another waits for the other's copies rather than
// making more. Any thread; returns once they are made, or none more can be.
void PrepareCopies(int threads);
// Unloads the copies of libtidy that no thread holds and no document uses, such as those of page
// workers that have ended; threads that tidy later make copies again. Waits while loading is
// paused (CopyLoadingPause). Any thread.
void UnloadFreeCopies();
// True when PrepareCopies(threads) would make no copy: enough are free or under way, or no more
// can be made. Any thread.
bool CopiesPrepared(int threads);

// While one lives, no copy of libtidy begins to load (one loading goes on to its end). Loading
// holds the loader's lock, which every thread being started waits for: held around starting
// threads while copies are made, so that those threads start at once. Any thread.
class CopyLoadingPause {
public:
    CopyLoadingPause();
    ~CopyLoadingPause();
    CopyLoadingPause(const CopyLoadingPause&) = delete;
    CopyLoadingPause& operator=(const CopyLoadingPause&) = delete;

private:
    bool pPaused;
};

// Tidy's name for an encoding, lowercased; empty when the name is not one this build writes.
// An empty name means UTF-8 and gives "utf8".
QString NormalEncodingName(const QString& tidyName);
// The IANA charset name that a content-type meta or an XML declaration uses for a Tidy
// encoding name ("latin1" gives "iso-8859-1"); "utf-8" for a name NormalEncodingName refuses.
QString CharsetName(const QString& tidyName);
// True when an XML parser needs an encoding declaration to read text in that encoding.
bool NeedsXMLDeclaration(const QString& tidyName);
// The text in that encoding. A character the encoding cannot hold is written as a numeric
// character reference ("&#26085;"). "utf16" begins with a byte order mark (big-endian). An
// unknown name writes UTF-8.
QByteArray EncodeText(const QString& text, const QString& tidyName);

} // namespace Tidy
