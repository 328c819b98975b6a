/*
 * Tracks open windows by id across a list of entries, an activation order, the menu items and the
 * front editor. Ids start at 1, so 0 can mean no window. Register and Unregister keep the entries
 * and the activation order holding the same ids, which other methods rely on. The windows are held
 * as plain pointers and never deleted here, so a window must be unregistered before it is
 * destroyed.
 */
#include "app/WindowRegistry.h"

#include <algorithm>

WindowId WindowRegistry::Register(RegisteredWindow* window, bool inWinDict)
{
    const WindowId id = pNextId++;
    pEntries.push_back({ id, window, inWinDict });
    // A new window counts as the latest in the order even before Activated is called, but it does
    // not become the front editor by this.
    pActivation.push_back(id);
    return id;
}

void WindowRegistry::Unregister(WindowId id)
{
    std::erase_if(pEntries, [id](const Entry& e) { return e.id == id; });
    std::erase(pActivation, id);
    std::erase_if(pMenuItems, [id](const WindowMenuEntry& e) { return e.window == id; });
    if (pFrontEditor == id)
        pFrontEditor = 0;
}

// The pointer leads into the vector, so it is good only until the next Register or Unregister.
const WindowRegistry::Entry* WindowRegistry::EntryOf(WindowId id) const
{
    const auto found = std::find_if(pEntries.begin(), pEntries.end(), [id](const Entry& e) { return e.id == id; });
    return found == pEntries.end() ? nullptr : &*found;
}

RegisteredWindow* WindowRegistry::Find(WindowId id) const
{
    const Entry* entry = EntryOf(id);
    return entry == nullptr ? nullptr : entry->window;
}

std::vector<RegisteredWindow*> WindowRegistry::Windows() const
{
    std::vector<RegisteredWindow*> windows;
    for (const Entry& entry : pEntries)
        windows.push_back(entry.window);
    return windows;
}

WindowId WindowRegistry::IdOf(const QWidget* widget) const
{
    for (const Entry& entry : pEntries) {
        // A null widget gives 0 even if some window's own Widget() is null.
        if (widget != nullptr && entry.window->Widget() == widget)
            return entry.id;
    }
    return 0;
}

void WindowRegistry::Activated(WindowId id)
{
    const Entry* entry = EntryOf(id);
    if (entry == nullptr)
        return;
    // Removing the id first keeps it in the order once: 1, 2, 3 with 1 activated becomes 2, 3, 1.
    // A window that is no page editor moves too, but leaves pFrontEditor as it was.
    std::erase(pActivation, id);
    pActivation.push_back(id);
    if (entry->window->AsPageEditor() != nullptr)
        pFrontEditor = id;
}

std::vector<PageEditorWindow*> WindowRegistry::Editors() const
{
    std::vector<PageEditorWindow*> editors;
    for (const Entry& entry : pEntries) {
        if (PageEditorWindow* editor = entry.window->AsPageEditor())
            editors.push_back(editor);
    }
    return editors;
}

std::vector<PageEditorWindow*> WindowRegistry::EditorsFrontToBack() const
{
    std::vector<PageEditorWindow*> editors;
    for (auto id = pActivation.crbegin(); id != pActivation.crend(); ++id) {
        // Find is used without a null check because the activation order holds only registered
        // ids.
        if (PageEditorWindow* editor = Find(*id)->AsPageEditor())
            editors.push_back(editor);
    }
    return editors;
}

PageEditorWindow* WindowRegistry::FrontEditor() const
{
    RegisteredWindow* window = Find(pFrontEditor);
    return window != nullptr ? window->AsPageEditor() : nullptr;
}

int WindowRegistry::DirtyCount() const
{
    return int(std::count_if(
        pEntries.begin(), pEntries.end(), [](const Entry& e) { return e.inWinDict && e.window->IsDirtyEditor(); }));
}

void WindowRegistry::AddToWindowMenu(WindowId id)
{
    const Entry* entry = EntryOf(id);
    // The false is a placeholder for the dirty mark, which WindowMenuEntries works out at each
    // call.
    if (entry != nullptr)
        pMenuItems.push_back({ id, entry->window->WindowMenuText(), false, {} });
}

void WindowRegistry::RemoveFromWindowMenu(WindowId id)
{
    const auto found
        = std::find_if(pMenuItems.begin(), pMenuItems.end(), [id](const WindowMenuEntry& e) { return e.window == id; });
    if (found != pMenuItems.end())
        pMenuItems.erase(found);
}

std::vector<WindowMenuEntry> WindowRegistry::WindowMenuEntries() const
{
    // The marks are set on a copy, so the stored items keep the text they were added with.
    std::vector<WindowMenuEntry> entries = pMenuItems;
    for (WindowMenuEntry& entry : entries) {
        const RegisteredWindow* window = Find(entry.window);
        entry.dirty = window != nullptr && window->IsDirtyEditor();
    }
    return entries;
}
