// A dropped link's text loses the link look in the stored RTF; the look around it, and every
// other run, stay as they were.

#include "model/LinkLookRuns.h"

#include <gtest/gtest.h>

namespace {

QString S(const char* text) { return QString::fromUtf8(text); }

// The color table starts with an empty entry 0, followed by black as 1 and blue as 2, so \cf2 in
// the bodies means blue. The outer group stays open here; the test adds the closing brace.
const QString kHead = S("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Helvetica;}}{\\colortbl;\\red0\\green0\\blue0;"
                        "\\red0\\green0\\blue255;}\\f0\\cf1 ");

TEST(LinkLookRuns, DroppedLinksLoseTheLookAndNothingElseChanges)
{
    const struct {
        const char* name;
        const char* body;
        const char* expected; // null: unchanged
    } cases[] = {
        { "a dropped link between text", "Go \\b\\ul\\cf2 Setup\\b0\\ul0\\cf1  now.",
            "Go \\b\\ul\\cf2 \\b0\\ul0\\cf0 Setup\\b\\ul\\cf2 \\b0\\ul0\\cf1  now." },
        { "a kept link", "Go \\b\\ul\\cf2 Kept\\b0\\ul0\\cf1  now.", nullptr },
        { "bold and underlined, not blue", "Go \\b\\ul Setup\\b0\\ul0  now.", nullptr },
        { "blue and bold, not underlined", "Go \\b\\cf2 Setup\\b0\\cf1  now.", nullptr },
        { "escaped characters in the text", "\\b\\ul\\cf2 Caf\\'e9 \\{x\\}\\b0\\ul0\\cf1 .",
            "\\b\\ul\\cf2 \\b0\\ul0\\cf0 Caf\\'e9 \\{x\\}\\b\\ul\\cf2 \\b0\\ul0\\cf1 ." },
        { "a unicode character", "\\b\\ul\\cf2 \\u8364 uro\\b0\\ul0\\cf1 .",
            "\\b\\ul\\cf2 \\b0\\ul0\\cf0 \\u8364 uro\\b\\ul\\cf2 \\b0\\ul0\\cf1 ." },
        { "the look in a group", "{\\b\\ul\\cf2 Setup} after",
            "{\\b\\ul\\cf2 \\b0\\ul0\\cf0 Setup\\b\\ul\\cf2 } after" },
        { "a run of another text", "\\b\\ul\\cf2 Setup guide\\b0\\ul0\\cf1 .", nullptr },
        { "two runs of the text, one per paragraph", "\\b\\ul\\cf2 Setup\\par Setup\\b0\\ul0\\cf1 ",
            "\\b\\ul\\cf2 \\b0\\ul0\\cf0 Setup\\b\\ul\\cf2 \\par \\b0\\ul0\\cf0 Setup\\b\\ul\\cf2 \\b0\\ul0\\cf1 " },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString rtf = kHead + S(c.body) + u'}';
        const QString expected = c.expected ? kHead + S(c.expected) + u'}' : rtf;
        const QString euro = QString(QChar(0x20AC)) + S("uro");
        EXPECT_EQ(LinkLookRuns::Unlinked(rtf, { S("Setup"), S("Caf\u00e9 {x}"), euro }), expected);
    }
    // Nothing to drop: the text as it was.
    const QString rtf = kHead + S("\\b\\ul\\cf2 Setup\\b0\\ul0\\cf1 }");
    EXPECT_EQ(LinkLookRuns::Unlinked(rtf, {}), rtf);
}

} // namespace
