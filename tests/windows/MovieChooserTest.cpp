// The movie form's steps: a ".mov" file is chosen, refused when its name would break the tag,
// copied into the book's "extras" folder under a name without blanks after the writer agreed,
// and the answer names the copy, also when the name was taken there already.

#include "windows/images/MovieChooser.h"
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
    QString Choose(const QString& file)
    {
        MovieChooser chooser(prompts, model, [&](const QString& prompt, const QString&, const QStringList& extensions) {
            offered.append(prompt + u'|' + extensions.join(u','));
            return file;
        });
        return chooser.initQT();
    }
    QString Extras(const QString& name) const { return dir.filePath(QStringLiteral("source/extras/") + name); }

    QTemporaryDir dir;
    ModelContext model;
    TestPrompts prompts;
    QStringList offered;
};

} // namespace

TEST_F(MovieChooserTest, AMovieIsCopiedIntoExtrasUnderANameWithoutBlanks)
{
    const QString chosen = Desktop(QStringLiteral("My Movie.mov"));
    EXPECT_EQ(Choose(chosen), QStringLiteral("QuickTime Movie: My_Movie.mov"));
    EXPECT_EQ(offered, QStringList { QStringLiteral("QuickTime movie to embed|mov") });
    EXPECT_EQ(prompts.questions,
        QStringList { QStringLiteral("The file name must be changed to My_Movie.mov. Would you like to proceed?") });
    EXPECT_TRUE(QFileInfo::exists(Extras(QStringLiteral("My_Movie.mov"))));
    EXPECT_TRUE(QFileInfo::exists(chosen));

    // The same name again: the writer is told, and the movie is still embedded.
    EXPECT_EQ(Choose(chosen), QStringLiteral("QuickTime Movie: My_Movie.mov"));
    ASSERT_EQ(prompts.alerts.size(), 1);
    EXPECT_TRUE(prompts.alerts[0].startsWith(QStringLiteral("There is already a file named \"My_Movie.mov\"")));
}

TEST_F(MovieChooserTest, RefusedNamesAndDeclinedRenamesEmbedNothing)
{
    EXPECT_TRUE(Choose(Desktop(QStringLiteral("a=b.mov"))).isEmpty());
    EXPECT_TRUE(Choose(Desktop(QStringLiteral("a;b.mov"))).isEmpty());
    EXPECT_EQ(prompts.alerts.value(0),
        QStringLiteral("The \"=\" character is not allowed. Please rename the file and try again."));
    EXPECT_EQ(prompts.alertBeeps, (QList<bool> { true, true }));
    prompts.confirmAnswer = false;
    EXPECT_TRUE(Choose(Desktop(QStringLiteral("a b.mov"))).isEmpty());
    EXPECT_TRUE(Choose(QString()).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("source/extras"))));
}
