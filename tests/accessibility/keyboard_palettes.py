"""The palettes by the keyboard alone under a window manager, as a listening screen reader hears
them. The last run left both palettes open: at start-up they float above the project window,
which keeps the keys; the Window menu lists every open window; the application's shortcuts work
inside a palette; a page editor does not cover them, also when it is clicked; each dialog of the library palette gives the
keys back to the palette, and Apply of a quick style gives them to the page; the list opens with
no row chosen, and its menu opens on its first item. Every "active" and "current item" is taken
from the events the reader receives. Exits 1 with one line per failed check."""

import subprocess
import sys

from atspi_reader import (  # noqa: E402
    open_project, PROJECT_PREFIX, application, check, children, describe, failures, first, has, Heard, keys,
    log, name_of, pump, Role, State, wait_for, walk, window_of, windows)

LIBRARY = "Library Palette"
COLORS = "Color Palette"


def stacking():
    """The titles of the managed windows from the bottom of the stack to its top."""
    out = subprocess.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"], capture_output=True, text=True).stdout
    ids = [part.strip().rstrip(",") for part in out.split("#", 1)[-1].split(",")] if "#" in out else []
    titles = []
    for window in ids:
        title = subprocess.run(["xprop", "-id", window, "_NET_WM_NAME"], capture_output=True, text=True).stdout
        titles.append(title.split("=", 1)[-1].strip().strip('"') if "=" in title else "")
    return titles


def window_ids():
    """The managed windows from the bottom of the stack to its top, each as (id, title)."""
    out = subprocess.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"], capture_output=True, text=True).stdout
    ids = [part.strip().rstrip(",") for part in out.split("#", 1)[-1].split(",")] if "#" in out else []
    pairs = []
    for window in ids:
        title = subprocess.run(["xprop", "-id", window, "_NET_WM_NAME"], capture_output=True, text=True).stdout
        pairs.append((window, title.split("=", 1)[-1].strip().strip('"') if "=" in title else ""))
    return pairs


def geometry(window):
    """The window's place on the screen as (x, y, width, height)."""
    out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], capture_output=True, text=True).stdout
    values = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
    return tuple(int(values.get(k, 0)) for k in ("X", "Y", "WIDTH", "HEIGHT"))


def click_window(title, covers):
    """Clicks the window of the title with the mouse at a point that none of the windows titled
    in `covers` hides; false when there is no such window or point."""
    pairs = window_ids()
    window = next((w for w, t in pairs if t == title), None)
    if window is None:
        return False
    hidden = [geometry(w) for w, t in pairs if t in covers]
    x, y, width, height = geometry(window)
    for py in range(y + height // 2, y + height - 5, 20):
        for px in range(x + 10, x + width - 10, 20):
            if not any(hx <= px < hx + hw and hy <= py < hy + hh for hx, hy, hw, hh in hidden):
                subprocess.run(["xdotool", "mousemove", str(px), str(py), "click", "1"], check=True)
                # A pointer left over the window would pick the item under it in the next menu the
                # keys open.
                subprocess.run(["xdotool", "mousemove", "0", "0"], check=True)
                pump(0.5)
                return True
    return False


def above(over, under):
    """Whether every window titled `over` lies above the window whose title starts with `under`."""
    order = stacking()
    low = next((i for i, t in enumerate(order) if t.startswith(under)), None)
    high = [i for i, t in enumerate(order) if t == over]
    return low is not None and high and min(high) > low, order


def is_active_event(kind, source, detail):
    return kind.startswith("object:state-changed:active") and detail == 1


def told_active(heard, mark, what):
    """The window last told active after the mark; fails naming `what` when none was told."""
    window = heard.last_active(mark)
    check(window is not None, f"{what}: no window was told to be active")
    return window


def current_item(heard, mark, seconds=5):
    """The menu item a reader was told is current after the mark (focused or selected)."""
    event = heard.wait(mark, lambda kind, source, detail: detail == 1 and source.get_role() == Role.MENU_ITEM
                       and source.get_parent().get_role() != Role.MENU_BAR
                       and (kind.startswith("object:state-changed:focused") or kind.startswith("focus")
                            or kind.startswith("object:state-changed:selected")), seconds)
    return event[1] if event else None


def menu_items(item):
    menu = item.get_parent() if item is not None else None
    return [name_of(c) for c in children(menu) if c.get_role() == Role.MENU_ITEM] if menu is not None else []


def check_start(app, heard, project):
    """Both palettes reopened: the project window has the keys, the palettes lie above it."""
    library = wait_for(lambda: window_of(app, LIBRARY), 30)
    colors = wait_for(lambda: window_of(app, COLORS), 30)
    check(library is not None and colors is not None, "the palettes of the last run did not reopen")
    active = told_active(heard, 0, "after start-up")
    check(active is not None and name_of(active).startswith(PROJECT_PREFIX),
          "after start-up the reader was last told that " + describe(active) + " is active, not the project window")
    palettes_told = [name_of(s) for k, s, d in heard.since(0, is_active_event) if name_of(s) in (LIBRARY, COLORS)]
    check(not palettes_told, f"at start-up the reader was told that {palettes_told} took the keys")
    for title in (LIBRARY, COLORS):
        ok, order = above(title, PROJECT_PREFIX)
        check(ok, f"at start-up the {title} lies under the project window; the stack is {order}")


def check_window_menu(heard, wanted, what):
    """Alt+W opens the Window menu on its first item; its items name every open window."""
    mark = heard.mark()
    keys("alt+w")
    item = current_item(heard, mark)
    if not check(item is not None, f"{what}: Alt+W opens no Window menu with a current item"):
        keys("Escape", "Escape")
        return []
    items = menu_items(item)
    for entry in wanted:
        check(entry in items, f"{what}: the Window menu has no item {entry!r}; it reads {items!r}")
    return items


def choose_window(heard, title):
    """Brings a window to the front by its item of the Window menu, by the keys alone."""
    mark = heard.mark()
    keys("alt+w")
    item = current_item(heard, mark)
    items = menu_items(item)
    if not check(title in items, f"the Window menu has no item {title!r}: {items!r}"):
        keys("Escape", "Escape")
        return
    for _ in range(items.index(title)):
        keys("Down")
    keys("Return")


def open_editor(app, heard, project):
    """Return on the first page of the first chapter opens its editor."""
    tree = wait_for(lambda: first(project, lambda n: n.get_role() in (Role.TREE, Role.TREE_TABLE)
                                  and name_of(n) == "Pages"), 10)
    if not check(tree is not None, "the project window has no page tree"):
        return None
    keys("Home", "Down", "Right", "Down")
    known = windows(app)
    mark = heard.mark()
    keys("Return")
    editor = wait_for(lambda: next((w for w in windows(app) if w not in known and name_of(w) not in (LIBRARY, COLORS)
                                    and ":" in name_of(w)), None), 20)
    if check(editor is not None, "Return on a page opens no editor"):
        told = told_active(heard, mark, "after Return on a page")
        check(told is not None and name_of(told) == name_of(editor),
              "after Return on a page the reader was told that " + describe(told) + " is active")
    return editor


def check_palette_shortcuts(app, heard, editor):
    """In the library palette Ctrl+2 closes the colour palette and Ctrl+1 the library palette,
    which gives the keys back to the editor; Ctrl+1 there shows it again with the keys."""
    choose_window(heard, LIBRARY)
    # Read anew while waiting: a loaded machine can take seconds to activate the window.
    check(wait_for(lambda: (lambda w: w is not None and has(w, State.ACTIVE))(window_of(app, LIBRARY)), 15),
          "the Window menu's item does not bring the library palette to the front")
    keys("ctrl+2")
    check(wait_for(lambda: window_of(app, COLORS) is None, 5), "Ctrl+2 in the library palette leaves the colour palette")
    mark = heard.mark()
    keys("ctrl+1")
    check(wait_for(lambda: window_of(app, LIBRARY) is None, 5), "Ctrl+1 in the library palette leaves it open")
    told = told_active(heard, mark, "after Ctrl+1 in the library palette")
    check(told is not None and name_of(told) == name_of(editor),
          "after Ctrl+1 closed the library palette the reader was told that " + describe(told) + " is active")
    mark = heard.mark()
    keys("ctrl+1")
    library = wait_for(lambda: window_of(app, LIBRARY), 10)
    told = told_active(heard, mark, "after Ctrl+1 in the editor")
    check(library is not None and told is not None and name_of(told) == LIBRARY,
          "Ctrl+1 in the editor: the reader was told that " + describe(told) + " is active")
    return library


def tab_to(heard, name, limit=16):
    """Tab until the reader is told that the control of the name has the focus."""
    for _ in range(limit):
        mark = heard.mark()
        keys("Tab")
        event = heard.wait(mark, lambda kind, source, detail: detail == 1
                           and kind.startswith("object:state-changed:focused"), 2)
        if event is not None and name_of(event[1]) == name:
            return True
    return check(False, f"Tab never reaches {name!r}")


def check_dialog_returns(app, heard, kind_button, title):
    """The kind's New item opens its dialog; Escape gives the keys back to the palette."""
    if not tab_to(heard, kind_button):
        return
    keys("space")
    if not tab_to(heard, "New item"):
        return
    mark = heard.mark()
    keys("space")
    dialog = wait_for(lambda: window_of(app, title), 10)
    if not check(dialog is not None, f"no {title} dialog after New item"):
        return
    told = told_active(heard, mark, f"the {title} dialog")
    check(told is not None and name_of(told) == title, f"the {title} dialog is not told active: {describe(told)}")
    mark = heard.mark()
    keys("Escape")
    check(wait_for(lambda: window_of(app, title) is None, 5), f"Escape leaves the {title} dialog open")
    told = told_active(heard, mark, f"after Escape in {title}")
    check(told is not None and name_of(told) == LIBRARY,
          f"after Escape in {title} the reader was told that " + describe(told) + " is active, not the palette")


def check_library_list(app, heard, library, editor):
    """The list opens with no row chosen; its menu opens on its first item that can be chosen;
    Space chooses the first quick style, and Apply gives the keys to the page."""
    items = wait_for(lambda: first(library, lambda n: name_of(n) == "Library items"), 5)
    if not check(items is not None, "the library palette has no list named Library items"):
        return
    chosen = [name_of(r) for r in children(items) if has(r, State.SELECTED)]
    check(not chosen, f"the library palette opens with {chosen} chosen")
    apply = next((n for n in walk(library) if n.get_role() == Role.PUSH_BUTTON and name_of(n) == "Apply"), None)
    check(apply is not None and not has(apply, State.ENABLED), "Apply is enabled with no row chosen")
    mark = heard.mark()
    keys("shift+F10")
    item = current_item(heard, mark)
    check(item is not None and name_of(item) == "New item",
          "the list's menu opens with " + describe(item) + " current, not its first enabled item New item")
    keys("Escape")
    # The keys are on the first row, which Space chooses.
    keys("space")
    check(wait_for(lambda: [r for r in children(items) if has(r, State.SELECTED)], 5), "Space chooses no row")
    if not tab_to(heard, "Apply"):
        return
    mark = heard.mark()
    keys("space")
    told = told_active(heard, mark, "after Apply")
    check(told is not None and name_of(told) == name_of(editor),
          "after Apply of a quick style the reader was told that " + describe(told) + " is active, not the page")
    focus = heard.wait(mark, lambda kind, source, detail: detail == 1 and kind.startswith("object:state-changed:focused")
                       and name_of(source) == "Page Text", 5)
    check(focus is not None, "after Apply of a quick style the page's text is not told to have the focus")


def main():
    # The window events too: without a listener for them the bus carries no "active" state.
    heard = Heard("window:activate", "window:deactivate", "object:state-changed:active",
                  "object:state-changed:focused", "focus:", "object:state-changed:selected")
    app, project = open_project()
    if project is None:
        return 1
    check_start(app, heard, project)
    log("start-up read")
    check_window_menu(heard, ["Hide Library Palette", LIBRARY, COLORS, name_of(project)], "at start-up")
    # The menu, then the menu bar.
    keys("Escape", "Escape")
    editor = open_editor(app, heard, project)
    if editor is None:
        return 1
    for title in (LIBRARY, COLORS):
        ok, order = above(title, name_of(editor))
        check(ok, f"the page editor covers the {title}; the stack is {order}")
    # A click on the page editor raises it, and it stays under the palettes.
    for clicked in (name_of(editor),):
        if check(click_window(clicked, (LIBRARY, COLORS)), f"no place of {clicked!r} to click"):
            for title in (LIBRARY, COLORS):
                ok, order = above(title, clicked)
                check(ok, f"a click on {clicked!r} brings it above the {title}; the stack is {order}")
    log("windows clicked")
    library = check_palette_shortcuts(app, heard, editor)
    log("shortcuts in the palette")
    if library is not None:
        check_library_list(app, heard, library, editor)
        log("list and Apply")
        choose_window(heard, LIBRARY)
        wait_for(lambda: has(library, State.ACTIVE), 5)
        check_dialog_returns(app, heard, "Display QuickStyle listings", "Style Editor")
        check_dialog_returns(app, heard, "Display Glossary listings", "Glossary Item")
        check_dialog_returns(app, heard, "Display Placeholder listings", "Placeholder item")
        log("dialogs of the palette")
    if not failures:
        print("The palettes float, keep the application's keys and give the keys back as they should.")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
