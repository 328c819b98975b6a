/*
 * Reads the area once, at construction, and leaves BinaryData null.
 */
#include "ui/fields/JQTextClip.h"

#include "ui/fields/StyledTextArea.h"

JQTextClip::JQTextClip(const StyledTextArea& area)
    : fldRTFData(area.RTFData().value_or(QString()))
{
}
