/*
 * Tracks open page editors in two lists: EditWins in opening order, pFrontWindow in the order they
 * came forward, the last being the front one. OpenPage makes an editor but does not record it;
 * EditWinLoc does that, and SetFrontWindow and ClearTextWinRef keep the lists up to date. Entries
 * are matched by window through QPointer, which turns null when the window is destroyed, so an
 * editor whose window has gone is passed over.
 */
#include "windows/project/PageEditorList.h"

#include "foundation/UserPrompts.h"
#include "ui/AppHost.h"
#include "ui/PageEditorWindow.h"
#include "windows/project/PageTreeRules.h"

#include <QGuiApplication>
#include <QScreen>

PageEditorList::PageEditorList(UserPrompts& prompts, AppHost& host)
    : pPrompts(prompts)
    , pHost(host)
{
}

void PageEditorList::Show(PageEditorWindow* editor)
{
    QWidget* widget = editor != nullptr ? editor->EditorWidget() : nullptr;
    if (widget == nullptr)
        return;
    widget->show();
    widget->raise();
    widget->activateWindow();
}

QList<PageEditorWindow*> PageEditorList::OpenEditors() const
{
    QList<PageEditorWindow*> editors;
    for (const EditorEntry& entry : EditWins) {
        // The editor pointer is a plain one and does not tell when it has gone stale; the window's
        // QPointer is the test made before using it.
        if (!entry.widget.isNull())
            editors.append(entry.editor);
    }
    return editors;
}

PageEditorWindow* PageEditorList::GetOpenTextWin(qint32 id) const
{
    for (PageEditorWindow* editor : OpenEditors()) {
        const FolderRefPtr page = editor->SourceRef();
        if (page && page->id == id)
            return editor;
    }
    return nullptr;
}

PageEditorWindow* PageEditorList::OpenPage(const FolderRefPtr& node, std::shared_ptr<BookSettings> book)
{
    if (!node)
        return nullptr;
    // One page has at most one editor here: an open one is returned as it is, without being
    // raised, and the book passed in is not used.
    if (PageEditorWindow* open = GetOpenTextWin(node->id))
        return open;
    // Until a page editor is installed, a page opens no window.
    if (!pEditorFactory)
        return nullptr;
    PageEditorWindow* editor = pEditorFactory(node, std::move(book));
    if (editor == nullptr) {
        pPrompts.myAlert(QStringLiteral("There is a problem displaying this page."), true);
        return nullptr;
    }
    if (editor->EditorWidget() == nullptr) {
        // An editor without a window cannot be shown or tracked, so it is deleted here and the
        // caller gets null, this time without an alert.
        delete editor;
        return nullptr;
    }
    return editor;
}

bool PageEditorList::CloseEditor(PageEditorWindow* editor)
{
    QWidget* widget = editor != nullptr ? editor->EditorWidget() : nullptr;
    // An editor without a window counts as closed; otherwise false means the window refused to
    // close.
    return widget == nullptr || widget->close();
}

bool PageEditorList::CloseAllTextWins() { return pHost.CloseAllTextWins(); }

std::optional<QPoint> PageEditorList::EditWinLoc(PageEditorWindow* editor)
{
    QWidget* widget = editor != nullptr ? editor->EditorWidget() : nullptr;
    if (widget == nullptr)
        return std::nullopt;
    std::optional<QRect> previous;
    // Read before the append below, after which the last entry would be the new window itself.
    if (!EditWins.isEmpty() && !EditWins.constLast().widget.isNull())
        previous = EditWins.constLast().widget->frameGeometry();
    EditWins.append({ widget, editor });
    // The editor is recorded by now even though no position is returned.
    if (!previous)
        return std::nullopt;
    QScreen* screen = widget->screen() != nullptr ? widget->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    return PageTreeRules::CascadePosition(previous, widget->frameGeometry().size(), available);
}

PageEditorWindow* PageEditorList::FrontEditor() const
{
    // The last editor brought forward that is still open: one that went away (closed, or
    // refused at opening) hands the place back to the one before it.
    for (auto front = pFrontWindow.crbegin(); front != pFrontWindow.crend(); ++front) {
        if (front->isNull())
            continue;
        for (const EditorEntry& entry : EditWins) {
            if (entry.widget == *front)
                return entry.editor;
        }
    }
    return nullptr;
}

void PageEditorList::SetFrontWindow(PageEditorWindow* editor)
{
    QWidget* widget = editor != nullptr ? editor->EditorWidget() : nullptr;
    if (widget == nullptr)
        return;
    // Taken out before it is appended, so a window stands in the list once; the next line drops
    // the destroyed ones, which compare equal to a null pointer.
    pFrontWindow.removeAll(QPointer<QWidget>(widget));
    pFrontWindow.removeAll(QPointer<QWidget>());
    pFrontWindow.append(widget);
}

void PageEditorList::ClearTextWinRef(PageEditorWindow* editor)
{
    if (editor == nullptr)
        return;
    for (qsizetype i = 0; i < EditWins.size(); ++i) {
        // pFrontWindow may still name the window; FrontEditor skips it because it finds no entry
        // for it here.
        if (EditWins.at(i).editor == editor) {
            EditWins.removeAt(i);
            return;
        }
    }
}

void PageEditorList::DetachProject()
{
    for (const EditorEntry& entry : EditWins) {
        if (entry.widget != nullptr)
            entry.editor->DetachProject();
    }
}

std::vector<std::function<bool()>> PageEditorList::DirtySaves() const
{
    // Front window first (the last one brought forward), then the rest in the order they opened.
    QList<QPointer<QWidget>> order(pFrontWindow.crbegin(), pFrontWindow.crend());
    for (const EditorEntry& entry : EditWins) {
        // With A, B and C opened in that order, and A then C brought forward, the order becomes C,
        // A, B.
        if (!order.contains(entry.widget))
            order.append(entry.widget);
    }
    std::vector<std::function<bool()>> saves;
    for (const QPointer<QWidget>& widget : order) {
        for (const EditorEntry& entry : EditWins) {
            if (widget.isNull() || entry.widget != widget || !entry.editor->IsDirty())
                continue;
            // The saves run later, perhaps after some windows have closed, so each holds its
            // window weakly: if it is gone, the save reports success without touching the editor.
            saves.emplace_back([widget, editor = entry.editor] { return widget.isNull() || editor->SaveFile(); });
        }
    }
    return saves;
}
