"""Reads the running application over AT-SPI, as a screen reader does, and drives it with real
key and mouse events (the bus sends them through the X server). Checks that an alert's buttons
read as push buttons named by their text and can be pressed, that the page tree's context menu
shows with its items (right click, Menu key, Shift+F10), that the settings window reads as a
window with its title, and that Size > Larger and Smaller answer their keys on a US keyboard.
Exits 1 with one line per failed check."""

import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

from atspi_reader import (  # noqa: E402
    SHIFT_MASK, Role, State, application, check, chord, children, describe, failures, first, key,
    log, named, new_window, press, wait_for, walk, windows)

WINDOW_ROLES = (Role.FRAME, Role.DIALOG, Role.WINDOW, Role.ALERT)
# X key codes of a US keyboard (the X server's own keymap).
CONTROL, SHIFT, MINUS, EQUAL = 37, 50, 20, 21
ESCAPE, MENU, F10 = 0xFF1B, 0xFF67, 0xFFC7


def check_alert(app, main, pages):
    """The tree's Delete asks first; No leaves the chapter where it was."""
    Atspi.Table.add_row_selection(pages, 1)
    chapter = Atspi.Table.get_accessible_at(pages, 1, 0).get_name()
    delete = named(main, Role.PUSH_BUTTON, "Delete")
    if not check(delete is not None, "the project window has no push button named Delete"):
        return
    known = windows(app)
    press(delete)
    alert = new_window(app, known, lambda w: w.get_role() in (Role.ALERT, Role.DIALOG))
    if not check(alert is not None, "no alert after Delete"):
        return
    buttons = [n for n in walk(alert) if n.get_role() == Role.PUSH_BUTTON]
    check(sorted(b.get_name() for b in buttons) == ["No", "Yes"],
          "the alert's push buttons read as " + repr([b.get_name() for b in buttons]) + ", not Yes and No")
    inner = [describe(n) for n in walk(alert) if n != alert and n.get_role() in WINDOW_ROLES]
    check(not inner, "controls of the alert read as windows: " + ", ".join(inner))
    no = next((b for b in buttons if b.get_name() == "No"), None)
    if no is None:
        key(ESCAPE)
    else:
        press(no)
    check(wait_for(lambda: alert not in windows(app), 10), "the alert stays open after No")
    check(wait_for(lambda: Atspi.Table.get_accessible_at(pages, 1, 0).get_name() == chapter, 5),
          "No deleted the chapter")


def context_menu(app):
    return next((w for w in windows(app) if w.get_role() in (Role.POPUP_MENU, Role.MENU)), None)


def check_context_menu(app, pages):
    """Right click, the Menu key and Shift+F10 each show the tree's menu with its items."""
    cell = Atspi.Table.get_accessible_at(pages, 2, 0)
    box = Atspi.Component.get_extents(cell, Atspi.CoordType.SCREEN)

    def right_click():
        Atspi.generate_mouse_event(box.x + 10, box.y + box.height // 2, "b3c")

    def shift_f10():
        Atspi.generate_keyboard_event(SHIFT_MASK, None, Atspi.KeySynthType.LOCKMODIFIERS)
        key(F10)
        Atspi.generate_keyboard_event(SHIFT_MASK, None, Atspi.KeySynthType.UNLOCKMODIFIERS)

    for way, open_menu in (("a right click", right_click), ("the Menu key", lambda: key(MENU)),
                           ("Shift+F10", shift_f10)):
        open_menu()
        menu = wait_for(lambda: context_menu(app), 10)
        if not check(menu is not None, f"the tree's context menu, opened by {way}, is not among the application's windows"):
            continue
        items = [n.get_name() for n in children(menu) if n.get_role() == Role.MENU_ITEM]
        check("New Page" in items and "Delete Item" in items,
              f"the context menu opened by {way} shows the items {items!r}")
        key(ESCAPE)
        check(wait_for(lambda: context_menu(app) is None, 10), f"the context menu opened by {way} stays after Escape")


def check_settings(app, main):
    """The settings window reads as a window or dialog by its title, and Cancel closes it."""
    settings_button = named(main, Role.PUSH_BUTTON, "Settings")
    if not check(settings_button is not None, "the project window has no push button named Settings"):
        return
    known = windows(app)
    press(settings_button)
    window = new_window(app, known, lambda w: w.get_role() in (Role.FRAME, Role.DIALOG, Role.WINDOW))
    if not check(window is not None, "no settings window after Settings"):
        return
    check(window.get_name() == '"Quillory Sample Book" Settings',
          "the settings window reads as " + describe(window))
    cancel = named(window, Role.PUSH_BUTTON, "Cancel")
    if check(cancel is not None, "the settings window has no push button named Cancel"):
        press(cancel)
        check(wait_for(lambda: window not in windows(app), 10), "the settings window stays open after Cancel")


def check_size_keys(app, main, pages):
    """Ctrl+Shift with the plus key makes the selection one point larger, with the minus key
    smaller, as the editor's Size box shows."""
    expand = named(main, Role.CHECK_BOX, "Expand or Collapse All")
    if not check(expand is not None, "no Expand or Collapse All check box"):
        return
    press(expand)
    row = wait_for(lambda: next((r for r in range(Atspi.Table.get_n_rows(pages))
                                 if Atspi.Table.get_accessible_at(pages, r, 0).get_name() == "Printing Anchors"), None))
    if not check(row is not None, "the page Printing Anchors is not in the tree"):
        return
    Atspi.Table.add_row_selection(pages, row)
    known = windows(app)
    press(named(main, Role.PUSH_BUTTON, "Edit"))
    editor = new_window(app, known, lambda w: w.get_name().endswith("Printing Anchors"))
    if not check(editor is not None, "no page editor after Edit"):
        return
    text = wait_for(lambda: named(editor, Role.TEXT, "Page Text"))
    size = first(editor, lambda n: n.get_role() == Role.COMBO_BOX and named(n, Role.TEXT, "Size") is not None)
    if not check(text is not None and size is not None, "the editor has no Page Text or no Size box"):
        return
    if not check(wait_for(lambda: editor.get_state_set().contains(State.ACTIVE)),
                 "the page editor never becomes the active window; the windows: "
                 + ", ".join(describe(w) for w in windows(app))):
        return
    box = Atspi.Component.get_extents(text, Atspi.CoordType.SCREEN)
    Atspi.generate_mouse_event(box.x + 20, box.y + 10, "b1c")
    if not check(wait_for(lambda: text.get_state_set().contains(State.FOCUSED)), "a click does not focus the page text"):
        return
    Atspi.Text.add_selection(text, 0, 16)
    start = wait_for(lambda: size.get_name().isdigit() and int(size.get_name()))
    if not check(start, "the Size box reads " + repr(size.get_name())):
        return
    chord(CONTROL, SHIFT, EQUAL)
    check(wait_for(lambda: size.get_name() == str(start + 1), 5),
          f"Ctrl+Shift+plus key: the size reads {size.get_name()}, not {start + 1}")
    chord(CONTROL, SHIFT, MINUS)
    chord(CONTROL, SHIFT, MINUS)
    check(wait_for(lambda: size.get_name() == str(start - 1), 5),
          f"Ctrl+Shift+minus key twice: the size reads {size.get_name()}, not {start - 1}")


def main():
    app = wait_for(application, 60)
    if app is None:
        print("FAIL: the application never appeared on the accessibility bus")
        return 1
    main_window = wait_for(lambda: next((w for w in windows(app) if w.get_name().startswith("Quillory - ")), None), 60)
    if main_window is None:
        print("FAIL: no project window; the application's windows: " + ", ".join(describe(w) for w in windows(app)))
        return 1
    check(main_window.get_role() == Role.FRAME, "the project window reads as " + describe(main_window))
    pages = wait_for(lambda: first(main_window, lambda n: n.get_role() == Role.TREE and n.get_name() == "Pages"
                                   and Atspi.Table.get_n_rows(n) > 2), 60)
    if pages is None:
        print("FAIL: the page tree never showed its rows")
        return 1
    log("the page tree shows")
    check_alert(app, main_window, pages)
    log("alert read")
    check_context_menu(app, pages)
    log("context menu read")
    check_settings(app, main_window)
    log("settings window read")
    check_size_keys(app, main_window, pages)
    log("size keys tried")
    if not failures:
        print("The alert, the context menu, the settings window and the size keys read and answer as they should.")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
