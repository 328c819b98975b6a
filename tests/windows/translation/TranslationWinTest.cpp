// The Apply Translation dialog: the remembered folder, Choose, drops, and its three ways out.

#include "windows/translation/TranslationWin.h"
#include "TestText.h"
#include "model/BookSettings.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "ui/dialogs/FilePathContainer.h"
#include "ui/dialogs/OKCancelCC.h"

#include "TestPrompts.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

class TranslationWinTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Preferences::Load(dir.filePath(S("prefs.ini")));
        folder = dir.filePath(S("languages"));
        ASSERT_TRUE(QDir().mkpath(folder));
        book->SrcFolder(dir.filePath(S("Book/Source")));
    }
    void TearDown() override { Preferences::Load(); }

    // Runs the dialog; act is done on it while it is shown, and must end it. A dialog that a
    // failed step left open is closed, so that the test fails instead of waiting.
    QString Run(const std::function<void(TranslationWin&)>& act)
    {
        TranslationWin dialog(prompts);
        QTimer::singleShot(0, &dialog, [&dialog, act] {
            act(dialog);
            if (dialog.isVisible()) {
                ADD_FAILURE() << "the dialog is still open";
                dialog.done(QDialog::Rejected);
            }
        });
        return dialog.init(book);
    }

    static void SavePicture(QWidget& dialog)
    {
        const QString pictures = qEnvironmentVariable("QUILLORY_SCREENSHOTS");
        if (pictures.isEmpty())
            return;
        QDir().mkpath(pictures);
        dialog.grab().save(QDir(pictures).filePath(S("TranslationWin.png")));
    }

    // Drags the item over the path and drops it there; false when the path refused the drag.
    // The drop only reaches a widget that took the drag as it entered.
    static bool Drop(TranslationWin& dialog, const QString& item)
    {
        QMimeData mime;
        mime.setUrls({ QUrl::fromLocalFile(item) });
        FilePathContainer* path = dialog.TransFolderPath();
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(path, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(path, &drop);
        return drop.isAccepted();
    }

    QTemporaryDir dir;
    QString folder;
    TestPrompts prompts;
    std::shared_ptr<BookSettings> book = std::make_shared<BookSettings>(QString());
};

TEST_F(TranslationWinTest, DroppedFolderIsChosenAndRemembered)
{
    const QString file = dir.filePath(S("French.zolf"));
    ASSERT_TRUE(TestSupport::WriteFile(file, "x"));
    const QString chosen = Run([&](TranslationWin& dialog) {
        EXPECT_FALSE(dialog.btns()->OKBtn()->isEnabled());
        EXPECT_FALSE(Drop(dialog, file));
        EXPECT_TRUE(dialog.Result().isEmpty());
        EXPECT_TRUE(Drop(dialog, folder));
        EXPECT_TRUE(dialog.btns()->OKBtn()->isEnabled());
        EXPECT_EQ(dialog.TransFolderPath()->file(), folder);
        SavePicture(dialog);
        dialog.btns()->OKBtn()->click();
    });
    EXPECT_EQ(chosen, folder);
    EXPECT_EQ(TranslationWin::RememberedFolder(), folder);
    // Offered again next time: OK alone returns it.
    EXPECT_EQ(Run([](TranslationWin& dialog) { dialog.btns()->OKBtn()->click(); }), folder);
}

TEST_F(TranslationWinTest, ThreeWaysOut)
{
    // Cancel returns nothing, yet the folder chosen stays remembered.
    EXPECT_TRUE(Run([&](TranslationWin& dialog) {
        dialog.SetFolder(folder);
        dialog.btns()->CancelBtn()->click();
    }).isEmpty());
    EXPECT_EQ(TranslationWin::RememberedFolder(), folder);
    // The close box keeps the folder shown.
    EXPECT_EQ(Run([](TranslationWin& dialog) { dialog.close(); }), folder);
    // Choose cancelled clears the choice; the folder dialog starts beside the source folder.
    QString start;
    EXPECT_TRUE(Run([&](TranslationWin& dialog) {
        dialog.chooseFolder = [&start](const QString&, const QString&, const QString& from) {
            start = from;
            return QString();
        };
        dialog.ChooseBtn()->click();
        EXPECT_FALSE(dialog.btns()->OKBtn()->isEnabled());
        dialog.close();
    }).isEmpty());
    EXPECT_EQ(start, dir.filePath(S("Book")));
    EXPECT_TRUE(Preferences::StringValue(PreferenceKeys::kLastTranslationsFolder, S("x")).isEmpty());
}

TEST_F(TranslationWinTest, NoBookOrAStaleFolder)
{
    TranslationWin bookless(prompts);
    EXPECT_TRUE(bookless.init(nullptr).isEmpty());
    EXPECT_EQ(prompts.beeps, 1);
    Preferences::SetStringValue(PreferenceKeys::kLastTranslationsFolder, S("bm90IGEgZm9sZGVy"));
    EXPECT_TRUE(TranslationWin::RememberedFolder().isEmpty());
    EXPECT_TRUE(Run([](TranslationWin& dialog) {
        EXPECT_FALSE(dialog.btns()->OKBtn()->isEnabled());
        dialog.close();
    }).isEmpty());
}

} // namespace
