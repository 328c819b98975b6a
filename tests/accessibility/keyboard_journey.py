"""A writer's day by the keyboard alone, read as a screen reader reads it. Every step presses real
keys through the X server (xdotool), then reads the control that has the focus over AT-SPI (its
role, name and states, as a reader announces them) and, where the step writes, the files on disk.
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
    return safe(node.get_name, "") or ""


def states(node):
    state_set = safe(node.get_state_set)
    return set() if state_set is None else {s for s in State.__enum_values__.values() if state_set.contains(s)}


def describe(node):
    if node is None:
        return "nothing"
    flags = sorted(s.value_nick for s in states(node)
                   & {State.FOCUSED, State.CHECKED, State.EXPANDABLE, State.EXPANDED, State.COLLAPSED, State.SELECTED})
    return f"{safe(node.get_role_name, '?')} '{name(node)}' [{', '.join(flags)}]"


def pump(seconds=0.0):
    """Lets the bus deliver its events for a while."""
    context = GLib.MainContext.default()
    end = time.time() + seconds
    while True:
        while context.pending():
            context.iteration(False)
        if time.time() >= end:
            return
        time.sleep(0.02)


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


def level(item):
    """A tree item's level: the tree items it lies within, itself counted."""
    depth = 0
    while item is not None and role(item) == Role.TREE_ITEM:
        depth += 1
        item = safe(item.get_parent)
    return depth


def press(node):
    return Atspi.Action.do_action(node, 0)


def action_index(node, wanted):
    for i in range(safe(lambda: Atspi.Action.get_n_actions(node), 0)):
        if Atspi.Action.get_action_name(node, i) == wanted:
            return i
    return -1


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
        check(mark is not None and name(mark) == "Mark" and State.CHECKED not in states(mark),
              "the chapter's Mark reads " + describe(mark))
    keys("Right")
    check(wait_for(lambda: State.EXPANDED in states(focus.node), 5), "Right leaves the chapter " + describe(focus.node))
    keys("Down")
    page = focus.wait(lambda n: is_row(n) and row_level(n) == 3, "Down into the chapter")
    if page is not None:
        check(State.EXPANDABLE not in states(page), "a page reads as expandable: " + describe(page))
    keys("Up", "Left")
    check(wait_for(lambda: is_row(focus.node, "Getting Started") and State.COLLAPSED in states(focus.node), 5),
          "Left leaves the chapter " + describe(focus.node))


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


def reach_the_strips(focus):
    """Ctrl+Tab leaves the text for the style strip; Tab goes on through its controls, the tool row
    and the link strip with its buttons, and back to the text."""
    keys("shift+ctrl+Left")
    keys("ctrl+Tab")
    seen = []
    for _ in range(20):
        node = focus.wait(lambda n: True, "Tab through the editor")
        if node is None:
            break
        seen.append((role(node), name(node)))
        if role(node) == Role.TEXT and name(node) == "Page Text":
            break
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
