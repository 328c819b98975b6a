#pragma once

// Splits RTF text into groups, control words, control symbols, hex bytes and text. It never
// fails: whatever it meets becomes some token, and each call moves forward, so any input ends.

#include <QString>
#include <QStringView>

struct RTFToken {
    enum class Kind { End, GroupStart, GroupEnd, ControlWord, ControlSymbol, HexByte, Text };
    Kind kind = Kind::End;
    QString word; // a control word's letters (at most 32 kept)
    bool hasParameter = false;
    int parameter = 0; // a control word's number, held to the 32-bit range; a hex byte's value
    QChar symbol; // a control symbol's character
    QString text; // a text run, without raw line ends
};

class RTFTokenizer {
public:
    explicit RTFTokenizer(QStringView input);

    RTFToken Next();
    // Skips count characters of binary data ("\bin"), as far as the input goes.
    void SkipData(qint64 count);
    bool AtEnd() const { return pPos >= pInput.size(); }

private:
    RTFToken ReadControl();

    QStringView pInput;
    qsizetype pPos = 0;
};
