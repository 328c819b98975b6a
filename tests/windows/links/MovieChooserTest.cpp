// The movie form's steps: a chosen file is refused when its name would break the tag, kept under
// a name without blanks only after the writer agreed, and copied into the book's "extras" folder
// on OK; the answer names the copy, also when the name was taken there already. The chosen file
// itself is never renamed or moved.

#include "windows/links/MovieChooser.h"
#include "TestPrompts.h"
#include "model/BookSettings.h"
#include "model/ModelContext.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class MovieChooserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath(QStringLiteral("source"));
        QDir(dir.path()).mkpath(QStringLiteral("desktop"));
        model.SourceFolder = dir.filePath(QStringLiteral("source"));
        model.CurrentBook = std::make_shared<BookSettings>();
        model.CurrentBook->SrcFolder(model.SourceFolder);
    }
    QString Desktop(const QString& name)
    {
        const QString path = dir.filePath(QStringLiteral("desktop/") + name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("moov");
        return path;
    }
    QString Extras(const QString& name) const { return dir.filePath(QStringLiteral("source/extras/") + name); }

    QTemporaryDir dir;
    ModelContext model;
    TestPrompts prompts;
};

} // namespace

TEST_F(MovieChooserTest, AMovieIsCopiedIntoExtrasUnderANameWithoutBlanks)
{
    const QString chosen = Desktop(QStringLiteral("My Movie.mov"));
    MovieChooser chooser(prompts, &model);
    ASSERT_TRUE(chooser.Choose(chosen));
    EXPECT_EQ(prompts.questions,
        QStringList { QStringLiteral("The file name must be changed to My_Movie.mov. Would you like to proceed?") });
    EXPECT_FALSE(QFileInfo::exists(Extras(QStringLiteral("My_Movie.mov")))) << "nothing is copied before OK";

    int hidden = 0;
    EXPECT_EQ(chooser.CreateResult([&] { ++hidden; }), QStringLiteral("QuickTime Movie: My_Movie.mov"));
    EXPECT_EQ(hidden, 1);
    EXPECT_TRUE(QFileInfo::exists(Extras(QStringLiteral("My_Movie.mov"))));
    EXPECT_TRUE(QFileInfo::exists(chosen)) << "the chosen file keeps its name and place";
    EXPECT_TRUE(prompts.alerts.isEmpty());

    // The same name again: the writer is told, after the dialog is gone, and the movie is still
    // embedded.
    QStringList alertsWhenHidden;
    EXPECT_EQ(chooser.CreateResult([&] { alertsWhenHidden = prompts.alerts; }),
        QStringLiteral("QuickTime Movie: My_Movie.mov"));
    EXPECT_TRUE(alertsWhenHidden.isEmpty());
    ASSERT_EQ(prompts.alerts.size(), 1);
    EXPECT_TRUE(prompts.alerts[0].startsWith(QStringLiteral("There is already a file named \"My_Movie.mov\"")));
}

TEST_F(MovieChooserTest, RefusedNamesAndDeclinedRenamesKeepTheEarlierChoice)
{
    MovieChooser chooser(prompts, &model);
    const QString kept = Desktop(QStringLiteral("intro.mov"));
    ASSERT_TRUE(chooser.Choose(kept));
    EXPECT_TRUE(prompts.questions.isEmpty()) << "a name without blanks is not asked about";

    EXPECT_FALSE(chooser.Choose(Desktop(QStringLiteral("a=b.mov"))));
    EXPECT_FALSE(chooser.Choose(Desktop(QStringLiteral("a;b.mov"))));
    EXPECT_EQ(prompts.alerts,
        (QStringList { QStringLiteral("The \"=\" character is not allowed. Please rename the file and try again."),
            QStringLiteral("The \";\" character is not allowed. Please rename the file and try again.") }));
    EXPECT_EQ(prompts.alertBeeps, (QList<bool> { true, true }));
    prompts.confirmAnswer = false;
    EXPECT_FALSE(chooser.Choose(Desktop(QStringLiteral("a b.mov"))));
    EXPECT_FALSE(chooser.Choose(QString()));
    EXPECT_EQ(chooser.appFile(), kept);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("source/extras"))));
}

TEST_F(MovieChooserTest, WithoutABookTheCopyFailsAndIsTold)
{
    MovieChooser chooser(prompts, nullptr);
    ASSERT_TRUE(chooser.Choose(Desktop(QStringLiteral("intro.mov"))));
    EXPECT_EQ(chooser.CreateResult(), QStringLiteral("QuickTime Movie: intro.mov"));
    EXPECT_EQ(prompts.alerts,
        QStringList { QStringLiteral("There was a problem copying the QuickTime file to the \"extras\" folder.") });
}
