"""Drives the running application by real key events alone (sent through the X server by the
accessibility bus) under a window manager, and reads what has the focus as a screen reader does.
Checks that Return in "Save Changes" presses the button that has the focus and that the page file
then holds what that button says; that the settings window opens on the book's title, all of it
selected, also after its folder alert; that its list of pages keeps the focus from page to page,
that choosing a display target by the arrows tells a listening reader of no move to the list,
and that after a folder chooser, and after the alert refusing its folder, the keys are back on
the button that opened it (Space sent by xdotool);
that its combo boxes read by their labels and its colour well as a button; that the library
palette and the colour palette take the focus when their keys show them, and that a glossary
entry is made in the palette by keys alone. A listener records what each key sends: a combo box
is labelled by its label and announces its new value; the style editor's name field reads as
read-only while a style is edited. Exits 1 with one line per failed check."""

import hashlib
import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

from atspi_reader import (  # noqa: E402
    SHIFT_MASK, Heard, Listener, Role, State, application, check, chord, children, describe, failures, first, has,
    heard, key, label_of, log, named, new_window, press, pump, told, wait_for, walk, windows)

WINDOW_ROLES = (Role.FRAME, Role.DIALOG, Role.WINDOW, Role.ALERT, Role.FILE_CHOOSER)
ROW_ROLES = (Role.LIST_ITEM, Role.TABLE_CELL, Role.TREE_ITEM)
# Key symbols, and the X key codes of a US keyboard for chords.
TAB, RETURN, ESCAPE, DOWN, UP, RIGHT, SPACE, F10 = 0xFF09, 0xFF0D, 0xFF1B, 0xFF54, 0xFF52, 0xFF53, 0x20, 0xFFC7
CONTROL, SHIFT, KEY_1, KEY_2, KEY_W = 37, 50, 10, 11, 25
# What a listening reader is told while the checks run.
HEARD = None


def active_window(app):
    return next((w for w in windows(app) if has(w, State.ACTIVE)), None)


def focused(app):
    """The control with the keyboard focus in the active window, or None."""
    window = active_window(app)
    if window is None:
        return None
    # A container whose focus goes to a control inside reads as focused too: the innermost counts.
    # Qt marks the current row of every list as focused, so rows count only in a focused list.
    found = [n for n in walk(window) if n is not window and n.get_role() not in ROW_ROLES and has(n, State.FOCUSED)]
    if not found:
        return None
    inner = found[-1]
    row = next((c for c in children(inner) if c.get_role() in ROW_ROLES and has(c, State.FOCUSED)), None)
    return row if row is not None else inner


def in_list(name):
    """A test for the focus on the list of the name or on one of its rows."""
    def test(node):
        if node.get_name() == name:
            return True
        parent = node.get_parent()
        return node.get_role() == Role.LIST_ITEM and parent is not None and parent.get_name() == name
    return test


def combos_by_label(window):
    return {label_of(n): n for n in walk(window) if n.get_role() == Role.COMBO_BOX and has(n, State.SHOWING)}


def check_value_announced(app, listener, box, what):
    """Down on the box chooses the next value: the box's name is its value, and a reader hears of
    the new one; Up brings the first back."""
    on_box = lambda f: f == box or f.get_parent() == box  # noqa: E731
    for _ in range(20):
        if wait_focus(app, on_box, 0.3) is not None:
            break
        key(TAB)
    if not check(wait_focus(app, on_box, 2) is not None,
                 f"{what} does not take the focus; it is on " + describe(focused(app))):
        return
    before = box.get_name()
    events = listener.during(lambda: key(DOWN))
    after = box.get_name()
    check(after and after != before, f"Down on {what} leaves it reading {after!r}")
    named_now = [e.data for e in heard(events, "object:property-change:accessible-name", box)]
    check(after in named_now, f"Down on {what} ({before!r} to {after!r}) tells a reader: " + told(events))
    events = listener.during(lambda: key(UP))
    check(box.get_name() == before and heard(events, "object:property-change:accessible-name", box),
          f"Up on {what} reads {box.get_name()!r}, not {before!r}; it tells: " + told(events))


def wait_focus(app, test, seconds=10):
    return wait_for(lambda: (lambda f: f if f is not None and test(f) else None)(focused(app)), seconds)


def shifted(sym):
    Atspi.generate_keyboard_event(SHIFT_MASK, None, Atspi.KeySynthType.LOCKMODIFIERS)
    key(sym)
    Atspi.generate_keyboard_event(SHIFT_MASK, None, Atspi.KeySynthType.UNLOCKMODIFIERS)


def type_text(text):
    Atspi.generate_keyboard_event(0, text, Atspi.KeySynthType.STRING)
    time.sleep(0.2)


def book_files():
    folder = os.path.dirname(os.environ["QUILLORY_BOOK"])
    digests = {}
    for base, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(base, name)
            with open(path, "rb") as handle:
                digests[path] = hashlib.sha256(handle.read()).hexdigest()
    return digests


def open_editor(app, main, pages, title):
    expand = named(main, Role.CHECK_BOX, "Expand or Collapse All")
    if expand is not None and not has(expand, State.CHECKED):
        press(expand)
    row = wait_for(lambda: next((r for r in range(Atspi.Table.get_n_rows(pages))
                                 if Atspi.Table.get_accessible_at(pages, r, 0).get_name() == title), None))
    if not check(row is not None, f"the page {title} is not in the tree"):
        return None
    Atspi.Table.add_row_selection(pages, row)
    known = windows(app)
    press(named(main, Role.PUSH_BUTTON, "Edit"))
    editor = new_window(app, known, lambda w: w.get_name().endswith(title))
    if check(editor is not None, "no page editor after Edit"):
        check(wait_for(lambda: has(editor, State.ACTIVE)), "the page editor never becomes the active window")
    return editor


def save_changes(app, editor, tabs):
    """Ctrl+W on the changed page, Tab `tabs` times in "Save Changes", Return. The name of the
    button that had the focus, or None when the box did not show."""
    known = windows(app)
    chord(CONTROL, KEY_W)
    box = new_window(app, known, lambda w: w.get_name() == "Save Changes", 10)
    if not check(box is not None, "no Save Changes box after Ctrl+W on a changed page"):
        return None
    check(wait_for(lambda: has(box, State.ACTIVE), 10), "the Save Changes box is not the active window")
    for _ in range(tabs):
        key(TAB)
    button = wait_focus(app, lambda f: f.get_role() == Role.PUSH_BUTTON, 5)
    name = button.get_name() if button is not None else None
    key(RETURN)
    check(wait_for(lambda: box not in windows(app), 10), f"Save Changes stays open after Return on {name}")
    return name


def check_save_changes(app, main, pages):
    """Return in "Save Changes" does what the focused button says, and the files agree."""
    editor = open_editor(app, main, pages, "Printing Anchors")
    if editor is None:
        return
    text = wait_for(lambda: named(editor, Role.TEXT, "Page Text"))
    if not check(text is not None, "the editor has no Page Text"):
        return
    before = book_files()
    box = Atspi.Component.get_extents(text, Atspi.CoordType.SCREEN)
    Atspi.generate_mouse_event(box.x + 20, box.y + 10, "b1c")
    wait_for(lambda: has(text, State.FOCUSED), 5)
    type_text("x")

    name = save_changes(app, editor, 1)
    check(name == "Cancel", f"one Tab in Save Changes puts the focus on {name!r}, not Cancel")
    check(wait_for(lambda: editor in windows(app), 5), "Return on Cancel closed the page editor")
    check(book_files() == before, "Return on Cancel wrote the book's files")

    name = save_changes(app, editor, 2)
    check(name == "Don't Save", f"two Tabs in Save Changes put the focus on {name!r}, not Don't Save")
    check(wait_for(lambda: editor not in windows(app), 10), "Return on Don't Save left the page editor open")
    changed = sorted(os.path.basename(p) for p, d in book_files().items() if before.get(p) != d)
    check(not changed, "Return on Don't Save wrote " + ", ".join(changed))
    log("Save Changes answered")


def check_settings(app, main):
    """The settings window: its first control, the list of pages keeping the focus, the alert
    and the chooser giving the focus back, and the names of its combo boxes and colour well."""
    os.rmdir(os.environ["QUILLORY_SITE"])
    known = windows(app)
    press(named(main, Role.PUSH_BUTTON, "Settings"))
    alert = new_window(app, known, lambda w: first(
        w, lambda n: "destination folder setting is invalid" in (n.get_name() or "")) is not None)
    window = next((w for w in windows(app) if w.get_name() == '"Quillory Sample Book" Settings'), None)
    if not check(window is not None, "no settings window after Settings"):
        return
    if check(alert is not None, "no alert about the missing destination folder"):
        check(wait_for(lambda: has(alert, State.ACTIVE), 10), "the folder alert is not the active window")
        key(RETURN)
        check(wait_for(lambda: alert not in windows(app), 10), "the folder alert stays after Return")
    check(wait_for(lambda: has(window, State.ACTIVE), 10),
          "after the folder alert the settings window is not the active window; active: "
          + describe(active_window(app)))
    log("settings window past its alert")
    # It opens on the book's title, all of it selected, also after the alert; Shift+Tab reaches
    # the list of pages.
    title = wait_focus(app, lambda f: f.get_role() == Role.TEXT and f.get_name() == "Title")
    if check(title is not None, "the settings window does not open on the title; the focus is on "
             + describe(focused(app))):
        text = Atspi.Text.get_text(title, 0, -1)
        chosen = Atspi.Text.get_selection(title, 0) if Atspi.Text.get_n_selections(title) > 0 else None
        check(text and chosen is not None and (chosen.start_offset, chosen.end_offset) == (0, len(text)),
              f"the title {text!r} opens without all of it selected")
    for _ in range(8):
        if wait_focus(app, in_list("Settings pages"), 1) is not None:
            break
        shifted(TAB)
    pages = wait_focus(app, in_list("Settings pages"))
    check(pages is not None, "Shift+Tab from the title never reaches the list of pages; the focus is on "
          + describe(focused(app)))

    check_target_keeps_the_keys(app)
    for page in range(2):
        key(DOWN)
        check(wait_focus(app, in_list("Settings pages"), 5) is not None,
              f"Down number {page + 1} in the list of pages moves the focus to " + describe(focused(app)))
    # The Text page: each combo box is labelled by its label and named by its value.
    combos = wait_for(lambda: combos_by_label(window), 5) or {}
    for label in ("Base text font:", "Base text size:", "Caption style:", "Caption size", "Text encoding:",
                  "Display target:"):
        box = combos.get(label)
        check(box is not None and box.get_name() != label and box.get_name(),
              f"no combo box of the Text page is labelled {label!r} and named by its value; they read as "
              + repr({k: v.get_name() for k, v in combos.items()}))
    listener = Listener("object:property-change:accessible-name", "object:property-change:accessible-value",
                        "object:selection-changed")
    for label in ("Base text font:", "Base text size:"):
        if combos.get(label) is not None:
            check_value_announced(app, listener, combos[label], label)
    listener.close()
    for _ in range(20):
        if wait_focus(app, in_list("Settings pages"), 0.3) is not None:
            break
        shifted(TAB)
    well = named(window, Role.PUSH_BUTTON, "Caption color")
    check(well is not None, "the caption colour well does not read as a push button named Caption color")

    log("settings pages read")
    # Back to Folders, then the keys on Choose Destination folder.
    key(UP)
    key(UP)
    is_choose = lambda f: f.get_role() == Role.PUSH_BUTTON and f.get_name() == "Choose Destination folder"  # noqa: E731
    for _ in range(20):
        if wait_focus(app, is_choose, 0.3) is not None:
            break
        key(TAB)
    if check(wait_focus(app, is_choose, 2) is not None,
             "Tab never reaches Choose Destination folder; the focus is on " + describe(focused(app))):
        os.makedirs(os.environ["QUILLORY_SITE"], exist_ok=True)
        # Taken; then refused (the work folder holds the home folder), its alert answered.
        choose_folder_by_keys(app, window, os.environ["QUILLORY_SITE"], None)
        choose_folder_by_keys(app, window, os.environ["QUILLORY_WORK"], "it holds your home folder")
    key(ESCAPE)
    check(wait_for(lambda: window not in windows(app), 10), "Escape leaves the settings window open")
    books = first(main, lambda n: n.get_name() == "Books" and n.get_role() in (Role.LIST, Role.TABLE, Role.LIST_BOX))
    if check(books is not None, "the project window has no list named Books"):
        # Cancel leaves the project window as it was, also after the folder alert.
        time.sleep(0.5)
        chosen = [n.get_name() for n in children(books) if has(n, State.SELECTED)]
        check(len(chosen) == 1, f"after Cancel the project window has the books {chosen!r} chosen, not its one")
    log("settings window read")


def xdotool_keys(*chords):
    """Keys through the X server, as a writer's keyboard sends them."""
    for name in chords:
        subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True)
        time.sleep(0.15)


def choose_folder_by_keys(app, window, folder, refusal):
    """Space on Choose Destination folder opens its chooser; the folder is typed and Return
    chooses it; the alert that refuses it, when one is expected, is answered with Return. The keys
    are then back on Choose Destination folder, so that Space opens its chooser again."""
    is_choose = lambda f: f.get_role() == Role.PUSH_BUTTON and f.get_name() == "Choose Destination folder"  # noqa: E731
    known = windows(app)
    xdotool_keys("space")
    chooser = new_window(app, known, lambda w: w.get_role() in WINDOW_ROLES, 10)
    if not check(chooser is not None and chooser.get_name() == "Choose destination folder",
                 "Space on Choose Destination folder opens " + describe(chooser)):
        return
    wait_for(lambda: has(chooser, State.ACTIVE), 10)
    # The chooser's field takes the whole path of the folder.
    xdotool_keys("ctrl+a")
    subprocess.run(["xdotool", "type", "--delay", "20", folder], check=True)
    xdotool_keys("Return")
    check(wait_for(lambda: chooser not in windows(app), 10), "the folder chooser stays after Return")
    if refusal is not None:
        alert = new_window(app, known, lambda w: first(w, lambda n: refusal in (n.get_name() or "")) is not None, 10)
        if check(alert is not None, f"no alert saying {refusal!r} after choosing {folder}"):
            wait_for(lambda: has(alert, State.ACTIVE), 10)
            xdotool_keys("Return")
            check(wait_for(lambda: alert not in windows(app), 10), "the refusal stays after Return")
    check(wait_for(lambda: has(window, State.ACTIVE), 10),
          "after the folder chooser the settings window is not the active window; active: "
          + describe(active_window(app)))
    after = wait_focus(app, is_choose, 5)
    log("after the folder chooser the focus is on " + describe(focused(app)))
    check(after is not None, "after the folder chooser" + (" and its refusal" if refusal else "")
          + " the focus is on " + describe(focused(app)) + ", not on Choose Destination folder")


def check_target_keeps_the_keys(app):
    """Shift+Tab leads from the list of pages to the display target; the arrows choose a target
    and leave the keys there: the reader is told of no other control taking them. Tab leads
    back to the list."""
    def is_target(node):
        return node.get_role() == Role.COMBO_BOX and label_of(node) == "Display target:"
    for _ in range(30):
        shifted(TAB)
        if wait_focus(app, is_target, 0.2) is not None:
            break
    target = wait_focus(app, is_target, 3)
    if not check(target is not None, "Shift+Tab never reaches the display target; the focus is on "
                 + describe(focused(app))):
        return
    for arrow in (UP, DOWN):
        mark = HEARD.mark()
        key(arrow)
        moved = HEARD.wait(mark, lambda kind, source, detail: detail == 1 and in_list("Settings pages")(source)
                           and kind.startswith("object:state-changed:focused"), 1.5)
        check(moved is None, "choosing a display target with the arrows moves the keys to " + describe(
            moved[1] if moved else None))
        check(wait_focus(app, is_target, 3) is not None,
              "after an arrow in the display target the focus is on " + describe(focused(app)))
    for _ in range(30):
        if wait_focus(app, in_list("Settings pages"), 0.2) is not None:
            break
        key(TAB)
    check(wait_focus(app, in_list("Settings pages"), 3) is not None,
          "Tab from the display target never reaches the list of pages; the focus is on " + describe(focused(app)))


def bring_back(main, pages):
    """A palette takes no application keys: a click on the page tree brings the project window
    back to the front, as the writer would."""
    box = Atspi.Component.get_extents(pages, Atspi.CoordType.SCREEN)
    Atspi.generate_mouse_event(box.x + 30, box.y + 30, "b1c")
    return check(wait_for(lambda: has(main, State.ACTIVE), 10), "a click does not bring the project window back")


def check_library_palette(app, main, pages):
    """Ctrl+1 shows the palette with the focus; Tab and Space make a glossary entry."""
    if not bring_back(main, pages):
        return
    known = windows(app)
    chord(CONTROL, KEY_1)
    palette = new_window(app, known, lambda w: w.get_name() == "Library Palette", 10)
    if not check(palette is not None, "no Library Palette after Ctrl+1; the windows: "
                 + ", ".join(describe(w) for w in windows(app)) + "; active: " + describe(active_window(app))):
        return
    check(wait_for(lambda: has(palette, State.ACTIVE), 10), "the Library Palette shown by Ctrl+1 is not active")
    check(wait_focus(app, in_list("Library items")) is not None,
          "the Library Palette opens with the focus on " + describe(focused(app)))
    reached = []
    for _ in range(16):
        key(TAB)
        now = focused(app)
        reached.append(now.get_name() if now is not None else None)
        if reached[-1] == "Display Glossary listings":
            break
    if not check(reached[-1] == "Display Glossary listings",
                 "Tab never reaches the GL button; it reaches " + repr(reached)):
        return
    key(SPACE)
    check(wait_for(lambda: named(palette, Role.PUSH_BUTTON, "Insert"), 5) is not None,
          "Space on GL does not show the glossary (no Insert button)")
    for _ in range(16):
        if focused(app) is not None and focused(app).get_name() == "New item":
            break
        key(TAB)
    if not check(focused(app) is not None and focused(app).get_name() == "New item", "Tab never reaches New item"):
        return
    known = windows(app)
    key(SPACE)
    editor = new_window(app, known, lambda w: w.get_name() == "Glossary Item", 10)
    if not check(editor is not None, "no Glossary Item dialog after Space on New item"):
        return
    wait_for(lambda: has(editor, State.ACTIVE), 10)
    type_text("kbo")
    key(TAB)
    type_text("Keyboard only")
    shifted(TAB)
    key(RETURN)
    check(wait_for(lambda: editor not in windows(app), 10), "Return leaves the Glossary Item dialog open")
    stored = ""
    for base, _, names in os.walk(os.environ["XDG_DATA_HOME"]):
        if "ZOV Glossary.xml" in names:
            with open(os.path.join(base, "ZOV Glossary.xml"), encoding="utf-8", errors="replace") as handle:
                stored = handle.read()
    check("Keyboard only" in stored and "kbo" in stored, "the glossary file does not hold the new entry")
    # The list's menu from the keyboard.
    if check(wait_focus(app, in_list("Library items"), 5) is not None,
             "after the glossary dialog the focus is on " + describe(focused(app))):
        key(DOWN)
        shifted(F10)
        menu = wait_for(lambda: next((w for w in windows(app) if w.get_role() in (Role.POPUP_MENU, Role.MENU)), None), 5)
        if check(menu is not None, "Shift+F10 on the palette's list shows no menu"):
            items = [n.get_name() for n in children(menu) if n.get_role() == Role.MENU_ITEM]
            check("New item" in items and "Edit item" in items, f"the list's menu shows {items!r}")
            key(ESCAPE)
    log("library palette driven")


def check_style_editor(app, main, pages):
    """The palette's quick styles: Edit item opens the style editor on the style, whose name field
    reads as read-only, and whose Size is labelled and announces its value."""
    palette = next((w for w in windows(app) if w.get_name() == "Library Palette"), None)
    if not check(palette is not None, "no Library Palette for the style editor"):
        return
    styles = named(palette, Role.PUSH_BUTTON, "Display QuickStyle listings") or \
        first(palette, lambda n: n.get_name() == "Display QuickStyle listings")
    if not check(styles is not None, "the palette has no Display QuickStyle listings button"):
        return
    Atspi.Component.grab_focus(styles)
    wait_focus(app, lambda f: f == styles, 5)
    key(SPACE)
    pump(0.5)
    # A new style first: its name is typed in, so the field reads as editable.
    plus = named(palette, Role.PUSH_BUTTON, "New item")
    Atspi.Component.grab_focus(plus)
    wait_focus(app, lambda f: f == plus, 5)
    known = windows(app)
    key(SPACE)
    maker = new_window(app, known, lambda w: w.get_role() in WINDOW_ROLES, 10)
    if not check(maker is not None and maker.get_name() == "Style Editor", "New item opens " + describe(maker)):
        return
    field = wait_for(lambda: first(maker, lambda n: n.get_role() == Role.TEXT and label_of(n) == "Style name:"), 5)
    check(field is not None and has(field, State.EDITABLE) and not has(field, State.READ_ONLY),
          "the name of a new style does not read as editable: " + describe(field))
    type_text("Keyboard style")
    key(RETURN)
    check(wait_for(lambda: maker not in windows(app), 10), "Return leaves the new style's editor open")
    rows = wait_for(lambda: [c for c in children(first(palette, lambda n: n.get_name() == "Library items"
                                                       and n.get_role() not in ROW_ROLES))
                             if c.get_role() in ROW_ROLES], 5)
    # The first style is the default one, which is not edited.
    if not check(rows and len(rows) > 1, "the palette lists no quick style but the default"):
        return
    log("quick styles: " + ", ".join(r.get_name() for r in rows))
    box = Atspi.Component.get_extents(rows[1], Atspi.CoordType.SCREEN)
    Atspi.generate_mouse_event(box.x + 10, box.y + box.height // 2, "b1c")
    pump(0.3)
    # The editor is modal: Space on the button opens it, as a reader's press would wait on it.
    edit = named(palette, Role.PUSH_BUTTON, "Edit item")
    Atspi.Component.grab_focus(edit)
    if not check(wait_focus(app, lambda f: f == edit, 5) is not None, "Edit item does not take the focus"):
        return
    known = windows(app)
    key(SPACE)
    editor = new_window(app, known, lambda w: w.get_role() in WINDOW_ROLES, 10)
    if not check(editor is not None and editor.get_name() == "Style Editor",
                 "Edit item on a quick style opens " + describe(editor)):
        if editor is not None:
            log("it reads: " + " / ".join(n.get_name() for n in walk(editor) if n.get_role() == Role.LABEL))
            key(ESCAPE)
        return
    field = wait_for(lambda: first(editor, lambda n: n.get_role() == Role.TEXT and label_of(n) == "Style name:"), 5)
    if check(field is not None, "the style editor has no field labelled Style name:"):
        check(has(field, State.READ_ONLY),
              "the name of a style being edited reads as " + ", ".join(
                  s.value_nick for s in State.__enum_values__.values() if has(field, s)))
    size = combos_by_label(editor).get("Size")
    if check(size is not None, "the style editor's size box is not labelled Size; its boxes: "
             + repr(list(combos_by_label(editor)))):
        listener = Listener("object:property-change:accessible-name", "object:property-change:accessible-value")
        check_value_announced(app, listener, size, "the style editor's Size")
        listener.close()
    key(ESCAPE)
    check(wait_for(lambda: editor not in windows(app), 10), "Escape leaves the style editor open")
    log("style editor read")


def check_color_palette(app, main, pages):
    """Ctrl+2 shows the colour palette with the focus on its colours, which read by the arrows."""
    if not bring_back(main, pages):
        return
    known = windows(app)
    chord(CONTROL, KEY_2)
    palette = new_window(app, known, lambda w: w.get_name() == "Color Palette", 10)
    if not check(palette is not None, "no Color Palette after Ctrl+2"):
        return
    check(wait_for(lambda: has(palette, State.ACTIVE), 10), "the Color Palette shown by Ctrl+2 is not active")
    colors = wait_focus(app, lambda f: f.get_name() == "Colors")
    if not check(colors is not None and colors.get_role() == Role.COLOR_CHOOSER,
                 "the Color Palette opens with the focus on " + describe(focused(app))):
        return
    start = colors.get_description()
    key(RIGHT)
    moved = wait_for(lambda: colors.get_description() != start and colors.get_description(), 5)
    check(moved and "2 of 16" in moved, f"Right in the colours reads {moved!r} after {start!r}")
    log("colour palette read")


def main():
    global HEARD
    HEARD = Heard("object:state-changed:focused")
    app = wait_for(application, 60)
    if app is None:
        print("FAIL: the application never appeared on the accessibility bus")
        return 1
    main_window = wait_for(lambda: next((w for w in windows(app) if w.get_name().startswith("Quillory - ")), None), 60)
    if main_window is None:
        print("FAIL: no project window; the application's windows: " + ", ".join(describe(w) for w in windows(app)))
        return 1
    pages = wait_for(lambda: first(main_window, lambda n: n.get_role() in (Role.TREE, Role.TABLE, Role.TREE_TABLE)
                                   and n.get_name() == "Pages" and Atspi.Table.get_n_rows(n) > 2), 60)
    if pages is None:
        print("FAIL: the page tree never showed its rows")
        return 1
    log("the page tree shows")
    check_save_changes(app, main_window, pages)
    check_library_palette(app, main_window, pages)
    check_style_editor(app, main_window, pages)
    check_color_palette(app, main_window, pages)
    # Last: it changes the book's destination before its Cancel.
    check_settings(app, main_window)
    if not failures:
        print("Save Changes, the settings window and the palettes answer the keyboard as they should.")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
