"""The anchors palette by the keyboard alone under a window manager, as a listening screen reader
hears it. Ctrl+5 in the project window opens the palette with the book's anchors and the keys, as
the other palettes take them; there each of Escape, Ctrl+W and Ctrl+5 (its Window menu command)
closes it, and
the reader is told that the project window is active again. Exits 1 with one line per failed
check."""

import subprocess
import sys

from atspi_reader import (  # noqa: E402
    Heard, Role, State, application, check, children, describe, failures, first, has, log, pump, wait_for,
    windows)

PROJECT_PREFIX = "Quillory - "
ANCHORS = "Help Book Anchors"


def keys(*chords):
    """Presses each chord in turn through the X server, as xdotool names keys."""
    for chord in chords:
        subprocess.run(["xdotool", "key", "--clearmodifiers", chord], check=True)
        pump(0.2)


def name_of(node):
    try:
        return node.get_name() or ""
    except Exception:  # noqa: BLE001 - a node that is gone reads as nameless
        return ""


def window_of(app, title):
    return next((w for w in windows(app) if name_of(w) == title), None)


def project_of(app):
    return next((w for w in windows(app) if name_of(w).startswith(PROJECT_PREFIX)), None)


def told_active(heard, mark):
    return heard.last_active(mark)


def open_palette(app, heard, project):
    """Ctrl+5 from the project window; the palette lists the anchors and takes the keys."""
    check(wait_for(lambda: has(project, State.ACTIVE), 10), "the project window does not have the keys")
    keys("ctrl+5")
    palette = wait_for(lambda: window_of(app, ANCHORS), 10)
    if not check(palette is not None, "Ctrl+5 in the project window opens no anchors palette"):
        return None
    anchors = wait_for(lambda: first(palette, lambda n: n.get_role() in (Role.TABLE, Role.LIST)
                                     and name_of(n) == "Anchors" and n.get_child_count() > 0), 10)
    check(anchors is not None, "the anchors palette lists no anchors of the sample book")
    if not check(wait_for(lambda: has(palette, State.ACTIVE), 5), "the anchors palette opened by Ctrl+5 has not the keys"):
        # The way a writer gives it the keys when it does not take them.
        keys("alt+Tab")
        check(wait_for(lambda: has(palette, State.ACTIVE), 5), "Alt+Tab does not give the anchors palette the keys")
    return palette


def check_closes(app, heard, project, chord):
    palette = open_palette(app, heard, project)
    if palette is None:
        return
    mark = heard.mark()
    keys(chord)
    closed = wait_for(lambda: window_of(app, ANCHORS) is None, 5)
    if not check(closed, f"{chord} in the anchors palette leaves it open"):
        # The window manager's close, so that the next check starts as this one did.
        keys("alt+F4")
        wait_for(lambda: window_of(app, ANCHORS) is None, 5)
        return
    told = told_active(heard, mark)
    check(told is not None and name_of(told).startswith(PROJECT_PREFIX),
          f"after {chord} closed the anchors palette the reader was told that " + describe(told) + " is active")


def main():
    heard = Heard("window:activate", "window:deactivate", "object:state-changed:active",
                  "object:state-changed:focused")
    app = wait_for(application, 60)
    if app is None:
        print("FAIL: the application never appeared on the accessibility bus")
        return 1
    project = wait_for(lambda: project_of(app), 60)
    if project is None:
        print("FAIL: no project window")
        return 1
    wait_for(lambda: first(project, lambda n: name_of(n) == "Pages"), 30)
    for chord in ("Escape", "ctrl+w", "ctrl+5"):
        check_closes(app, heard, project, chord)
        log(f"{chord} tried")
    if not failures:
        print("Escape, Ctrl+W and Ctrl+5 close the anchors palette and give the keys back.")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
