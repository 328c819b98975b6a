// Font names as pages store them: never with the foundry Qt adds to tell two apart.

#include "ui/FontFamilies.h"

#include <gtest/gtest.h>

namespace {

// Only brackets at the end of a name are cut off with their content: "[Odd] Name" begins with them
// and stays whole.
TEST(FontFamilies, TheFoundrySuffixIsDropped)
{
    struct Case {
        const char* family;
        const char* plain;
    };
    const Case cases[] = {
        { "C059 [UKWN]", "C059" },
        { "DejaVu Sans", "DejaVu Sans" },
        { "Nimbus Sans [URW]", "Nimbus Sans" },
        { "[Odd] Name", "[Odd] Name" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FontFamilies::PlainName(QString::fromUtf8(c.family)), QString::fromUtf8(c.plain)) << c.family;
}

TEST(FontFamilies, InstalledNamesArePlainAndEachOnce)
{
    const QStringList names = FontFamilies::Installed();
    for (const QString& name : names)
        EXPECT_FALSE(name.endsWith(u']')) << name.toStdString();
    // Two foundries of one family end up with the same plain name, so the list must be rid of
    // repeats after the suffixes are dropped. Removing duplicates from a copy leaves its size
    // unchanged only if there were none.
    QStringList unique = names;
    unique.removeDuplicates();
    EXPECT_EQ(unique.size(), names.size());
}

} // namespace
