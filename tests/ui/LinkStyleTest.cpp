// The editable font box and the link style strip that holds it.

#include "ui/controls/FontComboBox.h"
#include "ui/controls/LinkStyleContainer.h"

#include "foundation/Constants.h"
#include "model/StyleDef.h"
#include "ui/DocumentFontsHost.h"
#include "ui/FontFamilies.h"
#include "ui/controls/ColorRect.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class FakeFonts final : public DocumentFontsHost {
public:
    QStringList fonts;
    int changes = 0;
    QStringList DocumentFonts() const override { return fonts; }
    void AddDocumentFont(const QString& name) override
    {
        const QString stored = QString(name).remove(u'"');
        if (fonts.contains(stored, Qt::CaseInsensitive))
            return;
        fonts.append(stored);
        ++changes;
    }
};

TEST(FontComboBoxTest, TypingCompletesFromTheListedNames)
{
    const QStringList names { QStringLiteral("Georgia"), QStringLiteral("Arial"), QStringLiteral("Arial Black") };
    EXPECT_EQ(FontComboBox::Completion(names, QString(), 0, 0, u'a'), QStringLiteral("Arial"));
    // The selected rest of a completion is replaced by the next character.
    EXPECT_EQ(FontComboBox::Completion(names, QStringLiteral("Arial"), 1, 4, u'r'), QStringLiteral("Arial"));
    EXPECT_EQ(FontComboBox::Completion(names, QStringLiteral("Arial"), 5, 0, u' '), QStringLiteral("Arial Black"));
    EXPECT_EQ(FontComboBox::Completion(names, QStringLiteral("Geo"), 3, 0, u'x'), QString());
}

TEST(FontComboBoxTest, InitRaisesNothingAndSettledNamesJoinTheDocumentFonts)
{
    const QStringList installed = FontFamilies::Installed();
    ASSERT_GE(installed.size(), 2);
    FakeFonts fonts;
    fonts.fonts = { installed.first() };
    FontComboBox box(&fonts);
    QSignalSpy changes(&box, &FontComboBox::Change);
    QStringList list;
    box.init(installed.first(), &list, true);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_EQ(box.itemText(1), QStringLiteral("-"));
    EXPECT_EQ(list, installed);
    EXPECT_EQ(fonts.changes, 0);

    // A quoted name finds its installed font only with quoted matching on.
    const QString quoted = u'"' + installed.last() + u'"';
    box.init(quoted, nullptr, true, false);
    EXPECT_EQ(box.currentText(), installed.last());
    box.init(quoted, nullptr, false, false);
    EXPECT_EQ(box.currentIndex(), 0);

    box.init(installed.last(), nullptr, true);
    Q_EMIT box.activated(1);
    EXPECT_EQ(box.currentText(), installed.last());
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(fonts.changes, 0);
    // Chosen with other capitals: nothing is added.
    box.setEditText(installed.first().toUpper());
    Q_EMIT box.activated(0);
    EXPECT_EQ(fonts.changes, 0);
    // A typed name in quotes is added without them, and only once.
    box.setEditText(QStringLiteral("\"No Such Font\""));
    Q_EMIT box.activated(2);
    EXPECT_EQ(fonts.fonts.last(), QStringLiteral("No Such Font"));
    box.setEditText(QStringLiteral("no such font"));
    Q_EMIT box.activated(2);
    EXPECT_EQ(fonts.changes, 1);
}

// Keys typed into the box as a keyboard types them: the box has the focus and its field follows.
// Each key completes from the listed names, the document fonts first, or is typed as usual.
TEST(FontComboBoxTest, TypedKeysCompleteTheNameInTheField)
{
    FakeFonts fonts;
    fonts.fonts = { QStringLiteral("Zzyzx Sans"), QStringLiteral("Zzyzx Serif") };
    QWidget window;
    auto* box = new FontComboBox(&fonts, &window);
    box->init(QString(), nullptr, true);
    QSignalSpy changes(box, &FontComboBox::Change);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), box);
    box->lineEdit()->clear();
    const struct {
        const char* keys;
        const char* text;
        const char* selected;
    } steps[] = {
        { "z", "Zzyzx Sans", "zyzx Sans" },
        { "zyzx s", "Zzyzx Sans", "ans" },
        { "e", "Zzyzx Serif", "rif" },
        // No listed name begins so: the key replaces the selection as it would anywhere.
        { "q", "Zzyzx Seq", "" },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.keys);
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(step.keys));
        EXPECT_EQ(box->lineEdit()->text(), QString::fromLatin1(step.text));
        EXPECT_EQ(box->lineEdit()->selectedText(), QString::fromLatin1(step.selected));
    }
    // Control keys are the field's own.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    EXPECT_EQ(box->lineEdit()->text(), QStringLiteral("Zzyzx Se"));
    // Completing chooses nothing and adds nothing.
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(fonts.changes, 0);
}

TEST(LinkStyleContainerTest, InitCopiesTheStyleAndClicksEditTheCopy)
{
    Constants::InitColors();
    LinkStyleContainer strip(nullptr);
    strip.show();
    QSignalSpy buttons(&strip, &LinkStyleContainer::StyleButtonPressed);
    QSignalSpy colours(&strip, &LinkStyleContainer::ColorChanged);
    strip.StyleBtn(0)->click();
    EXPECT_EQ(buttons.count(), 1);
    EXPECT_FALSE(strip.GetStyle());

    auto given = std::make_shared<StyleDef>(QStringLiteral("No Such Font"), 12);
    given->Bold = true;
    given->Underline = true;
    given->FontColor = Color(0xFF0000);
    given->StyleName = QStringLiteral("visited");
    strip.init(given);
    EXPECT_EQ(buttons.count(), 1);
    const std::shared_ptr<StyleDef> own = strip.GetStyle();
    ASSERT_TRUE(own);
    EXPECT_NE(own, given);
    EXPECT_EQ(own->FontName, QStringLiteral("No Such Font"));
    EXPECT_EQ(own->Size, 12);
    EXPECT_TRUE(own->Bold && own->Underline && !own->Italic);
    EXPECT_TRUE(own->StyleName.isEmpty());
    EXPECT_EQ(strip.ColorSelector()->FillColor(), Color(0xFF0000));
    EXPECT_EQ(strip.FontMenu()->currentIndex(), 0);

    QTest::mouseClick(strip.StyleBtn(1), Qt::LeftButton);
    EXPECT_TRUE(own->Italic);
    EXPECT_FALSE(given->Italic);
    ASSERT_EQ(buttons.count(), 2);
    EXPECT_EQ(buttons.last().at(0).toInt(), 1);
    EXPECT_TRUE(buttons.last().at(1).toBool());

    strip.SetStyleButttons(false, false, false);
    strip.SetFontMenu(strip.FontMenu()->itemText(0));
    EXPECT_EQ(buttons.count(), 2);

    // The colour menu colours the selector and the strip's style, and nothing else.
    strip.BuildColorMenu();
    ASSERT_EQ(strip.ColorMenu()->actions().size(), 8);
    strip.ColorMenu()->actions().at(2)->trigger();
    EXPECT_EQ(strip.ColorSelector()->FillColor(), Color(0x009611));
    EXPECT_EQ(own->FontColor, Color(0x009611));
    EXPECT_EQ(colours.count(), 1);

    strip.SetFontMenuEnabled(false);
    EXPECT_FALSE(strip.FontMenu()->isEnabled());
    EXPECT_TRUE(strip.StyleBtn(0)->isEnabled());
}

} // namespace
