#pragma once

// The project window's list of open page editors: the order they opened in, the order they came
// to the front in, where a new one goes, and the making of one through the installed factory.

#include "ui/EditorsHost.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AppHost;
class UserPrompts;

class PageEditorList final : public EditorsHost {
public:
    PageEditorList(UserPrompts& prompts, AppHost& host);

    // Makes a page editor for a node; until the page editor exists, none is made.
    using EditorFactory
        = std::function<PageEditorWindow*(const FolderRefPtr& node, std::shared_ptr<BookSettings> book)>;
    void SetEditorFactory(EditorFactory factory) { pEditorFactory = std::move(factory); }

    PageEditorWindow* OpenPage(const FolderRefPtr& node, std::shared_ptr<BookSettings> book) override;
    PageEditorWindow* FrontEditor() const override;
    QList<PageEditorWindow*> OpenEditors() const override;
    bool CloseEditor(PageEditorWindow* editor) override;
    bool CloseAllTextWins() override;

    PageEditorWindow* GetOpenTextWin(qint32 id) const;
    // Records a new editor; where it goes, one step from the last one, or none for the first.
    std::optional<QPoint> EditWinLoc(PageEditorWindow* editor);
    void SetFrontWindow(PageEditorWindow* editor);
    void ClearTextWinRef(PageEditorWindow* editor);
    // Tells every open editor that the project window goes.
    void DetachProject();
    // The saves of the editors with unsaved changes, front window first.
    std::vector<std::function<bool()>> DirtySaves() const;
    // Shows the editor's window in front.
    static void Show(PageEditorWindow* editor);

private:
    struct EditorEntry {
        QPointer<QWidget> widget;
        PageEditorWindow* editor = nullptr;
    };

    UserPrompts& pPrompts;
    AppHost& pHost;
    QList<EditorEntry> EditWins;
    QList<QPointer<QWidget>> pFrontWindow;
    EditorFactory pEditorFactory;
};
