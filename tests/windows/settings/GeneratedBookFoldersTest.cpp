// Books that quillory-make-book and quillory-outline-book write, and the sample book made with the
// first, pass the Folders page's rules as they are and when the writer chooses another destination. A book whose
// settings file lies in its own source folder, as generated books once were, is refused whatever is chosen.

#include "BookGenerator.h"
#include "OutlineBook.h"
#include "SettingsWindowFixture.h"
#include "TestSupport.h"
#include "platform/SafeFiles.h"
#include "ui/dialogs/OKCancelCC.h"
#include "windows/settings/FolderRules.h"
#include "windows/settings/FolderSelectorContainer.h"
#include "windows/settings/SettingsFolderContainer.h"

#include <QPushButton>
#include <QTest>

namespace {

const QString kGeneratedNesting
    = QStringLiteral("The settings file cannot be saved within the source or destination folder, and the "
                     "source and destination folders cannot be saved within one or the other.");

class GeneratedBookFoldersTest : public SettingsWindowTest {
protected:
    QString Path(const QString& relative) const { return QDir(dir.path()).filePath(relative); }

    // A generated book in the folder; its settings file.
    QString Generate(const QString& name)
    {
        BookOptions options;
        options.folder = Path(name);
        options.pages = 4;
        options.chapters = 2;
        BookReport report;
        QString error;
        EXPECT_TRUE(BookGenerator::Generate(options, &report, &error)) << error.toStdString();
        return report.settingsFile;
    }

    // A book written from a small outline in the folder; its settings file.
    QString FromOutline(const QString& name)
    {
        const QDir source(Path(name + QStringLiteral("-outline")));
        EXPECT_TRUE(QDir().mkpath(source.filePath(QStringLiteral("pages"))));
        EXPECT_TRUE(
            SafeFiles::AtomicWrite(source.filePath(QStringLiteral("outline.txt")), "Help | start\n  Page | page\n"));
        EXPECT_TRUE(
            SafeFiles::AtomicWrite(source.filePath(QStringLiteral("pages/start.txt")), "See [the page](page)."));
        EXPECT_TRUE(SafeFiles::AtomicWrite(source.filePath(QStringLiteral("pages/page.txt")), "Text."));
        OutlineBook::Result result;
        QString error;
        EXPECT_TRUE(OutlineBook::Generate(source.path(), Path(name), &result, &error)) << error.toStdString();
        return result.settingsFile;
    }

    // The sample book copied into the folder, with its site folder beside it; its settings file.
    QString CopySample(const QString& name)
    {
        EXPECT_TRUE(TestSupport::CopyBookFolder(QStringLiteral(QUILLORY_SAMPLE_BOOK), Path(name)));
        QDir().mkpath(Path(name + QStringLiteral("-site")));
        return QDir(Path(name)).filePath(QStringLiteral("Quillory Sample Book.zo5i"));
    }

    // Moves the book's source folder's contents up beside its settings file and makes that folder
    // the source folder.
    static void PutSettingsInSource(const QString& file)
    {
        ModelContext model;
        BookSettings book(file);
        ASSERT_TRUE(book.Read(model));
        const QDir folder = QFileInfo(file).dir();
        const QDir pages(book.SrcFolder());
        ASSERT_NE(pages.path(), folder.path());
        for (const QString& name : pages.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            ASSERT_TRUE(QDir().rename(pages.filePath(name), folder.filePath(name)));
        ASSERT_TRUE(QDir().rmdir(pages.path()));
        book.SrcFolder(folder.path());
        book.ImageFolder = folder.filePath(QStringLiteral("images"));
        ASSERT_TRUE(book.Write(model));
    }

    static std::optional<FolderRules::Refusal> Check(const QString& file, const QString& dest = QString())
    {
        ModelContext model;
        BookSettings book(file);
        EXPECT_TRUE(book.Read(model));
        EXPECT_TRUE(QFileInfo(book.SrcFolder()).isDir());
        EXPECT_TRUE(QFileInfo(book.DBFile()).isFile());
        EXPECT_FALSE(FolderRules::CheckImageFolderLocation(book, book.ImageFolder));
        if (!dest.isEmpty())
            book.DestFolder(dest);
        return FolderRules::CheckFolders(book);
    }
};

TEST_F(GeneratedBookFoldersTest, TheFolderRulesAcceptTheLayoutTheGeneratorWrites)
{
    const QString elsewhere = Path(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QString generated = Generate(QStringLiteral("book"));
    const QString sample = CopySample(QStringLiteral("sample-book"));
    const QString outline = FromOutline(QStringLiteral("help"));
    const QString old = Generate(QStringLiteral("old"));
    ASSERT_NO_FATAL_FAILURE(PutSettingsInSource(old));

    struct Case {
        const char* name;
        QString file;
        QString message;
    };
    const Case cases[] = {
        { "generated book", generated, QString() },
        { "sample book", sample, QString() },
        { "book from an outline", outline, QString() },
        { "settings file in the source folder", old, kGeneratedNesting },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto asWritten = Check(c.file);
        EXPECT_EQ(asWritten ? asWritten->message : QString(), c.message);
        // The writer's next step: another destination.
        const auto chosen = Check(c.file, elsewhere);
        EXPECT_EQ(chosen ? chosen->message : QString(), c.message);
    }
}

// The writer's way: the sample book in the settings window, Choose on the destination row.
TEST_F(GeneratedBookFoldersTest, TheSampleBookTakesANewDestinationInTheSettingsWindow)
{
    const QString elsewhere = Path(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QString sample = CopySample(QStringLiteral("sample-book"));
    const QString outline = FromOutline(QStringLiteral("help"));
    const QString old = CopySample(QStringLiteral("old"));
    ASSERT_NO_FATAL_FAILURE(PutSettingsInSource(old));

    for (const bool asShipped : { true, false }) {
        SCOPED_TRACE(asShipped ? "as shipped" : "settings file in the source folder");
        const QString file = asShipped ? sample : old;
        prompts.alerts.clear();
        winSettings* w = Window();
        w->init(file);
        dialogs.folders = QStringList { elsewhere };
        QTest::mouseClick(w->FolderCont()->DestFolderControls()->ChooseBtn(), Qt::LeftButton);
        if (asShipped) {
            EXPECT_TRUE(prompts.alerts.isEmpty()) << prompts.alerts.join(u'\n').toStdString();
            EXPECT_EQ(w->Book()->DestFolder(), elsewhere);
            SavePicture(w, QStringLiteral("winSettings-samplebook"));
            QTest::mouseClick(w->btns()->OKBtn(), Qt::LeftButton);
            QTRY_VERIFY(window == nullptr);
            ModelContext model;
            BookSettings saved(file);
            ASSERT_TRUE(saved.Read(model));
            EXPECT_EQ(saved.DestFolder(), elsewhere);
        } else {
            EXPECT_EQ(prompts.alerts, QStringList { kGeneratedNesting });
            EXPECT_NE(w->Book()->DestFolder(), elsewhere);
        }
    }
}

} // namespace
