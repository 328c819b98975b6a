// The link colour and the two checks that keep it apart from every other text colour.

#include "foundation/Constants.h"
#include "foundation/Globals.h"

#include "TestPrompts.h"

#include <gtest/gtest.h>

namespace {

// Compared as a whole, so a change of wording in the alert fails the test.
const QString kSameAsLink
    = QStringLiteral("Your color choice cannot be implemented because it is the same as your link color.");

TEST(LinkColorTest, OnlyTheExactLinkColourIsRefused)
{
    const struct {
        Color color;
        bool accepted;
    } cases[] = {
        { Color::FromRGB(0, 0, 255), false },
        { Color::FromRGB(0, 0, 254), true },
        // The palette's own blue.
        { Color(0x2626FF), true },
        { Color(0x000000), true },
    };
    for (const auto& c : cases) {
        // A fresh recorder for each colour keeps an earlier alert out of the next comparison.
        TestPrompts prompts;
        EXPECT_EQ(Globals::CheckAgainstLinkColor(c.color, prompts), c.accepted) << c.color.rgb;
        // A refusal gives exactly one alert with one beep, and an accepted colour leaves both
        // lists empty.
        EXPECT_EQ(prompts.alerts, c.accepted ? QStringList() : QStringList { kSameAsLink });
        EXPECT_EQ(prompts.alertBeeps, c.accepted ? QList<bool>() : QList<bool> { true });
    }
}

TEST(LinkColorTest, ALinkColourEditMatchingAPaletteColourIsRefusedOnce)
{
    // The palette has to be filled first, since the white check below relies on its white entries.
    Constants::InitColors();
    const QString matches
        = QStringLiteral("The color you picked for your link color matches one of your pre-defined colors.");
    {
        // Black is entry 0, never compared.
        TestPrompts prompts;
        EXPECT_TRUE(Globals::CheckLinkColorEdit(Color(0x000000), Constants::gColors, prompts));
        EXPECT_TRUE(prompts.alerts.isEmpty());
    }
    {
        // Eight white entries, one alert.
        TestPrompts prompts;
        EXPECT_FALSE(Globals::CheckLinkColorEdit(Color(0xFFFFFF), Constants::gColors, prompts));
        // The comparison must stop at the first match; going on would repeat this alert for the
        // other white entries.
        EXPECT_EQ(prompts.alerts, QStringList { matches });
    }
    TestPrompts prompts;
    // The link colour already in use passes, because no compared palette entry equals it.
    EXPECT_TRUE(Globals::CheckLinkColorEdit(Globals::LinkColor(), Constants::gColors, prompts));
}

} // namespace
