#include "../../ui/DialogTestSupport.h"
#include "TestPrompts.h"
#include "model/FolderRef.h"
#include "platform/Preferences.h"
#include "ui/dialogs/OKCancelCC.h"
#include "ui/fields/URLEditField.h"
#include "windows/links/LinkRows.h"
#include "windows/links/MacHelpLinksWin.h"
#include "windows/links/RoundRectPopArrow.h"
#include "windows/links/URLAsker.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using DialogTestSupport::SavePicture;

// Runs answer on the dialog once it is showing modally.
void WhenShown(QWidget* dialog, std::function<void()> answer)
{
    // A timer of zero length fires once an event loop runs, which here is the dialog's own. The
    // call therefore has to come before init, which does not return until the dialog closes.
    // Naming the dialog as context drops the timer if the dialog is destroyed first.
    QTimer::singleShot(0, dialog, [dialog, answer = std::move(answer)] {
        QTRY_VERIFY(dialog->isVisible());
        answer();
    });
}

TEST(URLAskerTest, OKAndTheNewWindowBoxFollowTheAddress)
{
    struct Case {
        const char* text;
        bool passes;
        bool box;
    };
    const Case cases[] = {
        { "http://", false, true },
        { "http://example.org", true, true },
        { "HTTPS://EXAMPLE.ORG", true, true },
        { "example.org", false, false },
        { "www.example.org/a", false, false },
        { "mailto:me@example.org", true, false },
        { "mailto:me.example", false, false },
        { "ftp://files.example.org", true, false },
        { "http:example.org", false, false },
        { " http://example.org", true, false },
    };
    // One dialog serves the whole table, so both states have to be worked out anew at each change
    // and not carried over from the previous text.
    URLAsker asker;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        asker.ef()->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(asker.btns()->OKBtn()->isEnabled(), c.passes);
        EXPECT_EQ(asker.NewWinCB()->isEnabled(), c.box);
    }
}

TEST(URLAskerTest, OKGivesTheAddressAsTypedAndTheBox)
{
    URLAsker asker;
    WhenShown(&asker, [&asker] {
        EXPECT_TRUE(asker.btns()->OKBtn()->isEnabled()) << "at open only emptiness counts";
        EXPECT_TRUE(asker.NewWinCB()->isChecked());
        asker.ef()->clear();
        QTest::keyClicks(asker.ef(), QStringLiteral("h"));
        EXPECT_EQ(asker.ef()->text(), QStringLiteral("http://"));
        EXPECT_FALSE(asker.btns()->OKBtn()->isEnabled());
        QTest::keyClicks(asker.ef(), QStringLiteral("example.org/a "));
        // A pasted line break stays; Return presses OK instead of adding one.
        QApplication::clipboard()->setText(QStringLiteral("\n#top"));
        asker.ef()->MenuHandlers()->Run(QStringLiteral("EditPaste"), -1);
        SavePicture(&asker, QStringLiteral("URLAsker"));
        QTest::keyClick(asker.ef(), Qt::Key_Return);
    });
    // "stored" has no scheme and would not pass while typing, yet the dialog opens with OK
    // enabled, so an existing link can be confirmed as it is.
    const auto answer = asker.init(QStringLiteral("stored"), QStringLiteral("Edit Web link"), true);
    ASSERT_TRUE(answer.has_value());
    // The trailing space and the pasted line break come back untouched: the answer is not trimmed.
    // The box is returned as the text "1".
    EXPECT_EQ(answer->url, QStringLiteral("http://example.org/a \n#top"));
    EXPECT_EQ(answer->newWindow, QStringLiteral("1"));

    URLAsker cancelled;
    WhenShown(&cancelled, [&cancelled] {
        QTest::keyClicks(cancelled.ef(), QStringLiteral("h"));
        QTest::keyClicks(cancelled.ef(), QStringLiteral("x.org"));
        cancelled.btns()->CancelBtn()->click();
    });
    // A complete address had been typed before Cancel, and still no answer comes back, so the
    // caller can tell cancelling from an empty address.
    EXPECT_FALSE(cancelled.init(QString(), QStringLiteral("Web link URL?"), false).has_value());
}

// The first letter completes the scheme; a writer who types on the address they know gets its
// scheme once, not "http://ttps://", and the answer is that address.
TEST(URLAskerTest, TypingTheCompletedSchemeAgainKeepsItOnce)
{
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {
        { "https://example.org/x", "https://example.org/x" },
        { "http://example.org/x", "http://example.org/x" },
        { "HTTPS://EXAMPLE.ORG/X", "HTTPS://EXAMPLE.ORG/X" },
        { "mailto:me@example.org", "mailto:me@example.org" },
        { "ftp://files.example.org", "ftp://files.example.org" },
        { "httpbin.org/get", "http://ttpbin.org/get" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        URLAsker asker;
        WhenShown(&asker, [&asker, &c] {
            QTest::keyClicks(asker.ef(), QString::fromLatin1(c.typed));
            EXPECT_EQ(asker.ef()->text(), QString::fromLatin1(c.kept));
            // The caret has to stay at the end when the scheme is replaced, or the next keys would
            // land in the middle of the address.
            EXPECT_EQ(asker.ef()->cursorPosition(), asker.ef()->text().size());
            // A doubled scheme keeps OK off; the dialog must close all the same.
            if (asker.btns()->OKBtn()->isEnabled())
                QTest::keyClick(asker.ef(), Qt::Key_Return);
            else
                asker.btns()->CancelBtn()->click();
        });
        const auto answer = asker.init(QString(), QStringLiteral("Web link URL?"), false);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->url, QString::fromLatin1(c.kept));
    }

    // A scheme that is there twice, stored or pasted into the middle, never lets OK be pressed.
    URLAsker asker;
    // Unlike "stored" above, a stored address with a doubled scheme keeps OK off from the moment
    // the dialog opens.
    WhenShown(&asker, [&asker] {
        EXPECT_FALSE(asker.btns()->OKBtn()->isEnabled());
        asker.ef()->setText(QStringLiteral("mailto:mailto:me@example.org"));
        EXPECT_FALSE(asker.btns()->OKBtn()->isEnabled());
        asker.btns()->CancelBtn()->click();
    });
    EXPECT_FALSE(asker.init(QStringLiteral("http://ttps://example.org/x"), QStringLiteral("Edit Web link"), false));
}

TEST(MacHelpLinksWinTest, SearchFormReadsAndWritesItsAnswer)
{
    TestPrompts prompts;
    struct Case {
        const char* what;
        QString existing;
        QString phrase;
        QString book;
    };
    // Both written forms are read, the shown "Search Link: phrase=book" and the stored
    // "help:search='phrase=book'". The first = ends the phrase; in "a=b=c" the remaining parts are
    // joined by a space and the book becomes "b c".
    const Case cases[] = {
        { "empty", QString(), QString(), QString() },
        { "phrase and book", QStringLiteral("Search Link: help=Book One"), QStringLiteral("help"),
            QStringLiteral("Book One") },
        { "later fields joined", QStringLiteral("Search Link: a=b=c"), QStringLiteral("a"), QStringLiteral("b c") },
        { "the stored target", QStringLiteral("help:search='printing=Guide'"), QStringLiteral("printing"),
            QStringLiteral("Guide") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MacHelpLinksWin dialog(prompts, nullptr);
        WhenShown(&dialog, [&] {
            EXPECT_EQ(dialog.MainParamEF()->text(), c.phrase);
            EXPECT_EQ(dialog.OptionalParamEF()->text(), c.book);
            // OK depends on the phrase alone; the book may stay empty.
            EXPECT_EQ(dialog.btns()->OKBtn()->isEnabled(), !c.phrase.isEmpty());
            EXPECT_FALSE(dialog.ChooseBtn()->isVisible());
            dialog.btns()->CancelBtn()->click();
        });
        // Cancel gives empty text even when an existing link was passed in, so the caller must not
        // take the answer as the link's new value.
        EXPECT_TRUE(dialog.init(c.existing).isEmpty());
    }

    MacHelpLinksWin dialog(prompts, nullptr);
    WhenShown(&dialog, [&] {
        QTest::keyClicks(dialog.MainParamEF(), QStringLiteral("help topics"));
        // The = separates phrase and book in the answer and would be misread if it stood inside
        // the book, so the key is refused with a beep. The outer spaces stay in the field and are
        // trimmed from the answer, while the space inside the phrase is kept.
        QTest::keyClicks(dialog.OptionalParamEF(), QStringLiteral("  Book=One "));
        EXPECT_EQ(dialog.OptionalParamEF()->text(), QStringLiteral("  BookOne "));
        dialog.btns()->OKBtn()->click();
    });
    EXPECT_EQ(dialog.init(QString()), QStringLiteral("Search Link: help topics=BookOne"));
    EXPECT_EQ(prompts.beeps, 1) << "\"=\" is refused in the book ID";
}

TEST(MacHelpLinksWinTest, AMovieNameWithAnEqualsSignIsRefused)
{
    TestPrompts prompts;
    MacHelpLinksWin dialog(prompts, nullptr);
    // The chooser hands these out in order, one for each press of the button. There are two
    // presses below, which is as many as the list can serve.
    QStringList files { QStringLiteral("/tmp/a=b.mov"), QStringLiteral("/tmp/My Movie.mov") };
    dialog.ChooseMovie = [&files] { return files.takeFirst(); };
    prompts.confirmAnswer = true;
    WhenShown(&dialog, [&] {
        EXPECT_TRUE(dialog.ChooseBtn()->isVisible());
        // The movie form has its own height and shows the button that the search form hides.
        EXPECT_EQ(dialog.height(), 200);
        dialog.ChooseBtn()->click();
        EXPECT_TRUE(dialog.MainParamEF()->text().isEmpty());
        dialog.ChooseBtn()->click();
        // The field goes on showing the name as it is on disk. The underscore for the space
        // appears in the question and in the returned link, and the folder is dropped from both.
        EXPECT_EQ(dialog.MainParamEF()->text(), QStringLiteral("My Movie.mov"));
        dialog.btns()->OKBtn()->click();
    });
    EXPECT_EQ(dialog.initQT(), QStringLiteral("QuickTime Movie: My_Movie.mov"));
    EXPECT_EQ(prompts.alerts.first(),
        QStringLiteral("The \"=\" character is not allowed. Please rename the file and try again."));
    EXPECT_EQ(prompts.questions.first(),
        QStringLiteral("The file name must be changed to My_Movie.mov. Would you like to proceed?"));
}

TEST(MacHelpLinksWinTest, TheMovieChooserOffersEveryQuickTimeExtension)
{
    const QString filter = MacHelpLinksWin::MovieFilter();
    // Cuts out the patterns between the brackets. In "Movies (*.mov *.qt)" the brackets stand at 7
    // and 18, so the piece starts at 8 and is 18 - 7 - 1 = 10 characters long.
    const qsizetype open = filter.indexOf(u'(');
    const QStringList patterns = filter.mid(open + 1, filter.indexOf(u')') - open - 1).split(u' ');
    // QDir::match ignores case, so "CLIP.MQV" is offered, and it compares the whole name, so
    // ".mov" in the middle of "clip.mov.txt" does not count.
    const struct {
        const char* name;
        bool offered;
    } cases[] = { { "clip.mov", true }, { "clip.moov", true }, { "clip.qt", true }, { "clip.mqv", true },
        { "CLIP.MQV", true }, { "clip.mp4", false }, { "clip.mov.txt", false } };
    for (const auto& c : cases)
        EXPECT_EQ(QDir::match(patterns, QString::fromLatin1(c.name)), c.offered) << c.name;
}

TEST(LinkRowsTest, EachPageListsTheBooksPagesItLinksTo)
{
    // Plays the book's page lookup: five ids exist, and null means that the page is not in the
    // book.
    const auto page = [](qint32 id) -> FolderRefPtr {
        if (id != 5 && id != 7 && id != 9 && id != 10 && id != 100)
            return nullptr;
        auto node = std::make_shared<FolderRef>();
        node->id = id;
        return node;
    };
    // The holder is set after construction, because the constructor takes the target and text but
    // not the page the link stands on.
    const auto link = [](qint32 holder, const char* target, const char* text, bool web = false) {
        LinkRef ref(QString::fromLatin1(target), QString::fromLatin1(text), 0, 0, QString(), web);
        ref.PageID = holder;
        return ref;
    };
    LinkRows::LinksByPage links;
    // Page 9 links to 7 twice and then to 5, which gives "7/5": a target is listed once, at its
    // first appearance. Page 10 has just a web link and gets no row. On page 100 the target 40 is
    // not in the book and falls away. A page linking to itself is kept, and 41, itself not in the
    // book, gives no row.
    links[9] = { link(9, "7", "a"), link(9, "7", "b"), link(9, "5", "c") };
    links[10] = { link(10, "http://x.org/", "web", true) };
    links[100] = { link(100, "40", "gone"), link(100, "7", "Setup"), link(100, "7", "setup") };
    links[5] = { link(5, "5", "self") };
    links[41] = { link(41, "7", "not in the book") };
    QStringList rows;
    for (const LinkRows::Row& row : LinkRows::Rows(links, page))
        rows.append(QString::number(row.source) + u'|' + row.targets);
    // The rows are expected in the order of the ids as text, where "100" comes before "5"; by
    // number 5 would be first.
    EXPECT_EQ(rows, QStringList({ QStringLiteral("100|7"), QStringLiteral("5|5"), QStringLiteral("9|7/5") }));
}

TEST(RoundRectPopArrowTest, TakesItsDiameterAndGreysWhilePressed)
{
    // A diameter of 0 or less falls back to 15, and 20 is taken as given. The arrow is first sized
    // 14 by 14, so the side seen after showing must come from Diameter and not from the earlier
    // size.
    for (const auto& [diameter, side] : { std::pair { 0, 15 }, std::pair { -3, 15 }, std::pair { 20, 20 } }) {
        RoundRectPopArrow arrow;
        arrow.resize(14, 14);
        arrow.Diameter = diameter;
        arrow.show();
        EXPECT_EQ(arrow.width(), side);
        EXPECT_EQ(arrow.height(), side);
    }
    RoundRectPopArrow arrow;
    bool down = false;
    // The state is read inside the signal, since a receiver that opens a menu from there relies on
    // the arrow already being down.
    QObject::connect(&arrow, &RoundRectPopArrow::MouseDown, &arrow, [&] { down = arrow.MouseIsDown(); });
    arrow.show();
    QTest::mousePress(&arrow, Qt::LeftButton);
    EXPECT_TRUE(down);
    QTest::mouseRelease(&arrow, Qt::LeftButton);
    EXPECT_FALSE(arrow.MouseIsDown());
}

// A reader's press raises MouseDown once the reader has its answer, and the arrow comes up again.
TEST(RoundRectPopArrowTest, AReadersPressRaisesMouseDown)
{
    RoundRectPopArrow arrow;
    arrow.show();
    QSignalSpy down(&arrow, &RoundRectPopArrow::MouseDown);
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&arrow);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->role(), QAccessible::Button);
    EXPECT_EQ(read->text(QAccessible::Name), QStringLiteral("More"));
    ASSERT_NE(read->actionInterface(), nullptr);
    // doAction must return before MouseDown is raised: a receiver that opened a menu at once would
    // keep the reader waiting for its answer. Hence the count is 0 right after the call and 1 once
    // the event loop has run.
    read->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(down.count(), 0);
    EXPECT_TRUE(down.wait(1000));
    EXPECT_EQ(down.count(), 1);
    // No release follows a reader's press, so the arrow has to come up by itself.
    QTRY_VERIFY(!arrow.MouseIsDown());
}

// Tab goes from field to field past the arrow, which only a click works.
TEST(RoundRectPopArrowTest, TabPassesItBy)
{
    QWidget window;
    // Tab follows the order in which the children are created, so the arrow stands between the two
    // fields and would be next if it took focus by Tab. The window owns the three children.
    auto* before = new QLineEdit(&window);
    auto* arrow = new RoundRectPopArrow(&window);
    auto* after = new QLineEdit(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    before->setFocus();
    QTRY_VERIFY(before->hasFocus());
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus());
    EXPECT_FALSE(arrow->hasFocus());
}

// The dialog opens where the writer last left it, in either form.
TEST(MacHelpLinksWinTest, KeepsItsPlaceFromOneUseToTheNext)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The place is written to the preferences, so a file in a temporary folder keeps this test
    // away from the usual ones and starts it with none stored.
    Preferences::Load(dir.filePath(QStringLiteral("prefs.ini")));
    TestPrompts prompts;
    const QPoint place(140, 160);
    {
        // The first dialog is destroyed at the end of the block, so the second object cannot
        // simply have stayed where it was. It is closed with Cancel, which shows that the place is
        // kept whichever way the dialog ends.
        MacHelpLinksWin dialog(prompts, nullptr);
        WhenShown(&dialog, [&dialog, place] {
            dialog.move(place);
            dialog.btns()->CancelBtn()->click();
        });
        dialog.init(QString());
    }
    MacHelpLinksWin dialog(prompts, nullptr);
    QPoint shownAt;
    WhenShown(&dialog, [&dialog, &shownAt] {
        // The position is taken while the dialog is showing. This time the movie form is opened,
        // although the place was left by the search form.
        shownAt = dialog.pos();
        dialog.btns()->CancelBtn()->click();
    });
    dialog.initQT();
    EXPECT_EQ(shownAt, place);
    // Loads the preferences without the temporary path again, so that later tests do not go on
    // with a file whose folder is about to be removed.
    Preferences::Load();
}

} // namespace
