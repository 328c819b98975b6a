#pragma once

// The encoding of an XML file's bytes. Every reader of an XML file turns its bytes into UTF-8
// here before it parses them, so that a file written on another system in the encoding it
// declares (windows-1252, macintosh, ISO-8859-2 and the like) reads as it was meant, and one
// that cannot be read so is refused rather than read with replacement characters, which the
// next save would write back over the writer's text.

#include <QByteArray>
#include <QString>

namespace XMLEncoding {

struct Decoded {
    enum class Outcome {
        Ok,
        // No decoder of that name on this system.
        Unsupported,
        // Bytes that are not text in the encoding.
        Invalid,
    };
    Outcome outcome = Outcome::Ok;
    // The encoding the bytes were taken to be in: the declared name as the file spells it, or
    // the one the byte order mark or XML's default gives.
    QString encoding;
    bool Ok() const { return outcome == Outcome::Ok; }
};

// Turns bytes into UTF-8 text whose declaration, when it has one, names UTF-8. A byte order mark
// or the shape of UTF-16 or UTF-32 decides first, then the declaration's encoding, then UTF-8.
// Bytes already in UTF-8 are left as they are. When the outcome is not Ok the bytes are left as
// they were.
Decoded ToUTF8(QByteArray& bytes);

// What the writer is told of a file that ToUTF8 refused: it names the file and the encoding.
QString RefusalText(const QString& file, const Decoded& decoded);

} // namespace XMLEncoding
