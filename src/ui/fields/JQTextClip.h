#pragma once

// A snapshot of the whole styled text of one text area at one moment. It holds no selection,
// caret or scroll position and never leaves the process.

#include <QString>

#include <memory>

class LinkRef;
class StyledTextArea;

class JQTextClip {
public:
    // Takes the snapshot; an area without styled text gives an empty one.
    explicit JQTextClip(const StyledTextArea& area);

    // Kept beside the text: the page editor's "Add Link" step holds the link it made.
    std::shared_ptr<LinkRef> BinaryData;
    QString fldRTFData;
};
