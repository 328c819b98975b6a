#pragma once

// The settings window over fake hosts: the project window's side records what Save and Cancel
// ask of it, the dialogs answer from a script, and pictures go where QUILLORY_SCREENSHOTS says.

#include "FixtureBook.h"
#include "QtPrinting.h"
#include "QuietAppHost.h"
#include "TestPrompts.h"
#include "model/BookSettings.h"
#include "model/ModelContext.h"
#include "platform/Preferences.h"
#include "ui/BookSettingsHost.h"
#include "ui/DocumentFontsHost.h"
#include "windows/settings/winSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <pugixml.hpp>

class FakeSettingsHost final : public BookSettingsHost, public DocumentFontsHost {
public:
    // Null until a test sets project, so filling model alone does not give the window a project.
    ModelContext* ProjectModel() override { return project ? &model : nullptr; }
    void HandlewinSettingsSave(const std::shared_ptr<BookSettings>& book, bool isNewBook) override
    {
        // saved and savedNew grow together: entry i of both belongs to the same save. opened and
        // reloads pair up the same way.
        saved.append(book->File());
        savedNew.append(isNewBook);
        if (!QFileInfo(book->DestFolder()).isDir())
            QDir().mkpath(book->DestFolder());
    }
    void HandleOpenFile(const QString& file, bool reload) override
    {
        opened.append(file);
        reloads.append(reload);
    }
    void LoadAppleNavStyles() override { ++navReloads; }
    QString GetHelpID(const QString& topic) const override { return QStringLiteral("help:") + topic; }
    QStringList DocumentFonts() const override { return fonts; }
    void AddDocumentFont(const QString& name) override
    {
        // The first spelling wins: adding "geneva" after "Geneva" leaves the list unchanged.
        if (!fonts.contains(name, Qt::CaseInsensitive))
            fonts.append(name);
    }

    bool project = false;
    ModelContext model;
    QStringList saved;
    QList<bool> savedNew;
    QStringList opened;
    QList<bool> reloads;
    QStringList fonts;
    int navReloads = 0;
};

// The help button's host: the help asked for is recorded.
class HelpRecorder final : public QuietAppHost {
public:
    // There is no MenuState to return a reference to, so a call stops the test run at once.
    MenuState& StateOf(const MenuBarDesc& /*bar*/) override { std::abort(); }
    void ShowAppHelp(const QString& pageID, const QString& /*anchor*/, const QString& /*third*/) override
    {
        pages.append(pageID);
    }
    QStringList pages;
};

// Answers are taken from the front of each list, one per call, so they must be queued in the order
// of the clicks. With folders = { a, b } the third call gets an empty string.
class ScriptedDialogs final : public SettingsDialogs {
public:
    QString ChooseFolder(const QString& prompt, const QString& initial) override
    {
        folderPrompts.append(prompt);
        initialFolders.append(initial);
        return folders.isEmpty() ? QString() : folders.takeFirst();
    }
    QString ChooseFile(const QString& prompt, const QStringList& /*patterns*/) override
    {
        filePrompts.append(prompt);
        return files.isEmpty() ? QString() : files.takeFirst();
    }
    std::optional<Color> ChooseColor(const QString& /*prompt*/, Color /*initial*/) override
    {
        if (colors.isEmpty())
            return std::nullopt;
        return colors.takeFirst();
    }
    qint32 ChooseIndexPageToDelete(const QStringList& names) override
    {
        deleteLists.append(names);
        // An empty script answers -1, which is no row of the list.
        return deleteRows.isEmpty() ? -1 : deleteRows.takeFirst();
    }
    QStringList folders;
    QStringList files;
    QList<Color> colors;
    QList<qint32> deleteRows;
    QList<QStringList> deleteLists;
    QStringList folderPrompts;
    QStringList initialFolders;
    QStringList filePrompts;
};

// Does nothing unless the variable is set, so ordinary runs write no pictures. The name is given
// without its extension.
inline void SavePicture(QWidget* window, const QString& name)
{
    const QString folder = qEnvironmentVariable("QUILLORY_SCREENSHOTS");
    if (folder.isEmpty() || window == nullptr)
        return;
    QDir().mkpath(folder);
    window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// The root element of a settings file as written.
inline QString Attribute(const QString& file, const char* name)
{
    pugi::xml_document doc;
    if (!doc.load_file(file.toLocal8Bit().constData()))
        return QStringLiteral("<unreadable>");
    // A missing root or attribute gives an empty string, which differs from the "<unreadable>" of
    // a file that failed to load.
    return QString::fromUtf8(doc.child("root").attribute(name).value());
}

class SettingsWindowTest : public ::testing::Test {
protected:
    // Every test starts from preferences of its own: the pages keep defaults of later books there.
    void SetUp() override { Preferences::Load(QDir(dir.path()).filePath(QStringLiteral("preferences.ini"))); }
    // A project book with a destination folder beside it.
    QString MakeBook(const QString& target = kWebTarget)
    {
        const QString file = FixtureBook::MakeProjectBook(dir.path(), QStringLiteral("Guide"));
        ModelContext model;
        BookSettings book(file);
        EXPECT_TRUE(book.Read(model));
        // The folder must exist on disk, or the window opens with its destination folder warning.
        book.DestFolder(QDir(dir.path()).filePath(QStringLiteral("site")));
        QDir().mkpath(book.DestFolder());
        book.Target(target);
        // As the window stores a new book's.
        book.Font(QStringLiteral("Helvetica"));
        book.Size(12);
        // With a caption size of 0 the window opens with Save already on, which would break tests
        // that expect it off until an edit.
        book.CaptionSize = 10;
        EXPECT_TRUE(book.Write(model));
        return file;
    }
    // Returns the same window until it is deleted; the next call then makes a new one with the
    // same host, prompts and dialogs.
    winSettings* Window()
    {
        if (window == nullptr) {
            window = new winSettings(host, &menus, &host, prompts);
            window->SetDialogs(&dialogs);
        }
        return window;
    }
    void TearDown() override { delete window.data(); }

    QTemporaryDir dir;
    FakeSettingsHost host;
    HelpRecorder menus;
    TestPrompts prompts;
    ScriptedDialogs dialogs;
    // Clears itself when the window is destroyed, so tests can wait for null after Save or Cancel,
    // and TearDown() then deletes nothing.
    QPointer<winSettings> window;
};
