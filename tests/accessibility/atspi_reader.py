"""What the screen reader checks share: the application's tree over the AT-SPI bus, waiting for
what shows, real key events, and the list of failed checks, each printed as it fails."""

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


def press(node):
    return Atspi.Action.do_action(node, 0)


def new_window(app, known, test, seconds=20):
    return wait_for(lambda: next((w for w in windows(app) if w not in known and test(w)), None), seconds)
