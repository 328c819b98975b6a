"""What a screen reader's own action on a button does: the same as a click. The library palette's
kind buttons, pressed by their AT-SPI action, leave only the pressed one down, list its kind and
store it as the last kind shown; its check box "Hide default CSS styles" hides the default CSS
definitions; in a page editor the style strip's Bold makes the selected text bold and the
Actions button opens its menu; the anchors palette's arrow opens its menu. Exits 1 with one line per failed check."""

import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

from atspi_reader import (  # noqa: E402
    open_project, check, children, describe, failures, first, has, keys, log, name_of, pump, Role, State,
    wait_for, walk, window_of, windows)

LIBRARY = "Library Palette"
KINDS = ["Display QuickStyle listings", "Display Glossary listings", "Display Placeholder listings",
         "Display CSS snippets", "Display HTML snippets"]
MENU_ROLES = (Role.POPUP_MENU, Role.MENU, Role.WINDOW)


def control(window, name):
    return first(window, lambda n: name_of(n) == name and n.get_role() != Role.LABEL)


def act(node, *wanted):
    """Runs the node's action of one of the names a reader offers for a press; False when none."""
    names = [Atspi.Action.get_action_name(node, i).lower() for i in range(Atspi.Action.get_n_actions(node))]
    for i, name in enumerate(names):
        if name in wanted:
            Atspi.Action.do_action(node, i)
            pump(0.5)
            return True
    return check(False, f"{describe(node)} offers no action of {wanted}; it offers {names}")


def list_rows(palette):
    items = first(palette, lambda n: name_of(n) == "Library items" and n.get_role() in (Role.LIST, Role.LIST_BOX,
                                                                                          Role.TABLE))
    return [name_of(r) for r in children(items)] if items is not None else None


def shows(node):
    return node is not None and has(node, State.SHOWING)


def down_buttons(palette):
    return [name for name in KINDS if (lambda b: b is not None and has(b, State.CHECKED))(control(palette, name))]


def check_kind_buttons(app, palette):
    """Each kind button's action, in turn: it alone is down and its kind shows. The kind pressed
    last is the one the palette shows when it opens again."""
    for index in (1, 3, 4, 0, 2):
        button = control(palette, KINDS[index])
        if not check(button is not None, f"the library palette has no button {KINDS[index]!r}"):
            continue
        if not act(button, "toggle", "press", "click"):
            continue
        down = down_buttons(palette)
        check(down == [KINDS[index]], f"after the action of {KINDS[index]!r} the buttons down are {down}")
        apply = first(palette, lambda n: n.get_role() == Role.PUSH_BUTTON and name_of(n) in ("Apply", "Insert"))
        wanted = "Insert" if index == 1 else "Apply"
        check(apply is not None and name_of(apply) == wanted,
              f"after the action of {KINDS[index]!r} the palette's button reads {describe(apply)}, not {wanted}")
        hide = control(palette, "Hide default CSS styles")
        check(shows(hide) == (index in (3, 4)),
              f"after the action of {KINDS[index]!r} the check box Hide default CSS styles is "
              + ("shown" if shows(hide) else "hidden"))
    keys("ctrl+1")
    wait_for(lambda: window_of(app, LIBRARY) is None, 5)
    keys("ctrl+1")
    palette = wait_for(lambda: window_of(app, LIBRARY), 10)
    if check(palette is not None, "Ctrl+1 does not open the library palette again"):
        down = wait_for(lambda: down_buttons(palette), 5)
        check(down == [KINDS[2]], f"opened again after the action of {KINDS[2]!r} the palette has {down} down")
    return palette


def check_hide_defaults(app, palette):
    """The check box's action hides the default CSS definitions, as a click does, and shows
    them again."""
    act(control(palette, KINDS[3]), "toggle", "press", "click")
    hide = control(palette, "Hide default CSS styles")
    if not check(shows(hide), "the CSS kind shows no Hide default CSS styles"):
        return
    if has(hide, State.CHECKED):
        act(hide, "toggle", "press", "click")
    every = list_rows(palette) or []
    act(hide, "toggle", "press", "click")
    fewer = wait_for(lambda: (lambda rows: rows if rows is not None and len(rows) < len(every) else None)(
        list_rows(palette)), 5)
    check(has(hide, State.CHECKED) and fewer is not None,
          f"the action of Hide default CSS styles leaves {len(list_rows(palette) or [])} of {len(every)} CSS rows")
    act(hide, "toggle", "press", "click")
    check(wait_for(lambda: list_rows(palette) == every, 5) and not has(hide, State.CHECKED),
          "the second action of Hide default CSS styles does not show the default CSS definitions again")


def open_editor(app, project):
    keys("Home", "Down", "Right", "Down")
    known = windows(app)
    keys("Return")
    return wait_for(lambda: next((w for w in windows(app) if w not in known and ":" in name_of(w)
                                  and name_of(w) != LIBRARY), None), 20)


def bold_run(text):
    attributes = Atspi.Text.get_attribute_run(text, 1, False)
    found = attributes[0] if isinstance(attributes, tuple) else getattr(attributes, "attributes", {})
    weight = (found or {}).get("font-weight") or (found or {}).get("weight") or ""
    return weight == "bold" or (weight.isdigit() and int(weight) >= 600)


def check_editor_buttons(app, project):
    editor = open_editor(app, project)
    if not check(editor is not None, "Return on a page opens no editor"):
        return
    text = wait_for(lambda: first(editor, lambda n: n.get_role() == Role.TEXT and name_of(n) == "Page Text"), 10)
    if not check(text is not None, "the editor has no Page Text"):
        return
    wait_for(lambda: has(editor, State.ACTIVE), 10)
    Atspi.Text.set_selection(text, 0, 0, 5)
    pump(0.5)
    was_bold = bold_run(text)
    bold = first(editor, lambda n: name_of(n) == "Bold" and n.get_role() != Role.MENU_ITEM)
    if check(bold is not None, "the page editor has no Bold button") and act(bold, "toggle", "press", "click"):
        check(wait_for(lambda: bold_run(text) != was_bold, 5),
              "the action of Bold leaves the selected text " + ("bold" if was_bold else "plain"))
    actions = first(editor, lambda n: name_of(n) == "Actions" and n.get_role() != Role.MENU_ITEM)
    if check(actions is not None, "the page editor has no Actions button"):
        known = windows(app)
        act(actions, "press", "click")
        menu = wait_for(lambda: next((w for w in windows(app) if w not in known and w.get_role() in MENU_ROLES), None)
                        or first(editor, lambda n: n.get_role() == Role.POPUP_MENU and has(n, State.SHOWING)), 5)
        check(menu is not None, "the action of Actions opens no menu")
        keys("Escape")


def check_anchors_arrow(app):
    """The anchors palette's arrow, pressed by a reader, opens its menu; the reader hears back
    before the menu's own loop runs."""
    keys("ctrl+5")
    palette = wait_for(lambda: window_of(app, "Help Book Anchors"), 10)
    if not check(palette is not None, "Ctrl+5 opens no anchors palette"):
        return
    check(wait_for(lambda: has(palette, State.ACTIVE), 5), "the anchors palette opened by Ctrl+5 has not the keys")
    arrow = control(palette, "More")
    if not check(arrow is not None, "the anchors palette has no button More"):
        return
    known = windows(app)
    act(arrow, "press", "click")
    menu = wait_for(lambda: next((w for w in windows(app) if w not in known and w.get_role() in MENU_ROLES), None), 5)
    items = [name_of(n) for n in walk(menu) if n.get_role() == Role.MENU_ITEM] if menu is not None else []
    check("Load anchors from other Help Book" in items, f"the press of More opens no menu with its item; it shows {items}")
    keys("Escape")
    check(wait_for(lambda: menu is None or menu not in windows(app), 5), "Escape leaves the menu of More open")
    check(wait_for(lambda: has(palette, State.ACTIVE), 5), "after the menu of More the anchors palette has not the keys")
    keys("Escape")
    check(wait_for(lambda: window_of(app, "Help Book Anchors") is None, 5), "Escape leaves the anchors palette open")


def main():
    app, project = open_project()
    if project is None:
        return 1
    wait_for(lambda: has(project, State.ACTIVE), 10)
    keys("ctrl+1")
    palette = wait_for(lambda: window_of(app, LIBRARY), 10)
    if not check(palette is not None, "Ctrl+1 opens no library palette"):
        return 1
    palette = check_kind_buttons(app, palette)
    log("kind buttons pressed")
    if palette is not None:
        check_hide_defaults(app, palette)
    log("hide defaults pressed")
    keys("ctrl+1")
    wait_for(lambda: window_of(app, LIBRARY) is None, 5)
    wait_for(lambda: has(project, State.ACTIVE), 10)
    check_editor_buttons(app, project)
    log("editor buttons pressed")
    check_anchors_arrow(app)
    log("anchors arrow pressed")
    if not failures:
        print("A reader's action on each button does what a click does.")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
