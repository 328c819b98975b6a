#pragma once

// What a text snapshot is taken from and put back into: the whole styled text of a text area.

#include <QString>

#include <optional>

class StyledTextArea {
public:
    virtual ~StyledTextArea() = default;
    // The whole styled text in the area's own serialisation; nothing when the area holds no
    // styled text.
    virtual std::optional<QString> RTFData() const = 0;
    // Replaces the whole styled text; an area without styled text leaves its text as it is.
    virtual void SetRTFData(const QString& rtf) = 0;
};
