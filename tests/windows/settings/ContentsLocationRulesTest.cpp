// The Contents Location page's rules without a display: which boxes a tick unticks, in which
// order the posts go out, and what frames do. The posts reach the book as the settings window
// stores them, since the rules read the book back.

#include "windows/settings/ContentsLocationRules.h"
#include "QtPrinting.h"
#include "TestPrompts.h"
#include "model/BookSettings.h"
#include "windows/settings/SettingsPosts.h"

#include <gtest/gtest.h>

namespace {

using R = ContentsLocationRules;

// Ties the rules to a real BookSettings by way of post, and keeps each post as "key=value" text.
// Tests set the book's fields first and then call Open, since the rules take their starting state
// from the book in init.
class ContentsLocationRulesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        book.Target(kWebTarget);
        rules.post = [this](const QString& key, const QVariant& value) {
            // Noted before it is applied, so the list has the order in which the book is changed.
            // ReadText gives true as "True" and 12.0 as "12".
            posts.append(key + u'=' + SettingsPosts::ReadText(value));
            SettingsPosts(book).Apply(SettingsPosts::Handler::HTMLContainer, key, value);
        };
        // Read at the time of the call, so a test may still set preference after SetUp.
        rules.contentsLinkPreference = [this] { return preference; };
        rules.subIndexSize = [] { return 12.0; };
    }
    void Open()
    {
        rules.init(&book);
        // Drops whatever filling posted, so a test sees only the posts of its own steps.
        posts.clear();
    }

    BookSettings book;
    R rules;
    QStringList posts;
    QString preference;
};

TEST_F(ContentsLocationRulesTest, FillingPostsNothingAndSuppliesTheHeaderTexts)
{
    book.ContentsOnHomePage = true;
    book.HasSubIndexLinks = true;
    // Calls init directly, because Open would clear the very list that is checked next.
    rules.init(&book);
    EXPECT_TRUE(posts.isEmpty());
    EXPECT_TRUE(rules[R::ContentsOnHome].checked);
    // Contents on the home page rules out both the header and omitting the contents, so those two
    // boxes are disabled.
    EXPECT_FALSE(rules[R::AppleNavBox].enabled);
    EXPECT_FALSE(rules[R::OmitContents].enabled);
    EXPECT_TRUE(rules[R::SubIndexSize].enabled);
    // The header's empty texts show the build's words; the book keeps them empty.
    EXPECT_EQ(rules.NavHomeText(), u"Home");
    EXPECT_EQ(rules.NavContentsText(), u"Contents");
    EXPECT_TRUE(book.AppleNavHomeLinkText.isEmpty());
    EXPECT_TRUE(book.AppleNavContentsLinkText.isEmpty());
    // The header is off: its texts and buttons are off too.
    EXPECT_FALSE(rules[R::NavTextGroup].enabled);
    EXPECT_FALSE(rules[R::NavStyleGroup].enabled);
}

TEST_F(ContentsLocationRulesTest, OmittingPostsFirstThenUnticksTheRest)
{
    book.DesignatedContentsPage = false;
    book.IncludeHomeLInks = true;
    book.ContentsLinkString = QStringLiteral("TOC");
    Open();
    rules.Set(R::OmitContents, true);
    ASSERT_FALSE(posts.isEmpty());
    // The tick itself is posted before the boxes it clears, the reverse of what designating a page
    // does.
    EXPECT_EQ(posts.first(), u"OmitContentsPage=True");
    EXPECT_TRUE(posts.contains(QStringLiteral("HomeLinks=False")));
    for (R::Control control : { R::DesignateContents, R::ContentsOnHome, R::IncludeContentsLink, R::AppleNavBox }) {
        EXPECT_FALSE(rules[control].checked) << control;
        EXPECT_FALSE(rules[control].enabled) << control;
    }
    EXPECT_FALSE(rules[R::ContentsLinkField].enabled);
    // The link text stays as it was stored.
    EXPECT_EQ(book.ContentsLinkString, u"TOC");
}

// The home page box gives way before the new tick is posted, so the book never holds both settings
// at once.
TEST_F(ContentsLocationRulesTest, DesignatedPageUnticksContentsOnHomeFirst)
{
    Open();
    rules.Set(R::ContentsOnHome, true);
    posts.clear();
    rules.Set(R::DesignateContents, true);
    EXPECT_EQ(posts,
        (QStringList { QStringLiteral("ContentsOnHomePage=False"), QStringLiteral("DesignatedContentsPage=True") }));
    EXPECT_FALSE(rules[R::IncludeContentsLink].enabled);
}

TEST_F(ContentsLocationRulesTest, ContentsLinksTakeTheRememberedTextAndDropTheHeader)
{
    book.ContentsLinkString = QStringLiteral("TOC");
    book.AppleNavLinks = true;
    Open();
    rules.Set(R::IncludeContentsLink, true);
    // The link text goes out first, then the header is dropped, and only then are the links turned
    // on.
    EXPECT_EQ(posts,
        (QStringList { QStringLiteral("ContentsLinkString=TOC"), QStringLiteral("AppleNavLinks=False"),
            QStringLiteral("HomeLinks=True") }));
    rules.SetLinkText(QStringLiteral("X"));
    EXPECT_EQ(book.ContentsLinkString, u"X");
    posts.clear();
    // Unticking posts just the switch: the field goes blank, but the book keeps "X".
    rules.Set(R::IncludeContentsLink, false);
    EXPECT_EQ(posts, QStringList { QStringLiteral("HomeLinks=False") });
    EXPECT_EQ(book.ContentsLinkString, u"X");
    EXPECT_TRUE(rules.LinkText().isEmpty());
    posts.clear();
    rules.Set(R::IncludeContentsLink, true);
    // The remembered text is the "TOC" read when the page was opened, not the "X" typed since.
    EXPECT_EQ(rules.LinkText(), u"TOC");
}

TEST_F(ContentsLocationRulesTest, AnEmptyLinkTextComesFromThePreference)
{
    preference = QStringLiteral("Contents");
    Open();
    // The book has no link text of its own here, so the tick falls back on the preference.
    rules.Set(R::IncludeContentsLink, true);
    EXPECT_EQ(posts.first(), u"ContentsLinkString=Contents");
}

TEST_F(ContentsLocationRulesTest, FramesUntickAndDisableAndComeBackUnticked)
{
    book.IncludeHomeLInks = true;
    book.ContentsOnHomePage = true;
    Open();
    // Set behind the rules' back; they take notice when SetHomeContents reads the book again.
    book.UseFrames = true;
    rules.SetHomeContents(&book);
    EXPECT_TRUE(posts.contains(QStringLiteral("ContentsOnHomePage=False")));
    EXPECT_TRUE(posts.contains(QStringLiteral("HomeLinks=False")));
    for (R::Control control :
        { R::OmitContents, R::DesignateContents, R::ContentsOnHome, R::IncludeContentsLink, R::AppleNavBox }) {
        EXPECT_FALSE(rules[control].checked) << control;
        EXPECT_FALSE(rules[control].enabled) << control;
    }
    book.UseFrames = false;
    posts.clear();
    rules.SetHomeContents(&book);
    // Turning frames off only enables the boxes. Nothing is posted, so the ticks that frames
    // removed do not return.
    EXPECT_TRUE(posts.isEmpty());
    for (R::Control control : { R::OmitContents, R::DesignateContents, R::ContentsOnHome, R::IncludeContentsLink })
        EXPECT_TRUE(rules[control].enabled) << control;
}

TEST_F(ContentsLocationRulesTest, SubIndexPostsItsSizeWhenTicked)
{
    Open();
    rules.Set(R::ChapterIndex, true);
    // The switch goes out before the size, which is the 12 supplied by the fixture. Unticking
    // posts the switch alone.
    EXPECT_EQ(posts, (QStringList { QStringLiteral("SubIndex=True"), QStringLiteral("SubIndexFont=12") }));
    EXPECT_TRUE(rules[R::SubIndexSize].enabled);
    posts.clear();
    rules.Set(R::ChapterIndex, false);
    EXPECT_EQ(posts, QStringList { QStringLiteral("SubIndex=False") });
    EXPECT_FALSE(rules[R::SubIndexSize].enabled);
}

TEST_F(ContentsLocationRulesTest, HeaderTextsPostOnlyWhileTheHeaderIsOn)
{
    Open();
    rules.SetNavHomeText(QStringLiteral("Start"));
    // With the header off, a new text is not posted.
    EXPECT_TRUE(posts.isEmpty());
    rules.Set(R::AppleNavBox, true);
    EXPECT_TRUE(rules[R::NavTextGroup].enabled);
    rules.SetNavContentsText(QString());
    // An emptied text is posted too, with nothing after the equals sign.
    EXPECT_EQ(posts.last(), u"applenavcontentslinktext=");
}

TEST_F(ContentsLocationRulesTest, TheHeaderAsksWhileFramesAreOn)
{
    book.UseFrames = true;
    Open();
    TestPrompts prompts;
    bool framesOff = false;
    rules.turnFramesOff = [&framesOff] { framesOff = true; };
    // The first press is declined and changes nothing; the second is accepted and calls
    // turnFramesOff.
    prompts.queuedConfirms = { false, true };
    EXPECT_FALSE(rules.NavBoxPress(prompts));
    EXPECT_FALSE(framesOff);
    EXPECT_TRUE(rules.NavBoxPress(prompts));
    EXPECT_TRUE(framesOff);
    // The callback above only sets a flag, so the book still has frames on until this line.
    book.UseFrames = false;
    EXPECT_TRUE(rules.NavBoxPress(prompts));
    // Three presses but two questions: with frames off the press is allowed without asking.
    EXPECT_EQ(prompts.questions.size(), 2);
}

TEST_F(ContentsLocationRulesTest, CorrectedBoxesAreWhatTheBookKeeps)
{
    // A book stored with the header and the contents on the home page: the rules keep one.
    book.AppleNavLinks = true;
    book.ContentsOnHomePage = true;
    book.OmitContentsPage = false;
    // The two settings exclude each other, so init has to correct the book through post. Without
    // that the boxes and the book would disagree from the start.
    rules.init(&book);
    EXPECT_EQ(book.AppleNavLinks, rules[R::AppleNavBox].checked);
    EXPECT_EQ(book.ContentsOnHomePage, rules[R::ContentsOnHome].checked);
    EXPECT_FALSE(book.AppleNavLinks && book.ContentsOnHomePage);
}

} // namespace
