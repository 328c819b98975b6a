// The base language chooser and its popup: the language list, the locale names, the field for
// other names, and what reaches the host.

#include "windows/translation/BaseLanguageSettings.h"
#include "TestText.h"
#include "model/BookSettings.h"
#include "ui/fields/SelectAllEditField.h"
#include "windows/translation/LanguagePop.h"

#include <QApplication>
#include <QDir>
#include <QFocusEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives a shown BaseLanguageSettings through init and its popup, with a signal spy collecting the
// names it posts through BaseLangChange. Each test sets the target and language on the shared
// book, calls init, then compares the popup, the field for other names and the posted list. The
// book's target decides whether the popup offers plain language names or the rows of the locale
// table.
class BaseLanguageSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each record ends in a carriage return and holds language, country and a hex code between
        // tabs. Zulu has an empty country, for the case of a name without brackets.
        LanguagePop::SetLocaleTable(MSLocaleTable::FromText(
            S("English\tUnited Kingdom\t809\rEnglish\tUnited States\t409\rFrench\tFrance\t40c\rZulu\t\t435\r")));
        book->Target(S("Web Browser"));
        chooser.Book = [this] { return book.get(); };
        // A child's isVisible() is true only when its parents are shown too, so the visibility
        // checks need this.
        chooser.show();
    }
    QStringList Posted() const
    {
        QStringList names;
        for (const QList<QVariant>& call : spy)
            names.append(call.at(0).toString());
        return names;
    }

    static void LoseFocus(QWidget* field)
    {
        // sendEvent delivers at once and takes no ownership, so the event can live on the stack
        // and the result can be checked on the next line.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(field, &out);
    }

    std::shared_ptr<BookSettings> book = std::make_shared<BookSettings>(QString());
    BaseLanguageSettings chooser;
    // Declared after the chooser because members are built in that order and the spy connects to
    // it.
    QSignalSpy spy { &chooser, &BaseLanguageSettings::BaseLangChange };
};

TEST_F(BaseLanguageSettingsTest, LanguageListAndOtherNames)
{
    LanguagePop& pop = *chooser.BaseLanguagePop();
    chooser.init(*book);
    EXPECT_EQ(pop.count(), 20);
    EXPECT_EQ(pop.currentIndex(), 2);
    EXPECT_FALSE(chooser.OtherLangFld()->isEnabled());
    EXPECT_EQ(Posted(), QStringList { S("English") });
    // The same language again changes nothing and posts nothing.
    chooser.init(*book);
    EXPECT_EQ(spy.count(), 1);

    // A name the list lacks selects Other and goes into the field.
    book->baselanguage = S("Klingon");
    chooser.init(*book);
    EXPECT_EQ(pop.currentText(), S("Other"));
    EXPECT_TRUE(chooser.OtherLangFld()->isEnabled());
    EXPECT_EQ(chooser.OtherLangFld()->text(), S("Klingon"));
    EXPECT_EQ(Posted().last(), S("Klingon"));

    // Leaving the field hands on its text without the blanks around it. (Offscreen, no window is
    // active, so the field is told of the focus it loses.)
    chooser.OtherLangFld()->setText(S("  Elvish "));
    LoseFocus(chooser.OtherLangFld());
    EXPECT_EQ(Posted().last(), S("Elvish"));
    // An empty field hands nothing on.
    const qsizetype before = spy.count();
    chooser.OtherLangFld()->clear();
    LoseFocus(chooser.OtherLangFld());
    EXPECT_EQ(spy.count(), before);
    // A listed language empties and disables the field, so the old other name does not linger.
    pop.setCurrentIndex(4);
    EXPECT_EQ(Posted().last(), S("French"));
    EXPECT_TRUE(chooser.OtherLangFld()->text().isEmpty());
    EXPECT_FALSE(chooser.OtherLangFld()->isEnabled());

    const QString pictures = qEnvironmentVariable("QUILLORY_SCREENSHOTS");
    if (!pictures.isEmpty())
        chooser.grab().save(QDir(pictures).filePath(S("BaseLanguageSettings.png")));
}

TEST_F(BaseLanguageSettingsTest, LocaleNamesForHTMLHelp)
{
    book->Target(S("CHM (Windows HTML Viewer)"));
    chooser.init(*book);
    LanguagePop& pop = *chooser.BaseLanguagePop();
    EXPECT_EQ(pop.count(), 4);
    EXPECT_EQ(pop.currentText(), S("English (United States)"));
    // The locale list has no use for other names: the field is hidden and the popup is 265 wide
    // instead of 85.
    EXPECT_FALSE(chooser.OtherLangFld()->isVisible());
    EXPECT_EQ(pop.width(), 265);
    EXPECT_EQ(Posted(), QStringList { S("English (United States)") });
    pop.setCurrentIndex(3);
    EXPECT_EQ(Posted().last(), S("Zulu"));

    book->Target(S("Web Browser"));
    book->baselanguage = S("German");
    chooser.init(*book);
    EXPECT_TRUE(chooser.OtherLangFld()->isVisible());
    EXPECT_EQ(pop.width(), 85);

    // This target reads CHMBaseLanguage, not baselanguage. An unknown name leaves no row selected.
    book->CHMBaseLanguage = S("Martian");
    book->Target(S("CHM (Windows HTML Viewer)"));
    chooser.init(*book);
    EXPECT_EQ(pop.currentIndex(), -1);
    // The match ignores case, and gives 409 although the 809 row comes first in the table.
    EXPECT_EQ(LanguagePop::FirstLocaleMatch(S("english")), S("409 English (United States)"));
    EXPECT_TRUE(LanguagePop::FirstLocaleMatch(S("Dutch")).isEmpty());
}

TEST_F(BaseLanguageSettingsTest, DisabledChooserPostsNothing)
{
    // Disabled before init, so the popup is still filled and set, but no signal goes out.
    chooser.setEnabled(false);
    chooser.init(*book);
    EXPECT_EQ(chooser.BaseLanguagePop()->currentIndex(), 2);
    EXPECT_EQ(spy.count(), 0);
}

} // namespace
