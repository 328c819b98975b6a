#include "StylesToHTMLSupport.h"
#include "TestText.h"

#include "platform/HtmlEntities.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

using namespace S2H;

// The ids an anchor must not repeat, found as the converter always found them: every match of
// the id expression over the whole page.
QSet<QString> PageIdsByExpression(const QString& page)
{
    static const QRegularExpression id(
        QStringLiteral("(?<![\\w-])id\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)')"), QRegularExpression::CaseInsensitiveOption);
    QSet<QString> ids;
    for (auto it = id.globalMatch(page); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        ids.insert(m.hasCaptured(1) ? m.captured(1) : m.captured(2));
    }
    return ids;
}

// A page's own ids are looked for only when an anchor's name could be one of them; the answer
// must be the one the expression gives for the whole page, for ids before or after the anchor,
// in any letter case and spacing, in attributes that only end in "id", and in text that is not
// valid UTF-16.
TEST(StylesToHTMLAnchorIds, SameIdsAsTheExpressionOverThePage)
{
    Harness h;
    const QString loneHigh(QChar(0xd800));
    const QString loneLow(QChar(0xdc00));
    const struct {
        QString before;
        QString name;
        QString after;
    } cases[] = {
        { Q("<p>plain</p>"), Q("a"), Q("") },
        { Q("<p id=\"a\">"), Q("a"), Q("") },
        { Q("<p>"), Q("a"), Q("<p id=\"a\">") },
        { Q("<p ID = 'a'>"), Q("a"), Q("") },
        { Q("<p iD\t=\n\"a\">"), Q("a"), Q("") },
        { Q("<p Id=\"A\">"), Q("a"), Q("") },
        { Q("<p id=\"ab\">"), Q("a"), Q("") },
        { Q("<p id=\"a b\">"), Q("a"), Q("") },
        { Q("<p data-id=\"a\">"), Q("a"), Q("") },
        { Q("<p xid=\"a\">"), Q("a"), Q("") },
        { Q("<p _id=\"a\">"), Q("a"), Q("") },
        { Q("<p name=\"a\">"), Q("a"), Q("") },
        { Q("<p id=\"a'>"), Q("a"), Q("") },
        { Q("<p id='a\">"), Q("a"), Q("") },
        { Q("<p id=a>"), Q("a"), Q("") },
        { Q("<p id=\"x\" id='a'>"), Q("a"), Q("") },
        // One match may swallow the next: the quoted value holds what looks like another id.
        { Q("<p id='z id=\"a\"'>"), Q("a"), Q("") },
        { Q("<p id='z id=\"a\"'>"), Q("z id=\"a\""), Q("") },
        { Q("<p id=\"\xc3\xa9t\xc3\xa9\">"), Q("\xc3\xa9t\xc3\xa9"), Q("") },
        { Q("<p id=\"\xc3\x89t\xc3\xa9\">"), Q("\xc3\xa9t\xc3\xa9"), Q("") },
        { Q("<p \xc4\xb0"
            "d=\"a\">"),
            Q("a"), Q("") },
        { Q("<p \xc4\xb1"
            "d=\"a\">"),
            Q("a"), Q("") },
        { Q("<p id\xc2\xa0=\"a\">"), Q("a"), Q("") },
        { Q("<p id=\xe2\x80\x83\"a\">"), Q("a"), Q("") },
        { Q("<p id=\"\xf0\x9f\x98\x80\">"), Q("\xf0\x9f\x98\x80"), Q("") },
        { loneHigh + Q("<p id=\"a\">"), Q("a"), Q("") },
        { Q("<p id=\"a\">") + loneLow, Q("a"), Q("") },
        { Q("<p id=\"") + loneHigh + Q("\">"), loneHigh, Q("") },
        { Q("id=\"a\""), Q("a"), Q("") },
        { Q("\"a\""), Q("a"), Q("") },
    };
    for (const auto& c : cases) {
        const QString anchor = QStringLiteral("[[anchor name=\"") + c.name + QStringLiteral("\"]]x[[/anchor]]");
        const QString page = c.before + anchor + c.after;
        SCOPED_TRACE(page.toStdString());
        const QString encoded = Globals::EncodeForHTML(c.name);
        QString open = QStringLiteral("<a name=\"") + encoded + u'"';
        if (!PageIdsByExpression(page).contains(c.name))
            open += QStringLiteral(" id=\"") + encoded + u'"';
        const QString expected = c.before + open + QStringLiteral(">x</a>") + c.after;
        EXPECT_EQ(StylesToHTML::ZOVConvertAnchors(page), expected);
    }
}

// Several anchors: a name given as an id once is not given again, whether or not the page's ids
// were looked at, and a later name that is one of the page's ids still finds it.
TEST(StylesToHTMLAnchorIds, SeveralAnchorsOnAPage)
{
    EXPECT_EQ(StylesToHTML::ZOVConvertAnchors(Q("[[anchor name=\"a\"]]1[[/anchor]][[anchor name=\"b\"]]2[[/anchor]]"
                                                "[[anchor name=\"a\"]]3[[/anchor]]<i id='b'>")),
        Q("<a name=\"a\" id=\"a\">1</a><a name=\"b\">2</a><a name=\"a\">3</a><i id='b'>"));
    EXPECT_EQ(StylesToHTML::ZOVConvertAnchors(Q("<i id='b'>[[anchor name=\"b\"]]1[[/anchor]][[anchor name=\"c\"]]2"
                                                "[[/anchor]][[anchor name=\"c\"]]3[[/anchor]][[anchor name=\"A\"]]4"
                                                "[[/anchor]]")),
        Q("<i id='b'><a name=\"b\">1</a><a name=\"c\" id=\"c\">2</a><a name=\"c\">3</a><a name=\"A\" id=\"A\">4</a>"));
}

} // namespace
