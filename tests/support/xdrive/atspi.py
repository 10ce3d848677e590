"""The program as assistive technology meets it: a private D-Bus session on
the test's display, the program with GTK+ 2's accessibility modules, and its
windows read and pressed through AT-SPI, the way a screen reader does.

The system's Python has pyatspi (python3-pyatspi). Every wait is bounded."""

import os
import signal
import subprocess

import pyatspi

from .checks import skip, wait_for
from .display import _end_with_parent
from .program import MARKER

ENABLED = pyatspi.STATE_SENSITIVE
FOCUSED = pyatspi.STATE_FOCUSED
SHOWING = pyatspi.STATE_SHOWING

# What the program needs to be read: gail and the bridge to AT-SPI.
PROGRAM_ENV = {"GTK_MODULES": "gail:atk-bridge"}
PROGRAM_UNSET = ("NO_AT_BRIDGE",)


class Session:
    """A D-Bus session bus of the test's own for `display`, where the program
    and this process find the accessibility bus. Sets the test's own
    DBUS_SESSION_BUS_ADDRESS and DISPLAY, so that programs started after it
    inherit them."""

    def __init__(self, display):
        if os.geteuid() != 0 and not os.path.exists(MARKER):
            # with-marker.sh would start the program in a user namespace,
            # where the bus takes its user for another and shuts it out.
            skip(f"without {MARKER} an ordinary user's program runs in a user namespace, "
                 "which D-Bus does not let in; run as root")
        self.daemon = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"],
            stdout=subprocess.PIPE, stdin=subprocess.DEVNULL, env=display.environment(),
            start_new_session=True, preexec_fn=_end_with_parent)
        address = self.daemon.stdout.readline().decode().strip()
        if not address:
            raise RuntimeError("dbus-daemon gave no address")
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
        os.environ["DISPLAY"] = display.name

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        # The bus and what it started: the accessibility bus and its registry.
        try:
            os.killpg(self.daemon.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        self.daemon.wait()
        return False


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
