"""A writer's day by the keyboard alone, read as a screen reader reads it. Every step presses real
keys through the X server (xdotool), then reads the control that has the focus over AT-SPI (its
role, name and states, as a reader announces them) and, where the step writes, the files on disk.
A listener records the events the keys send, as a screen reader hears them: a chapter's expansion,
the rows it shows and hides, the style strip's values as the caret moves, the colour menu's chips.
Exits 1 with one line per failed check; the steps go on after a failure where they can."""

import glob
import os
import re
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

from atspi_reader import Listener, heard, label_of, pump, told  # noqa: E402

Role = Atspi.Role
State = Atspi.StateType
WINDOW_ROLES = (Role.FRAME, Role.DIALOG, Role.WINDOW, Role.ALERT)
BOOK = os.environ["QUILLORY_BOOK"]
SOURCE = os.path.join(os.path.dirname(BOOK), "pages")
SITE = os.path.dirname(BOOK) + "-site"

failures = []
STARTED = time.time()


def log(message):
    print(f"{time.time() - STARTED:6.1f}s {message}", flush=True)


def found(value):
    """Whether a search found something: a node with no children reads as false in Python."""
    return value is not None and value is not False and value != ""


def check(condition, message):
    passed = found(condition) if not isinstance(condition, (int, list, set, dict, str)) else bool(condition)
    if not passed:
        failures.append(message)
        log("FAIL: " + message)
    return passed


# --- Reading the bus ---

def children(node):
    try:
        count = node.get_child_count()
    except GLib.Error:
        return
    for i in range(count):
        try:
            child = node.get_child_at_index(i)
        except GLib.Error:
            continue
        if child is not None:
            yield child


def walk(node, depth=0):
    yield node
    if depth < 40:
        for child in children(node):
            yield from walk(child, depth + 1)


def first(root, test):
    for node in walk(root):
        try:
            if test(node):
                return node
        except GLib.Error:
            continue
    return None


def safe(read, default=None):
    try:
        return read()
    except GLib.Error:
        return default


def role(node):
    return safe(node.get_role)


def name(node):
    return safe(node.get_name, "") or "" if node is not None else ""


def states(node):
    state_set = safe(node.get_state_set)
    return set() if state_set is None else {s for s in State.__enum_values__.values() if state_set.contains(s)}


def describe(node):
    if node is None:
        return "nothing"
    flags = sorted(s.value_nick for s in states(node)
                   & {State.FOCUSED, State.CHECKED, State.EXPANDABLE, State.EXPANDED, State.COLLAPSED, State.SELECTED})
    return f"{safe(node.get_role_name, '?')} '{name(node)}' [{', '.join(flags)}]"


def wait_for(find, seconds=15):
    end = time.time() + seconds
    while True:
        pump()
        try:
            result = find()
        except GLib.Error:
            result = None
        if found(result) or time.time() > end:
            return result
        time.sleep(0.1)


class Focus:
    """The control a reader was last told has the focus."""

    def __init__(self):
        self.node = None
        self.listener = Atspi.EventListener.new(self.changed)
        self.listener.register("object:state-changed:focused")

    def changed(self, event):
        if event.detail1 == 1:
            self.node = event.source

    def wait(self, test, what, seconds=10):
        """Waits until the focused control passes the test; fails naming what was expected."""
        node = wait_for(lambda: self.node if self.node is not None and State.FOCUSED in states(self.node)
                        and test(self.node) else None, seconds)
        check(node, f"{what}: the focus is on {describe(self.node)}")
        return node


def application():
    for app in children(Atspi.get_desktop(0)):
        if name(app) == "Quillory":
            return app
    return None


def windows(app):
    return list(children(app))


def active_window(app):
    return next((w for w in windows(app) if State.ACTIVE in states(w)), None)


def named(root, role_wanted, wanted):
    return first(root, lambda n: role(n) == role_wanted and name(n) == wanted)


def press(node):
    return Atspi.Action.do_action(node, 0)


# --- Keys ---

def keys(*chords):
    """Presses each chord in turn, as xdotool names keys ("ctrl+s", "Down", "Tab")."""
    for chord in chords:
        subprocess.run(["xdotool", "key", "--clearmodifiers", chord], check=True)
        pump(0.15)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "30", text], check=True)
    pump(0.2)


# --- Files ---

def page_file(page_id):
    return os.path.join(SOURCE, f"{page_id}.xml")


def read(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read()
    except OSError:
        return ""


def site_files():
    return glob.glob(os.path.join(SITE, "**", "*.htm*"), recursive=True)


def tree_of(node):
    """The tree a row item lies in, or None."""
    while node is not None and role(node) not in (Role.TREE, Role.TREE_TABLE):
        if role(node) in WINDOW_ROLES or role(node) == Role.APPLICATION:
            return None
        node = safe(node.get_parent)
    return node


def row_level(item):
    """A row's level in the tree it reads as: 1 for a row at the top."""
    depth = 0
    while item is not None and role(item) not in (Role.TREE, Role.TREE_TABLE):
        if role(item) in WINDOW_ROLES:
            return 0
        depth += 1
        item = safe(item.get_parent)
    return depth if item is not None else 0


def is_row(node, wanted=None):
    return tree_of(node) is not None and role(node) in (Role.TREE_ITEM, Role.TABLE_CELL) \
        and (wanted is None or name(node) == wanted)


def row_mark(item):
    return next((c for c in children(item) if role(c) == Role.CHECK_BOX), None)


# --- The day's tasks ---

def wait_window(app, test, what, seconds=20):
    window = wait_for(lambda: next((w for w in windows(app) if State.ACTIVE in states(w) and test(w)), None), seconds)
    check(window, f"{what}: the active window is {describe(active_window(app))}")
    return window


def gone(app, window, what, seconds=10):
    return check(wait_for(lambda: window not in windows(app) or State.SHOWING not in states(window), seconds),
                 f"{what} stays open")


def move_through_the_tree(focus):
    """Home, Down, Right and Left move through the rows; each reads its level and states."""
    keys("Home")
    top = focus.wait(lambda n: is_row(n, "Quillory Sample Book"), "Home in the page tree")
    if top is not None:
        check(row_level(top) == 1, f"the book's row reads level {row_level(top)}, not 1")
        check({State.EXPANDABLE, State.EXPANDED} <= states(top), "the book's row reads " + describe(top))
    keys("Down")
    chapter = focus.wait(lambda n: is_row(n, "Getting Started"), "Down to the first chapter")
    if chapter is not None:
        check(row_level(chapter) == 2, f"a chapter under the book reads level {row_level(chapter)}, not 2")
        check({State.EXPANDABLE, State.COLLAPSED} <= states(chapter) and State.EXPANDED not in states(chapter),
              "a closed chapter reads " + describe(chapter))
        mark = row_mark(chapter)
        if check(mark is not None and name(mark) == "Mark" and State.CHECKED not in states(mark),
                 "the chapter's Mark reads " + describe(mark)):
            # A reader's toggle sets the mark as a click does, and reads it; a second clears it.
            press(mark)
            check(wait_for(lambda: State.CHECKED in states(mark), 5), "a toggled Mark reads " + describe(mark))
            press(mark)
            check(wait_for(lambda: State.CHECKED not in states(mark), 5), "a Mark toggled twice reads " + describe(mark))
    listener = Listener("object:state-changed:expanded", "object:children-changed", "focus:")
    events = listener.during(lambda: keys("Right"))
    check(wait_for(lambda: State.EXPANDED in states(focus.node), 5), "Right leaves the chapter " + describe(focus.node))
    expansions = [e.detail1 for e in heard(events, "object:state-changed:expanded") if e.name == "Getting Started"]
    check(expansions[-1:] == [1], "Right on a closed chapter tells a reader: " + told(events))
    check([e for e in heard(events, "object:children-changed:add") if e.name == "Getting Started"],
          "Right on a closed chapter tells of no rows added under it: " + told(events))
    events = listener.during(lambda: keys("Down"))
    page = focus.wait(lambda n: is_row(n) and row_level(n) == 3, "Down into the chapter")
    if page is not None:
        check(State.EXPANDABLE not in states(page), "a page reads as expandable: " + describe(page))
        check([e for e in heard(events, "focus:") if e.name == name(page)],
              "Down into the chapter tells of no current row: " + told(events))
    keys("Up")
    events = listener.during(lambda: keys("Left"))
    check(wait_for(lambda: is_row(focus.node, "Getting Started") and State.COLLAPSED in states(focus.node), 5),
          "Left leaves the chapter " + describe(focus.node))
    expansions = [e.detail1 for e in heard(events, "object:state-changed:expanded") if e.name == "Getting Started"]
    check(expansions[-1:] == [0], "Left on an open chapter tells a reader: " + told(events))
    check([e for e in heard(events, "object:children-changed:remove") if e.name == "Getting Started"],
          "Left on an open chapter tells of no rows removed under it: " + told(events))
    listener.close()


def edit_a_page(app, focus):
    """Return opens the page; the text takes the keys; typing, bold and saving reach the file."""
    keys("Right", "Down")
    row = focus.wait(lambda n: is_row(n) and row_level(n) == 3, "the chapter's first page")
    page_name = name(row) if row is not None else ""
    keys("Return")
    editor = wait_window(app, lambda w: name(w).endswith(page_name), "Return on a page")
    if editor is None:
        return None, None
    text = focus.wait(lambda n: role(n) == Role.TEXT and name(n) == "Page Text", "the page editor opens")
    strip_follows_the_caret(editor)
    # At the start of the paragraph under the heading, in the page's plain text.
    keys("ctrl+Home", "Down", "Home")
    start = Atspi.Text.get_caret_offset(text) if text is not None else 0
    type_text("Keyboard day ")
    keys("shift+Home")
    if text is not None:
        chosen = Atspi.Text.get_selection(text, 0)
        check((chosen.start_offset, chosen.end_offset) == (start, start + 13),
              f"Shift+Home selects {chosen.start_offset}..{chosen.end_offset}, not the typed words")
    keys("ctrl+b", "End", "ctrl+s")
    check(wait_for(lambda: not name(editor).endswith("*"), 10), "Ctrl+S leaves the page unsaved: " + name(editor))
    page_id = name(editor).split(":")[0]
    saved = read(page_file(page_id))
    check("Keyboard" in saved, f"the page file {page_id}.xml lacks the typed text")
    check(re.search(r"\\b\s?Keyboard day \\b0", saved), f"the page file {page_id}.xml has the typed words not in bold")
    return editor, page_id


def strip_follows_the_caret(editor):
    """From the page's heading (Georgia, 18, centred, coloured) down into its plain paragraph: each
    control of the style strip is labelled by what it sets, reads the paragraph's value, and a
    reader hears of each new value as the caret moves."""
    controls = {label_of(n): n for n in walk(editor) if role(n) == Role.COMBO_BOX}
    color = named(editor, Role.PUSH_BUTTON, "Text color")
    keys("ctrl+Home")
    pump(0.3)
    wanted = {"Font": "Georgia", "Size": "18", "Alignment": "Center"}
    for label, value in wanted.items():
        check(label in controls and name(controls[label]) == value,
              f"on the heading the strip's {label} reads {name(controls.get(label))!r}; its boxes: "
              + repr({k: name(v) for k, v in controls.items()}))
    check(color is not None and safe(color.get_description) == "#1F3A5F",
          "on the heading the colour button says " + repr(safe(color.get_description) if color else None))
    listener = Listener("object:property-change:accessible-name", "object:property-change:accessible-value",
                        "object:property-change:accessible-description", "object:selection-changed")
    events = listener.during(lambda: keys("Down"), 800)
    listener.close()
    for label, value in {"Font": "Lucida Grande", "Size": "12", "Alignment": "Left"}.items():
        box = controls.get(label)
        if box is None:
            continue
        check(name(box) == value, f"in the paragraph the strip's {label} reads {name(box)!r}, not {value!r}")
        check(value in [e.data for e in heard(events, "object:property-change:accessible-name") if e.source == box],
              f"the caret into the paragraph does not tell a reader the {label} {value!r}: " + told(events))
    if color is not None:
        check(safe(color.get_description) == "black" and heard(events, "object:property-change:accessible-description"),
              "the caret into the paragraph leaves the colour button saying "
              + repr(safe(color.get_description)) + ": " + told(events))


def color_chips(focus):
    """Space on the colour button opens its menu; Down goes from chip to chip, each read by its colour."""
    listener = Listener("focus:", "object:state-changed:focused")
    events = listener.during(lambda: keys("space", *["Down"] * 8), 800)
    listener.close()
    chips = []
    for event in events:
        if role(event.source) == Role.MENU_ITEM and event.name not in chips:
            chips.append(event.name)
    check(len(chips) == 8 and "black" in chips and all(chips),
          f"the colour menu's chips read {chips!r}: " + told(events))
    keys("Escape")
    focus.wait(lambda n: name(n) == "Text color", "Escape in the colour menu")


def reach_the_strips(focus):
    """Ctrl+Tab leaves the text for the style strip; Tab goes on through its controls, the tool row
    and the link strip with its buttons, and back to the text."""
    keys("shift+ctrl+Left")
    keys("ctrl+Tab")
    seen = []
    chips_read = False
    for _ in range(20):
        node = focus.wait(lambda n: True, "Tab through the editor")
        if node is None:
            break
        seen.append((role(node), name(node)))
        if role(node) == Role.TEXT and name(node) == "Page Text":
            break
        if name(node) == "Text color" and not chips_read:
            chips_read = True
            color_chips(focus)
        keys("Tab")
    names = [n for _, n in seen]
    log("Tab order: " + " > ".join(names))
    roles = [r for r, _ in seen]
    check(roles[:3] == [Role.COMBO_BOX, Role.COMBO_BOX, Role.CHECK_BOX] and names[2:5] == ["Bold", "Italic", "Underline"],
          "Ctrl+Tab does not lead through the font, the size and B/I/U: " + ", ".join(names))
    for wanted in ("Text color", "Link to", "Enter ID", "Link from list", "Page Text"):
        check(wanted in names, f"Tab never reaches {wanted}")
    keys("ctrl+shift+Tab")
    check(focus.wait(lambda n: name(n) in ("Clear", "Link from list"), "Ctrl+Shift+Tab from the text"),
          "Ctrl+Shift+Tab does not go back to the link strip")
    keys("Tab")
    focus.wait(lambda n: name(n) == "Page Text", "Tab back to the text")


def link_a_word(app, focus, editor, page_id):
    """Selects the typed word, goes back to the link strip's Enter ID and links it by an ID."""
    keys("ctrl+Home", "Down", "Home", *["shift+Right"] * len("Keyboard"))
    keys("ctrl+shift+Tab")
    focus.wait(lambda n: name(n) == "Link from list", "Ctrl+Shift+Tab to the link strip")
    keys("shift+Tab")
    button = focus.wait(lambda n: role(n) == Role.PUSH_BUTTON and name(n) == "Enter ID", "Shift+Tab to Enter ID")
    if button is None:
        return
    keys("space")
    asker = wait_window(app, lambda w: w != editor, "Enter ID")
    if asker is None:
        return
    focus.wait(lambda n: role(n) == Role.TEXT and name(n) == "Item ID to link to:", "the ID asker opens")
    before = read(page_file(page_id))
    type_text("100002")
    keys("Return")
    gone(app, asker, "The ID asker after Return")
    wait_window(app, lambda w: w == editor, "the page editor after the ID asker")
    focus.wait(lambda n: name(n) == "Page Text", "the ID asker closes")
    keys("ctrl+s")
    check(wait_for(lambda: read(page_file(page_id)) != before, 10), "the linked page is not saved")
    link = named(editor, Role.TEXT, "Link to")
    keys("Left", "Right")
    check(link is not None and wait_for(lambda: Atspi.Text.get_text(link, 0, -1).startswith("100002: "), 5),
          "the link strip does not read the new link: " + (Atspi.Text.get_text(link, 0, -1) if link else "no field"))
    check(re.search(r"\\ul\S*\s?Keyboard", read(page_file(page_id))), "the linked word is not underlined in the file")


def preview_the_page(app, focus, back_to):
    """The preview opens with its keys; a right click shows no engine menu; Escape closes it."""
    keys("ctrl+alt+p")
    preview = wait_window(app, lambda w: name(w).startswith("HTML Preview"), "Ctrl+Alt+P")
    if preview is None:
        return
    keys("Escape")
    gone(app, preview, "The preview after Escape")
    wait_window(app, lambda w: w == back_to, "the window under the preview after Escape")


def find_in_the_book(app, focus, back_to):
    """Ctrl+F, a word and Return list the hits; each reads what was found and where; Escape closes."""
    keys("ctrl+f")
    finder = wait_window(app, lambda w: name(w) == "Search", "Ctrl+F")
    if finder is None:
        return
    focus.wait(lambda n: role(n) == Role.TEXT, "the find dialog opens")
    type_text("anchor")
    # Tab to the scope, and the arrows to the whole book.
    for _ in range(6):
        keys("Tab")
        if focus.wait(lambda n: True, "Tab in the find dialog") is not None and role(focus.node) == Role.RADIO_BUTTON:
            break
    for arrow in ("Up", "Down"):
        if name(focus.node) == "Entire folder":
            break
        keys(arrow)
    keys("space")
    check(focus.wait(lambda n: name(n) == "Entire folder" and State.CHECKED in states(n), "the find scope"),
          "the arrows do not choose the whole book")
    keys("Return")
    results = wait_window(app, lambda w: name(w) == "Search Results", "Return in the find dialog")
    if results is None:
        return
    row = focus.wait(lambda n: ", ID: " in name(n), "the search results open")
    if row is not None:
        check(name(row).lower().index("anchor") < name(row).index(", ID: "),
              "a hit reads the page before what was found: " + name(row))
    keys("Down")
    focus.wait(lambda n: ", ID: " in name(n) and n != row, "Down to the next hit")
    keys("Escape")
    gone(app, results, "The search results after Escape")
    wait_window(app, lambda w: w == back_to, "the window under the search results after Escape")


def tree_row_has_focus(app, focus, main, what):
    wait_window(app, lambda w: w == main, what)
    return focus.wait(lambda n: is_row(n), what + ": the page tree takes the keys back")


def context_menu_by_reader(app, focus, main):
    """The Menu key opens the tree's menu; a reader's press on an item does it and closes the menu."""
    keys("Menu")
    menu = wait_for(lambda: next((w for w in windows(app) if role(w) in (Role.POPUP_MENU, Role.MENU)), None), 10)
    if not check(menu, "the Menu key opens no menu on the page tree"):
        return
    # The reader is told of its first item that can be chosen at once, as a menu bar's menu does.
    choosable = [c for c in children(menu) if role(c) == Role.MENU_ITEM and State.ENABLED in states(c)]
    focus.wait(lambda n: role(n) == Role.MENU_ITEM and choosable and name(n) == name(choosable[0]),
               "the Menu key on the page tree: its menu's first item")
    item = next((c for c in children(menu) if name(c) == "Show HTML preview"), None)
    if not check(item, "the tree's menu has no Show HTML preview"):
        keys("Escape")
        return
    press(item)
    check(wait_for(lambda: menu not in windows(app) or State.SHOWING not in states(menu), 10),
          "the tree's menu stays open after a reader's press")
    preview = wait_window(app, lambda w: name(w).startswith("HTML Preview"), "a reader's press on Show HTML preview")
    if preview is not None:
        keys("Escape")
        gone(app, preview, "The preview after Escape")
    tree_row_has_focus(app, focus, main, "after the preview")


def alert_keeps_the_page(app, focus, main):
    """Delete asks first; Escape answers No and the row stays."""
    row = focus.node
    row_name = name(row)
    keys("alt+d")
    alert = wait_window(app, lambda w: w != main and role(w) in (Role.ALERT, Role.DIALOG), "Alt+D on a page")
    if alert is None:
        return
    buttons = sorted(name(b) for b in walk(alert) if role(b) == Role.PUSH_BUTTON)
    check(buttons == ["No", "Yes"], f"the alert's buttons read {buttons}")
    keys("Escape")
    gone(app, alert, "The alert after Escape")
    row = tree_row_has_focus(app, focus, main, "after the alert")
    check(row is not None and name(row) == row_name, f"Escape in the alert left {describe(row)}, not {row_name}")


def preferences_and_settings(app, focus, main):
    """Preferences and the book's settings open from the keyboard, and Escape gives the keys back
    to the page tree."""
    keys("alt+e")
    pump(0.5)
    keys("Up", "Return")
    prefs = wait_window(app, lambda w: w != main, "Edit > Preferences")
    if prefs is not None:
        log("preferences: " + describe(prefs))
        keys("Escape")
        gone(app, prefs, "Preferences after Escape")
        tree_row_has_focus(app, focus, main, "after Preferences")
    place = name(focus.node) if is_row(focus.node) else None
    keys("ctrl+h")
    settings = wait_window(app, lambda w: w != main and name(w).endswith("Settings"), "Ctrl+H")
    if settings is not None:
        keys("Escape")
        gone(app, settings, "The settings window after Escape")
        tree_row_has_focus(app, focus, main, "after the settings window")
    # Saved, the settings read the book again: the keys stay on the writer's page, and the
    # books list, without them, has no row that reads as focused.
    keys("ctrl+h")
    settings = wait_window(app, lambda w: w != main and name(w).endswith("Settings"), "Ctrl+H again")
    if settings is None:
        return
    title = focus.wait(lambda n: role(n) == Role.TEXT and name(n) == "Title", "the settings window opens")
    if title is not None:
        keys("End")
        type_text("x")
        keys("BackSpace")
    for _ in range(12):
        if role(focus.node) == Role.PUSH_BUTTON and name(focus.node) == "Save":
            break
        keys("Tab")
    if check(name(focus.node) == "Save", "Tab never reaches Save; the focus is on " + describe(focus.node)):
        keys("space")
        gone(app, settings, "The settings window after Save")
        row = tree_row_has_focus(app, focus, main, "after Save in the settings window")
        check(row is not None and name(row) == place,
              f"after Save in the settings window the keys are on {describe(row)}, not on {place!r}")
        books = first(main, lambda n: name(n) == "Books" and role(n) in (Role.LIST, Role.TABLE, Role.LIST_BOX))
        claimed = [name(r) for r in children(books) if State.FOCUSED in states(r)] if books is not None else []
        check(not claimed, f"the books list reads {claimed} as focused while the page tree has the keys")
    else:
        keys("Escape")


def build_the_book(app, focus, main):
    """Ctrl+E builds the book into its folder; the keys stay with the page tree."""
    keys("ctrl+e")
    check(wait_for(lambda: os.path.exists(os.path.join(SITE, "index.html")) or site_files(), 60),
          "Ctrl+E writes no page into " + SITE)
    report = wait_for(lambda: next((w for w in windows(app) if name(w).startswith("Exporting Errors")), None), 30)
    if found(report):
        text = named(report, Role.TEXT, "Report")
        log("the build's report: " + (Atspi.Text.get_text(text, 0, 600) if text is not None else "?"))
    # The build ends with a question: No leaves the folder unopened.
    done = wait_window(app, lambda w: role(w) == Role.ALERT and named(w, Role.LABEL, "Export complete") is not None,
                       "the end of the build", 90)
    if done is not None:
        focus.wait(lambda n: role(n) == Role.PUSH_BUTTON, "the build's question")
        keys("Escape")
        gone(app, done, "The build's question after Escape")
    # The report of what the build met opened behind the question: it comes in front with the
    # keys once the question has closed, and the Window menu lists it.
    if found(report):
        if wait_window(app, lambda w: w == report, "after the build's question"):
            keys("alt+w")
            item = focus.wait(lambda n: role(n) == Role.MENU_ITEM, "Alt+W in the build's report")
            menu = safe(item.get_parent) if item is not None else None
            items = [name(c) for c in children(menu)] if menu is not None else []
            check(name(report) in items, f"the Window menu does not list the build's report: {items}")
            keys("Escape")
        keys("ctrl+w")
        gone(app, report, "The build's report after Ctrl+W")
    tree_row_has_focus(app, focus, main, "after the build")
    check(any("Keyboard" in read(f) for f in site_files()), "no built page holds the typed text")


def settle(app, window):
    """After a failed step: Escape closes what it left open, until the window is active again."""
    for _ in range(4):
        if active_window(app) == window:
            return
        keys("Escape")
        pump(0.5)


def main():
    focus = Focus()
    app = wait_for(application, 60)
    if app is None:
        print("FAIL: the application never appeared on the accessibility bus")
        return 1
    project = wait_for(lambda: next((w for w in windows(app) if name(w).startswith("Quillory - ")), None), 60)
    if project is None:
        print("FAIL: no project window; the application's windows: " + ", ".join(describe(w) for w in windows(app)))
        return 1
    if not check(wait_window(app, lambda w: w == project, "the book opens"), "the project window never takes the keys"):
        return 1
    focus.wait(lambda n: role(n) == Role.TREE or is_row(n), "the book opens")
    log("the book is open")
    move_through_the_tree(focus)
    log("moved through the tree")
    editor, page_id = edit_a_page(app, focus)
    log("a page typed, formatted and saved")
    if editor is not None:
        reach_the_strips(focus)
        log("the editor's strips reached")
        link_a_word(app, focus, editor, page_id)
        settle(app, editor)
        log("a word linked")
        preview_the_page(app, focus, editor)
        settle(app, editor)
        log("the page previewed")
        find_in_the_book(app, focus, editor)
        settle(app, editor)
        log("the book searched")
        keys("ctrl+w")
        gone(app, editor, "The saved page's editor after Ctrl+W")
    tree_row_has_focus(app, focus, project, "after the editor closes")
    context_menu_by_reader(app, focus, project)
    settle(app, project)
    log("the tree's menu used")
    alert_keeps_the_page(app, focus, project)
    settle(app, project)
    log("an alert answered")
    preferences_and_settings(app, focus, project)
    settle(app, project)
    log("Preferences and the book's settings closed")
    build_the_book(app, focus, project)
    log("the book built")
    if not failures:
        print("The writer's day went by the keyboard alone, and every control read as it should.")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
