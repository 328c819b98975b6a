// The questions of "Show in frames" and "Add navigation header", asked by the application's own
// message boxes and answered by a real click: the box asks once the writer's click is done, so
// that the mouse button let go does not land in the question, and Yes turns it.

#include "SettingsWindowFixture.h"

#include "TestText.h"
#include "ui/DialogPrompts.h"
#include "windows/settings/HTMLContentContainer.h"
#include "windows/settings/HTMLFormatContainer.h"
#include "windows/settings/SettingsOptionCC.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

namespace {

class FramesQuestionsTest : public SettingsWindowTest {
protected:
    // The book opened in a window whose questions are the application's message boxes.
    winSettings* Open(bool frames, bool navLinks)
    {
        const QString file = MakeBook(kWebTarget);
        ModelContext model;
        BookSettings book(file);
        EXPECT_TRUE(book.Read(model));
        book.UseFrames = frames;
        book.AppleNavLinks = navLinks;
        EXPECT_TRUE(book.Write(model));
        window = new winSettings(host, &menus, &host, realPrompts);
        window->SetDialogs(&dialogs);
        window->init(file);
        return window;
    }

    // Once a message box is up, its text is kept and its button of that caption clicked with
    // the mouse. A box left open is closed, so that a failing test does not hang.
    void AnswerWith(const QString& caption)
    {
        auto* poll = new QTimer;
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, poll, [this, poll, caption] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            poll->stop();
            poll->deleteLater();
            QTimer::singleShot(2000, box, [box] { box->done(QDialog::Rejected); });
            asked.append(box->informativeText());
            // A writer lets go of the mouse button while the question is up.
            if (pressed != nullptr) {
                QTest::mouseRelease(pressed, Qt::LeftButton);
                pressed = nullptr;
            }
            for (QAbstractButton* button : box->buttons()) {
                if (button->text() == caption)
                    QTest::mouseClick(button, Qt::LeftButton);
            }
        });
        poll->start();
    }

    // A click as a writer makes it: the button goes up while a question asked on the press is
    // on screen, else at once.
    void Click(QAbstractButton* button)
    {
        pressed = button;
        QTest::mousePress(button, Qt::LeftButton);
        if (pressed != nullptr)
            QTest::mouseRelease(button, Qt::LeftButton);
        pressed = nullptr;
    }

    // Brings a page to the front through its chooser row, as the writer does.
    static void ShowPage(winSettings* w, int page)
    {
        for (int row = 0; row < w->chooser()->RowCount(); ++row) {
            if (w->chooser()->RowPage(row) == page)
                w->SelectChooserRow(row);
        }
        ASSERT_EQ(w->tp()->currentIndex(), page);
    }

    DialogPrompts realPrompts;
    QStringList asked;
    QAbstractButton* pressed = nullptr;
};

TEST_F(FramesQuestionsTest, YesAtTheFramesQuestionTicksTheBoxAndNoLeavesIt)
{
    winSettings* w = Open(false, true);
    auto* format = qobject_cast<HTMLFormatContainer*>(w->HTMLFormatCont());
    ASSERT_NE(format, nullptr);
    ShowPage(w, 6);
    for (const char* answer : { "&No", "Yes" }) {
        SCOPED_TRACE(answer);
        const bool yes = S(answer) == u"Yes";
        asked.clear();
        AnswerWith(S(answer));
        Click(format->FrameCheck());
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked.first(),
            S("The Apple Help-style navigation box feature is not available when the Frames option is selected. Are "
              "you sure you want to proceed?"));
        EXPECT_EQ(format->FrameCheck()->isChecked(), yes);
        EXPECT_EQ(w->Book()->UseFrames, yes);
        EXPECT_EQ(w->Book()->AppleNavLinks, !yes);
    }
    // With the header gone, frames turn off without a question.
    asked.clear();
    Click(format->FrameCheck());
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_FALSE(format->FrameCheck()->isChecked());
}

TEST_F(FramesQuestionsTest, YesAtTheHeaderQuestionTicksTheHeaderAndTurnsFramesOff)
{
    winSettings* w = Open(true, false);
    auto* format = qobject_cast<HTMLFormatContainer*>(w->HTMLFormatCont());
    auto* contents = qobject_cast<HTMLContentContainer*>(w->HTMLContentCont());
    ASSERT_NE(format, nullptr);
    ASSERT_NE(contents, nullptr);
    ShowPage(w, 5);
    QCheckBox* header = contents->Box(ContentsLocationRules::AppleNavBox);
    for (const char* answer : { "&No", "Yes" }) {
        SCOPED_TRACE(answer);
        // Frames keep the header off; the question guards a box that some other path turned on.
        header->setEnabled(true);
        const bool yes = S(answer) == u"Yes";
        asked.clear();
        AnswerWith(S(answer));
        Click(header);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked.first(),
            S("Using the Apple Help-style navigation box will disable the Frames format. Are you sure you want to "
              "proceed?"));
        EXPECT_EQ(header->isChecked(), yes);
        EXPECT_EQ(w->Book()->AppleNavLinks, yes);
        EXPECT_EQ(format->FrameCheck()->isChecked(), !yes);
        EXPECT_EQ(w->Book()->UseFrames, !yes);
    }
}

} // namespace
