#pragma once

// A running application for one test: its own application object, a book made by the test, the
// test's prompts in place of the dialogs, and pictures of windows when QUILLORY_SCREENSHOTS names a
// folder.

#include "FixtureBook.h"
#include "TestPrompts.h"
#include "WebEngineTest.h"
#include "app/App.h"
#include "model/BookSettings.h"
#include "model/FolderRef.h"
#include "model/ModelContext.h"
#include "windows/project/winMain.h"

#include <QDir>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts with no preferences and no support folder.
        qputenv("XDG_CONFIG_HOME", QDir(dir.path()).filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_DATA_HOME", QDir(dir.path()).filePath(QStringLiteral("data")).toUtf8());
        book = MakeBook(QStringLiteral("Test Book"));
    }
    void TearDown() override { StopApp(); }

    // A book settings file with its source folder, index database and page files, written as
    // the application writes them.
    QString MakeBook(const QString& name) { return FixtureBook::MakeProjectBook(dir.path(), name); }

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
        if (WebEngineTest::EngineRuns() && !WebEngineTest::Declared())
            ADD_FAILURE() << "This test starts the web engine: begin it with QUILLORY_WEB_ENGINE_TEST().";
        WebEngineTest::Declared() = false;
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
    QString book;
    std::unique_ptr<Application> app;
    inline static int argc = 1;
    inline static char programName[] = "app_tests";
    inline static char* argv[] = { programName, nullptr };
};
