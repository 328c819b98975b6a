#pragma once

// Writes styled text as stored page RTF, the one form that every reader of page text relies on:
//
//   {\rtf1\ansi\ansicpg256{\fonttbl{\f0\fnil Helvetica;}}{\colortbl\red0\green0\blue0;}\uc0 body}
//
// Fonts and colours are numbered in the order of their first use, the colour table has no
// empty first entry. Each style run starts with the words of what changed, in the order
// alignment, \b, \i, \ul, \f, \cf, \fs, and one blank after them; the first run writes its
// alignment, font, colour and size. In the text a paragraph end is "\par", a character above
// U+007F (or a control character other than tab) is "\u" and its code point, and "\", "{" and
// "}" are escaped. A blank separates "\par" and "\u" words from plain text after them, and a
// "\u" word also from a following style run or the final brace.
//
// A paragraph end is written in its own look, which Qt keeps as the character format of the
// paragraph after it; so the mark after a link at a paragraph's end is not part of the link.
// A paragraph end is never written in the link look, even when the paragraph after it starts
// with a link: it takes the look of the text before it (without the underline if that is a
// link too).
// An empty paragraph's own look is not written (RTF has nowhere to put it), except for a
// document that is one empty paragraph.
//
// Positions: the document's positions (one per UTF-16 unit, one per paragraph end) are the
// positions the RTF scanner counts in this text.

#include <QString>

class QTextCursor;
class QTextDocument;

class RTFWriter {
public:
    // The whole document.
    static QString Write(const QTextDocument& document);
    // The characters from start up to, not including, end. A paragraph end inside the range
    // is written as "\par". An empty range writes the look at start with no text.
    static QString Write(const QTextDocument& document, int start, int end);
    // The cursor's selection.
    static QString Write(const QTextCursor& cursor);
};
