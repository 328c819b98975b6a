#!/usr/bin/env bash
# First goes through a writer's day by the keyboard alone, as a screen-reader user does
# (tests/accessibility/keyboard_journey.py: real key events under a window manager, each focused
# control read over AT-SPI, the files written checked). Then reads the HTML preview and the help
# window over AT-SPI, as a screen reader does: starts the
# application on a copy of the sample book under an X server and a session bus of its own, with
# the accessibility bus, opens the preview of the book's first page and the help, and lists what
# each web view shows a reader. Fails when a view shows no headings, paragraphs or links. (Qt 6.4's
# bridge gives a page's headings and paragraphs as sections and labels; its links keep their role.)
# The X display is $QUILLORY_A11Y_DISPLAY (default :103); the application is built first.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUILLORY_BUILD_DIR:-$here/build}"
display="${QUILLORY_A11Y_DISPLAY:-:103}"
bash "$here/scripts/install-deps.sh"
QUILLORY_BUILD_TARGETS="quillory resources help_books" bash "$here/scripts/build.sh"
bash "$here/tests/accessibility/reader-session.sh" "$build/bin/quillory" "$here/examples/sample-book" \
    keyboard_journey.py openbox xdotool

work="$(mktemp -d)"
xvfb=""
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
cp -r "$here/examples/sample-book" "$work/book"
book="$(find "$work/book" -maxdepth 1 -name '*.zo5i' | head -n 1)"

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do
    [ -S "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.1
done
export DISPLAY="$display"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
mkdir -p "$HOME"
# Qt builds its accessibility tree only while an assistive technology listens; this reader is one.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# The web engine refuses to run as root inside its sandbox (the application never turns it off).
if [ "$(id -u)" -eq 0 ]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi
export QUILLORY_APP="$build/bin/quillory" QUILLORY_BOOK="$book"

dbus-run-session -- bash -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    launcher=$!
    "$QUILLORY_APP" "$QUILLORY_BOOK" >"'"$work"'/app.log" 2>&1 &
    app=$!
    status=0
    /usr/bin/python3 - <<'"'"'READER'"'"' || status=$?
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi

Role = Atspi.Role


def children(node):
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield child


def walk(node, depth=0):
    yield node
    if depth < 60:
        for child in children(node):
            yield from walk(child, depth + 1)


def wait_for(find, seconds=60):
    end = time.time() + seconds
    while time.time() < end:
        # A window that closes while it is read (the splash window) is looked for again.
        try:
            found = find()
        except gi.repository.GLib.Error:
            found = None
        if found is not None:
            return found
        time.sleep(0.5)
    return None


def application():
    desktop = Atspi.get_desktop(0)
    for app in children(desktop):
        if app.get_name() == "Quillory":
            return app
    return None


def first(root, test):
    for node in walk(root):
        try:
            if test(node):
                return node
        except gi.repository.GLib.Error:
            continue
    return None


def frame(app, prefix):
    return first(app, lambda n: n.get_role() == Role.FRAME and n.get_name().startswith(prefix))


def menu_item(app, name):
    return first(app, lambda n: n.get_role() == Role.MENU_ITEM and n.get_name().replace("&", "") == name)


def report(window, label):
    document = wait_for(lambda: first(window, lambda n: n.get_role() == Role.DOCUMENT_WEB and n.get_child_count() > 0), 30)
    if document is None:
        print(f"{label}: the web view shows a document with nothing in it")
        return False
    counts = {}
    for node in walk(document):
        role = node.get_role()
        if role in (Role.HEADING, Role.PARAGRAPH, Role.LINK):
            name = node.get_name()
            if not name and node.get_text_iface() is not None:
                name = Atspi.Text.get_text(node, 0, 60)
            counts.setdefault(role.value_nick, []).append(name)
    roles = {}
    for node in walk(document):
        roles[node.get_role_name()] = roles.get(node.get_role_name(), 0) + 1
    print(f"{label}: " + ", ".join(f"{len(v)} {k}" for k, v in sorted(counts.items())))
    print("  roles under the document: " + ", ".join(f"{n} {r}" for r, n in sorted(roles.items())))
    for kind, names in sorted(counts.items()):
        print(f"  {kind}: " + " | ".join(str(n)[:50] for n in names[:5]))
    return bool(counts)


app = wait_for(application, 60)
if app is None:
    print("The application never appeared on the accessibility bus.")
    sys.exit(2)
def page_list(window):
    return first(window, lambda n: n.get_role() in (Role.TREE, Role.TREE_TABLE, Role.TABLE) and n.get_child_count() > 0)


# The splash window is titled "Quillory" too: the project window is the one with the page list.
main = wait_for(lambda: first(app, lambda n: n.get_role() == Role.FRAME and n.get_name().startswith("Quillory") and page_list(n) is not None), 60)
pages = None if main is None else page_list(main)
if pages is None:
    print("The page list never appeared.")
    sys.exit(2)
Atspi.Table.add_row_selection(pages, 0)
time.sleep(1)
ok = True
preview_item = menu_item(app, "HTML Preview")
if preview_item is None:
    print("No HTML Preview item in the menus.")
    ok = False
else:
    Atspi.Action.do_action(preview_item, 0)
    preview = wait_for(lambda: frame(app, "HTML Preview"), 60)
    ok = preview is not None and report(preview, "HTML preview") and ok
help_item = menu_item(app, "Quillory Help")
if help_item is not None:
    Atspi.Action.do_action(help_item, 0)
    help_window = wait_for(lambda: first(app, lambda n: n.get_role() == Role.FRAME and n.get_name() not in ("", main.get_name()) and not n.get_name().startswith("HTML Preview") and first(n, lambda m: m.get_role() == Role.DOCUMENT_WEB) is not None), 60)
    ok = help_window is not None and report(help_window, "Help") and ok
sys.exit(0 if ok else 1)
READER
    kill "$app" "$launcher" 2>/dev/null || true
    # The application writes its library as it quits; the folder goes only once it has ended.
    wait "$app" 2>/dev/null || true
    exit "$status"
'
