"""What the screen reader checks share: the application's tree over the AT-SPI bus, waiting for
what shows, real key events, a listener that records the events each step sends, as a screen
reader hears them, and the list of failed checks, each printed as it fails."""

import collections
import subprocess
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

Role = Atspi.Role
State = Atspi.StateType
SHIFT_MASK = 1

failures = []
STARTED = time.time()


def log(message):
    print(f"{time.time() - STARTED:6.1f}s {message}", flush=True)


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message, flush=True)
    return condition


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
    try:
        role = node.get_role()
    except GLib.Error:
        return
    # The rows of a table are not walked: nothing sought here is inside one.
    if depth < 40 and role not in (Role.TABLE, Role.TREE_TABLE, Role.TREE):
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


def wait_for(find, seconds=20):
    end = time.time() + seconds
    while True:
        try:
            found = find()
        except GLib.Error:
            found = None
        if found or time.time() > end:
            return found
        time.sleep(0.1)


def application():
    return next((a for a in children(Atspi.get_desktop(0)) if a.get_name() == "Quillory"), None)


def windows(app):
    return list(children(app))


PROJECT_PREFIX = "Quillory - "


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


def open_project():
    """The application and its project window once the page list shows; (None, None) after saying
    which of the two never came."""
    app = wait_for(application, 60)
    if app is None:
        print("FAIL: the application never appeared on the accessibility bus")
        return None, None
    project = wait_for(lambda: project_of(app), 60)
    if project is None:
        print("FAIL: no project window")
        return None, None
    wait_for(lambda: first(project, lambda n: name_of(n) == "Pages"), 30)
    return app, project


def has(node, state):
    try:
        return node.get_state_set().contains(state)
    except GLib.Error:
        return False


def named(root, role, name):
    return first(root, lambda n: n.get_role() == role and n.get_name() == name)


def describe(node):
    if node is None:
        return "nothing"
    try:
        return f"{node.get_role_name()} '{node.get_name()}'"
    except GLib.Error:
        return "a control that is gone"


def key(sym):
    Atspi.generate_keyboard_event(sym, None, Atspi.KeySynthType.SYM)
    time.sleep(0.15)


def chord(*codes):
    for code in codes:
        Atspi.generate_keyboard_event(code, None, Atspi.KeySynthType.PRESS)
    for code in reversed(codes):
        Atspi.generate_keyboard_event(code, None, Atspi.KeySynthType.RELEASE)
    time.sleep(0.15)


def label_of(node):
    """The text of the labels a reader reads a control by (its labelled-by relation), or ""."""
    try:
        relations = node.get_relation_set() or []
    except GLib.Error:
        return ""
    for relation in relations:
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
            return " ".join(relation.get_target(i).get_name() or "" for i in range(relation.get_n_targets()))
    return ""


def press(node):
    return Atspi.Action.do_action(node, 0)


def new_window(app, known, test, seconds=20):
    return wait_for(lambda: next((w for w in windows(app) if w not in known and test(w)), None), seconds)


def pump(seconds=0.0):
    """Lets the bus deliver its events to the listeners for a while."""
    context = GLib.MainContext.default()
    end = time.time() + seconds
    while True:
        while context.pending():
            context.iteration(False)
        if time.time() >= end:
            return
        time.sleep(0.02)


# One event as a reader heard it: its type ("object:state-changed:expanded"), its source, its two
# numbers, its data, and the source's name when it came.
HeardEvent = collections.namedtuple("HeardEvent", "type source detail1 detail2 data name")


def _plain(data):
    if isinstance(data, Atspi.Accessible):
        return data
    try:
        return data if data is None or isinstance(data, (int, str)) else str(data)
    except Exception:  # noqa: BLE001 - data of a kind Python does not show is of no use here
        return None


class Listener:
    """A screen reader's long-lived listener on the given event types. `during` runs a step (a
    key, a click) and answers the events that came in the time given."""

    def __init__(self, *types):
        self.types = types
        self.heard = []
        self._listener = Atspi.EventListener.new(self._hear)
        for kind in types:
            self._listener.register(kind)
        # The application learns of new listeners over the bus before it sends to them.
        pump(0.5)

    def _hear(self, event):
        try:
            name = event.source.get_name()
        except GLib.Error:
            name = None
        self.heard.append(HeardEvent(event.type, event.source, event.detail1, event.detail2, _plain(event.any_data), name))

    def during(self, step, ms=600):
        pump()
        self.heard.clear()
        step()
        pump(ms / 1000)
        return list(self.heard)

    def close(self):
        for kind in self.types:
            self._listener.deregister(kind)


def heard(events, kind, source=None):
    """The events of a type (or a type's prefix, "object:state-changed"), from a source if named."""
    return [e for e in events if e.type.startswith(kind) and (source is None or e.source == source)]


def told(events):
    """The events in a line each, for a failure message."""
    return "; ".join(f"{e.type}({e.detail1}) from {e.name!r}" for e in events) or "no event"


class Heard:
    """The events a screen reader is told, as a long-lived listener receives them: each as its
    type, its source and its first detail (1 for a state set, 0 for a state cleared), in order."""

    def __init__(self, *types):
        self.events = []
        self.listener = Atspi.EventListener.new(self._heard)
        for kind in types:
            self.listener.register(kind)

    def _heard(self, event):
        self.events.append((event.type, event.source, event.detail1))

    def mark(self):
        """The place from which `since` and `wait` look."""
        pump()
        return len(self.events)

    def since(self, mark, test=lambda kind, source, detail: True):
        pump()
        found = []
        for kind, source, detail in self.events[mark:]:
            try:
                if test(kind, source, detail):
                    found.append((kind, source, detail))
            except GLib.Error:
                continue
        return found

    def wait(self, mark, test, seconds=10):
        """The first event after the mark that passes the test, waiting for it; None when none came."""
        end = time.time() + seconds
        while True:
            found = self.since(mark, test)
            if found or time.time() > end:
                return found[0] if found else None
            time.sleep(0.05)

    def last_active(self, mark, settle=1.5, seconds=20):
        """The window that was last told to be active after the mark, once one was and the events
        have then stopped for `settle` seconds; None when none was told within `seconds`."""
        self.wait(mark, lambda kind, source, detail: kind.startswith("object:state-changed:active") and detail == 1,
                  seconds)
        quiet = time.time()
        count = len(self.events)
        while time.time() - quiet < settle:
            pump(0.1)
            if len(self.events) != count:
                count = len(self.events)
                quiet = time.time()
        active = [source for kind, source, detail in self.events[mark:]
                  if kind.startswith("object:state-changed:active") and detail == 1]
        return active[-1] if active else None
