#include "app/AppHelp.h"
#include "app/AppVersion.h"

#include <gtest/gtest.h>

namespace {

TEST(AppHelp, HelpIDsByTitleLaterRecordsWin)
{
    const auto table = AppHelp::ParseHelpIDs(QStringLiteral("12\tUsing libraries\r13\tThe project window\tx\r"
                                                            "14\tUsing libraries\r\r"));
    EXPECT_EQ(table.Value(QStringLiteral("Using libraries")), QStringLiteral("14"));
    EXPECT_EQ(table.Value(QStringLiteral("The project window")), QStringLiteral("13"));
    EXPECT_EQ(table.Value(QStringLiteral("Missing")), QString());
    // Lines end in carriage returns only.
    EXPECT_EQ(AppHelp::ParseHelpIDs(QStringLiteral("1\tA\n2\tB")).Value(QStringLiteral("A\n2")), QStringLiteral("1"));
}

TEST(AppHelp, WhereAHelpRequestGoes)
{
    using Kind = AppHelp::HelpTarget::Kind;
    struct Case {
        const char* pageID;
        const char* anchor;
        Kind kind;
        const char* page;
        const char* expectedAnchor;
    };
    const Case cases[] = {
        { "12", "", Kind::Page, "html/12.html", "" },
        { "0", "", Kind::Page, "", "" },
        { "", "", Kind::Page, "", "" },
        { "", "intro", Kind::AnchorLookup, "", "intro" },
        // The page with its anchor goes to the page's path, not to the bare id.
        { "12", "intro", Kind::Page, "html/12.html", "intro" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pageID) + "/" + c.anchor);
        const auto target = AppHelp::ShowAppHelpTarget(QString::fromLatin1(c.pageID), QString::fromLatin1(c.anchor));
        EXPECT_EQ(target.kind, c.kind);
        EXPECT_EQ(target.page, QString::fromLatin1(c.page));
        EXPECT_EQ(target.anchor, QString::fromLatin1(c.expectedAnchor));
    }
}

TEST(AppVersion, VersionString)
{
    const auto text = [](int major, int minor, int bug, int stage, int nonRelease) {
        return Globals::VersionString(AppVersion { major, minor, bug, stage, nonRelease });
    };
    EXPECT_EQ(text(5, 0, 0, AppVersion::Final, 7), QStringLiteral("5.0"));
    EXPECT_EQ(text(5, 1, 2, AppVersion::Beta, 3), QStringLiteral("5.1.2b3"));
    EXPECT_EQ(text(5, 2, 0, AppVersion::Development, 0), QStringLiteral("5.2d0"));
    EXPECT_EQ(text(1, 0, 0, AppVersion::Alpha, 2), QStringLiteral("1.0a2"));
}

} // namespace
