// The Text page's body font and size: what the page shows is what Save stores, for a new book
// and for a book stored without them; a book that has both keeps them untouched. A new book
// stores the caption size shown too.

#include "SettingsWindowFixture.h"

#include "TestSupport.h"
#include "TestText.h"
#include "platform/PreferenceKeys.h"
#include "platform/TextDefaults.h"
#include "ui/controls/FontComboBox.h"
#include "ui/controls/SizePopupMenu.h"
#include "ui/dialogs/OKCancelCC.h"
#include "windows/settings/FolderSelectorContainer.h"
#include "windows/settings/FontSettingsBookContainer.h"
#include "windows/settings/SettingsFolderContainer.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// A book of the kind the last round's window wrote: no body font, size 0.
QString StripBaseText(const QString& file)
{
    ModelContext model;
    BookSettings book(file);
    EXPECT_TRUE(book.Read(model));
    book.Font(QString());
    book.Size(0);
    EXPECT_TRUE(book.Write(model));
    return file;
}

TEST_F(SettingsWindowTest, TheBodyFontAndSizeShownAreTheOnesSaved)
{
    const QString site = QDir(dir.path()).filePath(S("site"));
    const QString newSource = QDir(dir.path()).filePath(S("Manual/source"));
    QDir().mkpath(site);
    QDir().mkpath(newSource);
    const QString newFile = QDir(dir.path()).filePath(S("Manual/Manual.zo5i"));

    for (const bool isNew : { true, false }) {
        SCOPED_TRACE(isNew ? "new book" : "book stored without them");
        delete window.data();
        winSettings* w = Window();
        QString file;
        if (isNew) {
            w->initNewBook(S("Manual"), QDir(dir.path()).filePath(S("Manual")));
            dialogs.folders = { newSource, site };
            QTest::mouseClick(w->FolderCont()->SrcFolderControls()->ChooseBtn(), Qt::LeftButton);
            QTest::mouseClick(w->FolderCont()->DestFolderControls()->ChooseBtn(), Qt::LeftButton);
            file = newFile;
        } else {
            file = StripBaseText(MakeBook());
            w->init(file);
        }
        FontSettingsBookContainer* text = w->TextCont();
        // The readable defaults a new preferences store starts with, the font list as it stands.
        const QString shownFont = text->FontSelector()->currentText();
        EXPECT_EQ(shownFont, TextDefaults::kTextFont);
        const QString shownSize = text->SizeMenu()->currentText();
        EXPECT_EQ(shownSize, QString::number(TextDefaults::kTextSize));
        const QString shownCaptionSize = text->CaptionSizePop()->currentText();
        EXPECT_EQ(shownCaptionSize, S("10"));
        // Save is there to store them, also when nothing else was edited.
        ASSERT_TRUE(w->btns()->OKBtn()->isEnabled()) << prompts.alerts.join(u'|').toStdString();
        QTest::mouseClick(w->btns()->OKBtn(), Qt::LeftButton);
        EXPECT_EQ(Attribute(file, "basesize"), shownSize);
        EXPECT_EQ(QString(Attribute(file, "basefont")).remove(u'"'), shownFont);
        if (isNew) {
            EXPECT_EQ(Attribute(file, "captionsize"), shownCaptionSize);
        }
    }
}

// A book stored without a caption size shows the default one (the preference, else 10): Save
// stores that size, Cancel leaves the file as it was.
TEST_F(SettingsWindowTest, TheCaptionSizeShownForABookWithoutOneIsTheOneSaved)
{
    const struct {
        qint32 preference;
        const char* shown;
        bool save;
    } cases[] = { { 0, "10", true }, { 14, "14", true }, { 0, "10", false } };
    const QString file = MakeBook();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.shown) + (c.save ? " saved" : " cancelled"));
        Preferences::SetIntegerValue(PreferenceKeys::kHTMLCaptionSize, c.preference);
        {
            ModelContext model;
            BookSettings book(file);
            ASSERT_TRUE(book.Read(model));
            book.CaptionSize = 0;
            ASSERT_TRUE(book.Write(model));
        }
        ASSERT_EQ(Attribute(file, "captionsize"), S("0"));
        const QByteArray before = TestSupport::ReadFile(file);
        winSettings* w = Window();
        w->init(file);
        EXPECT_EQ(w->TextCont()->CaptionSizePop()->currentText(), S(c.shown));
        ASSERT_TRUE(w->btns()->OKBtn()->isEnabled()) << prompts.alerts.join(u'|').toStdString();
        QTest::mouseClick(c.save ? w->btns()->OKBtn() : w->btns()->CancelBtn(), Qt::LeftButton);
        QTRY_VERIFY(window == nullptr);
        if (c.save)
            EXPECT_EQ(Attribute(file, "captionsize"), S(c.shown));
        else
            EXPECT_EQ(TestSupport::ReadFile(file), before);
    }
}

// The caption size the page shows once it is filled is also the default of books made later,
// as a choice of it would be: the book's own size, else the preference, else 10.
TEST_F(SettingsWindowTest, TheCaptionSizeShownBecomesTheDefaultOfLaterBooks)
{
    const struct {
        qint32 bookSize;
        qint32 preference;
        qint32 stored;
    } cases[] = { { 14, 0, 14 }, { 0, 12, 12 }, { 0, 0, 10 } };
    const QString file = MakeBook();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        {
            ModelContext model;
            BookSettings book(file);
            ASSERT_TRUE(book.Read(model));
            book.CaptionSize = c.bookSize;
            ASSERT_TRUE(book.Write(model));
        }
        Preferences::SetIntegerValue(PreferenceKeys::kHTMLCaptionSize, c.preference);
        delete window.data();
        winSettings* w = Window();
        w->init(file);
        EXPECT_EQ(w->TextCont()->CaptionSizePop()->currentText(), QString::number(c.stored));
        EXPECT_EQ(Preferences::IntegerValue(PreferenceKeys::kHTMLCaptionSize, -1), c.stored);
    }
}

TEST_F(SettingsWindowTest, ABookWithItsBodyFontAndSizeKeepsThem)
{
    const QString file = MakeBook();
    {
        ModelContext model;
        BookSettings book(file);
        ASSERT_TRUE(book.Read(model));
        book.Font(S("Nosuchfont, serif"));
        book.Size(20);
        ASSERT_TRUE(book.Write(model));
    }
    winSettings* w = Window();
    w->init(file);
    EXPECT_EQ(w->Book()->Font(), S("Nosuchfont, serif"));
    EXPECT_EQ(w->Book()->Size(), 20);
    // Shown as the book holds it, not as the first font of the box, and the sample drawn in the
    // list's fonts.
    EXPECT_EQ(w->TextCont()->FontSelector()->currentText(), S("Nosuchfont, serif"));
    EXPECT_EQ(w->TextCont()->BodyTextSample()->font().families(), QStringList({ S("Nosuchfont"), S("serif") }));
    EXPECT_FALSE(w->Session().Dirty());
    EXPECT_FALSE(w->btns()->OKBtn()->isEnabled());
}

} // namespace
