#pragma once

// The application running on the test book, for tests of its page editors. Editors a test left
// changed close without a question.

#include "AppFixture.h"
#include "windows/editor/TextWin.h"
#include "windows/project/PageListContainer.h"

#include <QPushButton>

class TextWinFixture : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        StartApp({ book });
        ASSERT_TRUE(Main().HasBook());
    }
    void TearDown() override
    {
        for (PageEditorWindow* editor : Main().OpenEditors()) {
            if (auto* win = dynamic_cast<TextWin*>(editor)) {
                win->IsDirty(false);
                win->close();
            }
        }
        AppFixture::TearDown();
    }

    // What an editor made by the test needs: the app's book and the test's prompts.
    TextWinHosts ServicesWith(UserPrompts& prompts)
    {
        TextWinHosts services;
        services.model = &Main().Context();
        services.prompts = &prompts;
        services.clips = &clips;
        return services;
    }

    // The page's editor as the project window opens it: its row selected, then Edit. Null when
    // the page did not open.
    TextWin* OpenFromTree(qint32 id)
    {
        Main().FindInList(Main().GetRefFromID(id), false);
        Main().PageCont()->EditBtn()->click();
        return dynamic_cast<TextWin*>(Main().GetOpenTextWin(id));
    }

    // Brings the window to the front for the keys a test sends, asking again while the
    // project window's own activation after a tree command is still to come.
    static bool Activate(QWidget* window)
    {
        return QTest::qWaitFor([window] {
            if (!window->isActiveWindow())
                window->activateWindow();
            return window->isActiveWindow();
        });
    }

    // Closes the page's editor and waits until the application has let it go.
    void CloseEditor(TextWin* editor, qint32 id)
    {
        editor->close();
        QTRY_VERIFY(Main().GetOpenTextWin(id) == nullptr);
    }

    PageClips clips;
};
