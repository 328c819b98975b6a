#pragma once

// A running application for one test: its own application object, a book made by the test, the
// test's prompts in place of the dialogs, and pictures of windows when QUILLORY_SCREENSHOTS names a
// folder.

#include "TestPrompts.h"
#include "app/App.h"
#include "model/BookSettings.h"
#include "model/DBManager.h"
#include "model/FolderRef.h"
#include "model/ModelContext.h"
#include "model/PageDocument.h"
#include "ui/AlertAskConfirmMethods.h"
#include "windows/project/winMain.h"

#include <QDir>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Hands the questions that still reach the static dialog helpers to the test's prompts, so
// that every question of the application lands in one record, in order.
class StaticPromptsBridge final : public PromptAnswerer {
public:
    explicit StaticPromptsBridge(UserPrompts& prompts)
        : pPrompts(prompts)
    {
    }
    int Answer(const Prompt& prompt) override
    {
        switch (prompt.kind) {
        case Prompt::Kind::Alert:
            pPrompts.myAlert(prompt.message, prompt.beep);
            return 0;
        case Prompt::Kind::Confirm: {
            const bool yes = prompt.explanation.isEmpty()
                ? pPrompts.MyConfirm(prompt.message, prompt.beep)
                : pPrompts.MyConfirmExplained(prompt.message, prompt.explanation, prompt.beep);
            return yes ? 0 : 1;
        }
        case Prompt::Kind::Buttons:
            return pPrompts.Alert(UserPrompts::AlertTypes::None, prompt.message, prompt.explanation,
                       prompt.buttons.value(0), prompt.buttons.value(1), prompt.buttons.value(2))
                - 1;
        case Prompt::Kind::ChooseFromList:
            return pPrompts.ChooseFromList(prompt.message, prompt.buttons);
        case Prompt::Kind::ChooseSaveFile:
        case Prompt::Kind::Text:
            break;
        }
        return -1;
    }
    QString AnswerSaveFile(const Prompt& prompt) override
    {
        return pPrompts.ChooseSaveFile(prompt.message, prompt.buttons.value(0));
    }
    QString AnswerText(const Prompt& prompt) override
    {
        return pPrompts.ask(prompt.message, prompt.defaultText, QString(), 0);
    }

private:
    UserPrompts& pPrompts;
};

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousAnswerer = SetPromptAnswerer(&bridge);
        // Each test starts with no preferences and no support folder.
        qputenv("XDG_CONFIG_HOME", QDir(dir.path()).filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_DATA_HOME", QDir(dir.path()).filePath(QStringLiteral("data")).toUtf8());
        book = MakeBook(QStringLiteral("Test Book"));
    }
    void TearDown() override
    {
        StopApp();
        SetPromptAnswerer(previousAnswerer);
    }

    // One node of a test book's tree.
    struct TreeRow {
        qint32 id;
        qint32 parent;
        const char* name;
        bool directory;
    };
    // The tree of every test book, below its index page 1.
    static constexpr TreeRow kTree[] = {
        { 100000, 1, "Getting Started", true },
        { 100001, 100000, "Install", false },
        { 100002, 100000, "Setup", false },
        { 100003, 1, "Reference", true },
        { 100004, 100003, "Commands", true },
        { 100005, 100004, "Open", false },
        { 100006, 1, "About", false },
    };

    // A book settings file with its source folder, index database and page files, written as
    // the application writes them.
    QString MakeBook(const QString& name)
    {
        QDir root(dir.path());
        root.mkpath(name + QStringLiteral("/source"));
        root.mkpath(name + QStringLiteral("/images"));
        const QString file = root.filePath(name + QStringLiteral("/") + name + QStringLiteral(".zo5i"));
        const QString source = root.filePath(name + QStringLiteral("/source"));
        BookSettings settings(file);
        settings.SrcFolder(source);
        settings.ImageFolder = root.filePath(name + QStringLiteral("/images"));
        settings.Title(name);
        settings.IndexFileID = 1;
        settings.IndexFileName = QStringLiteral("index");
        settings.initDBFileName();
        settings.DBFile(settings.GetDBFile());
        ModelContext context;
        EXPECT_TRUE(DBManager::OpenDatabase(&settings, context));
        FolderRef index(0, settings.IndexFileName, 0);
        index.isIndex = true;
        index.directory = true;
        EXPECT_EQ(index.Save(&settings, 1), 1);
        WritePage(source, 1, settings.IndexFileName);
        qint32 sort = 0;
        for (const TreeRow& row : kTree) {
            FolderRef node(0, QString::fromUtf8(row.name), row.parent);
            node.directory = row.directory;
            node.sortOrder = ++sort;
            EXPECT_EQ(node.Save(&settings, row.id), row.id);
            WritePage(source, row.id, node.name);
        }
        EXPECT_TRUE(settings.Write(context));
        return file;
    }

    static void WritePage(const QString& source, qint32 id, const QString& title)
    {
        const auto doc = PageDocument::NewPageDocument(QString(), title, 0);
        EXPECT_TRUE(
            PageDocument::Write(QDir(source).filePath(QString::number(id) + QStringLiteral(".xml")), doc.get()));
    }

    Application& StartApp(const QStringList& files = {}, AppOptions options = NoInstance())
    {
        if (options.prompts == nullptr)
            options.prompts = &appPrompts;
        app = std::make_unique<Application>(argc, argv, options);
        QSignalSpy started(app.get(), &App::StartupFinished);
        EXPECT_TRUE(app->Start(files));
        EXPECT_TRUE(started.wait(5000));
        return *app;
    }

    void StopApp()
    {
        if (app == nullptr)
            return;
        app->abort = true;
        app.reset();
    }

    static AppOptions NoInstance()
    {
        AppOptions options;
        options.showSplash = false;
        options.singleInstance = false;
        options.launchDelay = 0;
        return options;
    }

    winMain& Main() { return *app->MainWin; }

    // Saves a picture of the window when pictures are asked for.
    static void SavePicture(QWidget* window, const QString& name)
    {
        const QString folder = qEnvironmentVariable("QUILLORY_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }

    QTemporaryDir dir;
    // The application's prompts: every question it asks is answered and recorded here.
    TestPrompts appPrompts;
    StaticPromptsBridge bridge { appPrompts };
    PromptAnswerer* previousAnswerer = nullptr;
    QString book;
    std::unique_ptr<Application> app;
    inline static int argc = 1;
    inline static char programName[] = "app_tests";
    inline static char* argv[] = { programName, nullptr };
};
