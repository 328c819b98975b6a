"""The anchors palette by the keyboard alone under a window manager, as a listening screen reader
hears it. Ctrl+5 in the project window opens the palette with the book's anchors and the keys, as
the other palettes take them; there each of Escape, Ctrl+W and Ctrl+5 (its Window menu command)
closes it, and
the reader is told that the project window is active again. Exits 1 with one line per failed
check."""

import sys

from atspi_reader import (  # noqa: E402
    open_project, PROJECT_PREFIX, check, describe, failures, first, has, Heard, keys, log, name_of, Role,
    State, wait_for, window_of, windows)

# Each window: its title, the key of its Window menu command and the name of its list.
FLOATING = [("Help Book Anchors", "ctrl+5", "Anchors"), ("Links", "ctrl+4", "Links")]


def told_active(heard, mark):
    return heard.last_active(mark)


def open_window(app, title, command, list_name, project):
    """The window's command from the project window; the window lists the book's rows and takes
    the keys."""
    check(wait_for(lambda: has(project, State.ACTIVE), 10), "the project window does not have the keys")
    keys(command)
    window = wait_for(lambda: window_of(app, title), 10)
    if not check(window is not None, f"{command} in the project window opens no {title} window"):
        return None
    rows = wait_for(lambda: first(window, lambda n: n.get_role() in (Role.TABLE, Role.LIST)
                                  and name_of(n) == list_name and n.get_child_count() > 0), 10)
    check(rows is not None, f"the {title} window lists nothing of the sample book")
    if not check(wait_for(lambda: has(window, State.ACTIVE), 5), f"the {title} window opened by {command} has not the keys"):
        # The way a writer gives it the keys when it does not take them.
        keys("alt+Tab")
        check(wait_for(lambda: has(window, State.ACTIVE), 5), f"Alt+Tab does not give the {title} window the keys")
    return window


def check_closes(app, heard, project, title, command, list_name, chord):
    window = open_window(app, title, command, list_name, project)
    if window is None:
        return
    mark = heard.mark()
    keys(chord)
    closed = wait_for(lambda: window_of(app, title) is None, 5)
    if not check(closed, f"{chord} in the {title} window leaves it open"):
        # The window manager's close, so that the next check starts as this one did.
        keys("alt+F4")
        wait_for(lambda: window_of(app, title) is None, 5)
        return
    told = told_active(heard, mark)
    check(told is not None and name_of(told).startswith(PROJECT_PREFIX),
          f"after {chord} closed the {title} window the reader was told that " + describe(told) + " is active")


def main():
    heard = Heard("window:activate", "window:deactivate", "object:state-changed:active",
                  "object:state-changed:focused")
    app, project = open_project()
    if project is None:
        return 1
    for title, command, list_name in FLOATING:
        for chord in ("Escape", "ctrl+w", command):
            check_closes(app, heard, project, title, command, list_name, chord)
            log(f"{chord} tried in {title}")
    if not failures:
        print("Escape, Ctrl+W and their own commands close the floating windows and give the keys back.")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
