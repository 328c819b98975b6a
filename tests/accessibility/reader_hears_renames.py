"""A listening screen reader hears new names as they come: a chapter renamed in the page tree by
the keys alone (its menu's "Rename item") is announced by its new name and read so when the tree
takes the keys back, its open page editor announces its new title; a book title changed in the
settings window is announced by the project window's title; a page editor's title
announces its unsaved mark when a key changes the page and loses it when Ctrl+S saves. Exits 1
with one line per failed check."""

import subprocess
import sys
import time

from atspi_reader import (  # noqa: E402
    open_project, check, describe, failures, first, has, keys, Listener, log, name_of, pump, Role, State,
    told, wait_for, walk, windows)

NAME_CHANGE = "object:property-change:accessible-name"
FOCUS = "object:state-changed:focused"


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "30", text], check=True)
    pump(0.3)


def collect(listener, seconds=0.5):
    pump(seconds)
    return list(listener.heard)


def wait_heard(listener, test, seconds=10):
    end = time.time() + seconds
    while time.time() < end:
        pump(0.1)
        found = [e for e in listener.heard if test(e)]
        if found:
            return found
    return []


def focused_row(listener):
    rows = [e for e in listener.heard if e.type.startswith(FOCUS) and e.detail1 == 1
            and e.source.get_role() in (Role.TREE_ITEM, Role.TABLE_CELL)]
    return rows[-1] if rows else None


def open_editor(app, listener):
    """Return on the first page of the first chapter; the editor is the new window named with a
    colon (id: name)."""
    known = windows(app)
    keys("Home", "Down", "Right", "Down")
    keys("Return")
    return wait_for(lambda: next((w for w in windows(app) if w not in known and ":" in name_of(w)), None), 20)


def choose_menu_item(listener, wanted, limit=15):
    """Down through the open menu until the reader is told of the item, then Return."""
    for _ in range(limit):
        current = [e for e in listener.heard if e.detail1 == 1 and e.source.get_role() == Role.MENU_ITEM
                   and (e.type.startswith(FOCUS) or e.type.startswith("object:state-changed:selected"))]
        if current and current[-1].name == wanted:
            keys("Return")
            return True
        keys("Down")
    return check(False, f"the menu never reaches {wanted!r}")


def check_chapter_rename(app, project, listener):
    project_title = name_of(project)
    # From the editor back to the project window, by the window manager's cycling.
    if not wait_for(lambda: has(project, State.ACTIVE), 2):
        keys("alt+Tab")
    if not check(wait_for(lambda: has(project, State.ACTIVE), 5), "the project window does not take the keys back"):
        return
    keys("Home", "Down")
    row = wait_for(lambda: focused_row(listener), 5)
    if not check(row is not None, "Down in the page tree tells a reader of no row"):
        return
    old = row.name
    log(f"renaming {old!r}")
    listener.heard.clear()
    keys("shift+F10")
    if not choose_menu_item(listener, "Rename item"):
        keys("Escape")
        return
    dialog = wait_for(lambda: next((w for w in windows(app) if w.get_role() in (Role.DIALOG, Role.FRAME, Role.ALERT)
                                    and first(w, lambda n: name_of(n) == "Item name?") is not None), None), 10)
    if not check(dialog is not None, "Rename item asks for no name"):
        return
    wait_for(lambda: has(dialog, State.ACTIVE), 5)
    new = "Renamed " + old
    listener.heard.clear()
    keys("ctrl+a")
    type_text(new)
    keys("Return")
    check(wait_for(lambda: dialog not in windows(app), 10), "Return leaves the name dialog open")
    named = wait_heard(listener, lambda e: e.type == NAME_CHANGE and e.source.get_role() in (Role.TREE_ITEM,
                                                                                          Role.TABLE_CELL)
                       and e.name == new)
    check(named, f"the renamed row tells a reader no new name {new!r}; it tells: " + told(listener.heard))
    focus = wait_for(lambda: (lambda r: r if r is not None and r.name == new else None)(focused_row(listener)), 5)
    last = focused_row(listener)
    check(focus is not None, f"the tree takes the keys back on the renamed row read as "
          f"{last.name if last else None!r}, not {new!r}")
    check(name_of(project) == project_title, "the rename changed the project window's title")


def check_page_rename_reaches_editor(app, project, editor, listener):
    """The page open in the editor, renamed in the tree: the editor announces its new title."""
    keys("Home", "Down", "Right", "Down")
    row = wait_for(lambda: focused_row(listener), 5)
    if not check(row is not None, "the page tree tells of no page row"):
        return
    old = row.name
    listener.heard.clear()
    keys("shift+F10")
    if not choose_menu_item(listener, "Rename item"):
        keys("Escape")
        return
    dialog = wait_for(lambda: next((w for w in windows(app)
                                    if first(w, lambda n: name_of(n) == "Item name?") is not None), None), 10)
    if not check(dialog is not None, "Rename item asks for no name"):
        return
    wait_for(lambda: has(dialog, State.ACTIVE), 5)
    new = "Read " + old
    keys("ctrl+a")
    type_text(new)
    keys("Return")
    check(wait_for(lambda: dialog not in windows(app), 10), "Return leaves the name dialog open")
    titled = wait_heard(listener, lambda e: e.type == NAME_CHANGE and e.source == editor
                        and (e.name or "").endswith(new))
    check(titled, f"the page's editor announces no title ending in {new!r}; it tells: "
          + told([e for e in listener.heard if e.type == NAME_CHANGE]))


def check_unsaved_mark(app, editor, listener):
    """A key that changes the page puts the mark in the title a reader is told; Ctrl+S takes it
    away again."""
    # Back to the editor, the window that had the keys before the project window.
    keys("alt+Tab")
    if not check(wait_for(lambda: has(editor, State.ACTIVE), 10), "Alt+Tab does not give the editor the keys"):
        return
    clean = name_of(editor)
    listener.heard.clear()
    type_text("x")
    marked = wait_heard(listener, lambda e: e.type == NAME_CHANGE and e.source == editor
                        and "*" in (e.name or ""))
    check(marked, f"a typed key tells a reader of no unsaved mark in the title {clean!r}; it tells: "
          + told([e for e in listener.heard if e.type == NAME_CHANGE]))
    listener.heard.clear()
    keys("ctrl+s")
    saved = wait_heard(listener, lambda e: e.type == NAME_CHANGE and e.source == editor
                       and "*" not in (e.name or ""))
    check(saved, "Ctrl+S tells a reader of no title without the unsaved mark; it tells: "
          + told([e for e in listener.heard if e.type == NAME_CHANGE]))


def check_book_title(app, project, listener):
    """Ctrl+H opens the book's settings on its title; a new title saved with Save is announced
    by the project window's title."""
    if not wait_for(lambda: has(project, State.ACTIVE), 2):
        keys("alt+Tab")
    if not check(wait_for(lambda: has(project, State.ACTIVE), 5), "the project window does not take the keys"):
        return
    old_title = name_of(project)
    keys("ctrl+h")
    settings = wait_for(lambda: next((w for w in windows(app) if name_of(w).endswith(" Settings")), None), 15)
    if not check(settings is not None, "Ctrl+H opens no settings window; the windows: "
                 + ", ".join(describe(w) + (" (active)" if has(w, State.ACTIVE) else "") for w in windows(app))
                 + "; " + " | ".join(name_of(n) for w in windows(app) if w.get_role() == Role.ALERT
                                     for n in walk(w) if n.get_role() == Role.LABEL)):
        return
    wait_for(lambda: has(settings, State.ACTIVE), 10)
    keys("ctrl+a")
    type_text("Renamed Book")
    for _ in range(12):
        focused = [e for e in listener.heard if e.type.startswith(FOCUS) and e.detail1 == 1]
        if focused and focused[-1].name == "Save" and focused[-1].source.get_role() == Role.PUSH_BUTTON:
            break
        keys("Tab")
    listener.heard.clear()
    keys("space")
    check(wait_for(lambda: settings not in windows(app), 10), "Space on Save leaves the settings window open")
    titled = wait_heard(listener, lambda e: e.type == NAME_CHANGE and e.source == project
                        and "Renamed Book" in (e.name or ""))
    check(titled, f"the project window titled {old_title!r} announces no new title; it reads "
          f"{name_of(project)!r} and tells: " + told([e for e in listener.heard if e.type == NAME_CHANGE]))


def main():
    listener = Listener(NAME_CHANGE, FOCUS, "object:state-changed:selected")
    app, project = open_project()
    if project is None:
        return 1
    wait_for(lambda: has(project, State.ACTIVE), 10)
    editor = open_editor(app, listener)
    check(editor is not None, "Return on a page opens no editor")
    log("editor open: " + describe(editor))
    check_chapter_rename(app, project, listener)
    log("chapter renamed")
    if editor is not None:
        check_page_rename_reaches_editor(app, project, editor, listener)
        log("page renamed")
        check_unsaved_mark(app, editor, listener)
        log("unsaved mark")
        # The settings window opens only with no page editor open; the page is saved.
        keys("ctrl+w")
        check(wait_for(lambda: editor not in windows(app), 10), "Ctrl+W leaves the saved page's editor open")
    check_book_title(app, project, listener)
    log("book title")
    if not failures:
        print("Renamed rows and retitled windows tell a reader their new names.")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
