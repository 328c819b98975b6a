#pragma once

// Font and colour tables shared by several pages of one RTF document. Every stored page carries
// its own tables and its body refers to them by number ("\f" + number, "\cf" + number); to put
// pages into one document, their fonts and colours are merged into shared tables and the bodies
// renumbered to point into them.
//
// Shared colour numbers are given out 0, 1, 2, ... in the order colours enter the table, and a
// colour table is written with no empty first entry, so a number is the position of its colour.

#include "foundation/OrderedDict.h"
#include "rtf/RTFHelpers.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// Colour (0xRRGGBB) to shared colour number, in the order the colours were added.
using RTFColorTable = OrderedDict<quint32, qint32, ExactKeys<quint32>>;

namespace RTFTables {

// A page's own colour table.
struct PageColors {
    // Each distinct colour with its page number: the first listing's number among the distinct
    // colours, so repeats take no number.
    RTFColorTable numbers;
    // The colour of every non-empty entry in table order: what the body's "\cfN" names.
    QList<quint32> entries;
    // "cf" + the body's number for pure blue (0000FF), the link colour; empty when none.
    QString linkColorStr;
};

// Reads the first colour table of a page's RTF; empty when it has none.
PageColors ExtractColors(const QString& rtf);

// Adds the page's colours that are new to the shared table: a new colour keeps its page number
// when that is free, else takes the smallest free number above it. Unless gathering, the body's
// colour references and linkColorStr are renumbered to the shared numbers, and references to no
// entry of the page's table are removed (they would name no colour of the output).
QString FixRTFColors(
    const QString& rtf, const PageColors& page, bool gathering, RTFColorTable& shared, QString& linkColorStr);

// Adds the page's fonts to the shared table (a name already there, ignoring case, takes that
// key; a key taken by another font moves to the next free "fN") and renumbers the body's font
// references; references to no entry of the page's table are removed.
QString FixRTFFonts(const QString& rtf, const RTFFontTable& page, RTFFontTable& shared);

// The first key of the table whose font name equals the name, ignoring case; empty when none.
QString RTFFont(const RTFFontTable& fonts, const QString& name);

// The body of a converted page: from its first paragraph-alignment word (or, when it has none,
// from the end of its header) to its end, less the closing braces, with its groups balanced so
// that it can stand inside another document.
QString RTFBody(const QString& rtf);

// "{\fonttbl{\f0\fnil Name;}...}": one group per key of the form "f" + number.
QString FontTableRTF(const RTFFontTable& fonts);
// "{\colortbl\red0\green0\blue0;...}" in number order, no empty first entry; a number that no
// colour holds is written as black so that later positions stay right.
QString ColorTableRTF(const RTFColorTable& colors);

// The text with its font table and colour table groups replaced by the given tables' text;
// a group the text does not have is left missing.
QString ReplaceTableGroups(const QString& rtf, const RTFFontTable& fonts, const RTFColorTable& colors);

// Calls replace for every control word "\<word>N" (N unsigned decimal, the word compared
// ignoring case) outside the font and colour table groups, escapes skipped. replace gets N's
// digits and returns nullopt to keep the word, the empty text to remove it (with the one blank
// that delimits it), or the new digits.
QString RewriteReferences(const QString& rtf, const QString& word,
    const std::function<std::optional<QString>(const QString& digits)>& replace);

} // namespace RTFTables
