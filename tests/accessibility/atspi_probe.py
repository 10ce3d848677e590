"""Reads Chronetta's windows through AT-SPI, the way a screen reader does.

Runs on the system Python (/usr/bin/python3), where Debian's pyatspi lives.
Waits are bounded: every wait_for() gives up after its timeout.
"""

import subprocess
import time

import pyatspi

ENABLED = pyatspi.STATE_SENSITIVE
FOCUSED = pyatspi.STATE_FOCUSED
SHOWING = pyatspi.STATE_SHOWING


class Failures:
    """Collects failed checks so that one run reports all of them."""

    def __init__(self):
        self.messages = []

    def check(self, condition, message):
        if not condition:
            self.messages.append(message)
            print("FAIL:", message, flush=True)
        return condition

    def equal(self, actual, expected, what):
        return self.check(actual == expected, f"{what}: {actual!r}, expected {expected!r}")

    def exit_code(self):
        if self.messages:
            print(f"{len(self.messages)} check(s) failed", flush=True)
            return 1
        print("all checks passed", flush=True)
        return 0


def wait_for(what, probe, timeout=10.0):
    """Calls probe() until it gives a true value, which is returned."""
    end = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > end:
            raise TimeoutError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(0.05)


def application(name="chronetta", timeout=20.0):
    def find():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == name:
                return app
        return None

    return wait_for(f"the application {name!r} on the AT-SPI bus", find, timeout)


def descendants(accessible):
    for child in accessible:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def has(accessible, state):
    return accessible.getState().contains(state)


def shown(app, role):
    """The application's top-level windows of `role` that are on screen."""
    app.clearCache()
    return [w for w in app if w is not None and w.getRole() == role and has(w, SHOWING)]


def shown_frame(app, title, timeout=10.0):
    def find():
        frames = [f for f in shown(app, pyatspi.ROLE_FRAME) if f.name == title]
        return frames[0] if frames else None

    return wait_for(f"the window {title!r}", find, timeout)


def controls(window, role):
    return [a for a in descendants(window) if a.getRole() == role]


def buttons(window):
    return controls(window, pyatspi.ROLE_PUSH_BUTTON)


def bars(window):
    return controls(window, pyatspi.ROLE_PROGRESS_BAR)


def labels(window):
    return controls(window, pyatspi.ROLE_LABEL)


def links(window):
    return controls(window, pyatspi.ROLE_LINK)


def link_address(link):
    """The address a link leads to, read as a screen reader reads it."""
    return link.queryHyperlink().getURI(0)


def action_names(accessible):
    action = accessible.queryAction()
    return [action.getName(i) for i in range(action.nActions)]


def enabled_captions(window):
    return [b.name for b in buttons(window) if has(b, ENABLED)]


def value(bar):
    v = bar.queryValue()
    return v.currentValue, v.minimumValue, v.maximumValue


def focused_button(window):
    focused = [b for b in buttons(window) if has(b, FOCUSED)]
    return focused[0] if len(focused) == 1 else None


def label_starting(window, prefix):
    found = [l.name for l in labels(window) if l.name.startswith(prefix)]
    return found[0] if found else None


def press(button):
    """Presses a button through its AT-SPI action, as a screen reader does."""
    button.queryAction().doAction(action_names(button).index("click"))


def key(*names):
    """Key presses on the X display, nothing else (no pointer)."""
    subprocess.run(["xdotool", "key", "--delay", "60", *names], check=True)
