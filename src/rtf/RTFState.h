#pragma once

// The character formatting in force at one point of an RTF scan. A plain value: copies are
// independent, so a scanner's running state never changes the plain state it was copied from.

#include "foundation/Color.h"

#include <QString>

class RTFState {
public:
    bool Bold = false;
    QString Font;
    bool Italic = false;
    // Points.
    qint32 Size = 0;
    // Kept for the scanners' use; never set, copied or written by this class.
    qint32 TextAlign = 0;
    Color TextColor;
    bool Underline = false;

    RTFState() = default;
    // Copies everything but TextAlign, which the copy leaves at 0.
    RTFState(const RTFState& other);
    RTFState& operator=(const RTFState& other);
    RTFState(const QString& font, qint32 size, bool bold, bool italic, bool underline, Color color);

    // "\b"/"\b0", "\i"/"\i0", "\ul"/"\ul0", then "\fs" and twice the size; no delimiter at the
    // end. Font and colour are the caller's to add.
    QString ToRTF() const;

    // What differs from the base, "/"-joined: font, size, "bold", "Italic", "underline", colour
    // digits. Empty for a state equal to the base.
    QString ToString(qint32 baseSize, const QString& baseFont) const;
};
