"""A private X display: an Xvfb server of the test's own (1920x1080x24, no
window manager unless a test starts one) and a connection to it that sees
every top-level window mapped there, clicks and types through XTEST and
takes pictures.

With no window manager, a window sits where the program puts it; nothing
gives it the keyboard focus but the program itself, or key(..., window=)."""

import ctypes
import os
import signal
import subprocess
import tempfile
import time

from Xlib import X, XK, Xatom
from Xlib import display as xdisplay
from Xlib.error import XError
from Xlib.ext import xtest
from Xlib.protocol import event

from .checks import fail

WIDTH, HEIGHT = 1920, 1080


def _end_with_parent():
    """In the child before exec: the server ends when the test does, even a
    test that is killed (CTest's timeout)."""
    ctypes.CDLL(None).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


class Display:
    """An Xvfb server on a free display number and a connection to it."""

    def __init__(self, width=WIDTH, height=HEIGHT):
        read_end, write_end = os.pipe()
        self._log = tempfile.TemporaryFile()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=self._log, stderr=self._log,
            stdin=subprocess.DEVNULL, preexec_fn=_end_with_parent)
        os.close(write_end)
        with os.fdopen(read_end, "rb") as pipe:
            number = pipe.readline().strip()  # written once the server is ready
        if not number:
            self._log.seek(0)
            fail("Xvfb did not start: " + self._log.read().decode(errors="replace"))
        self.name = ":" + number.decode()
        self.width, self.height = width, height
        self.x = xdisplay.Display(self.name)
        self.root = self.x.screen().root
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.x.sync()
        self._maps = []  # (window id, window) of every map seen, in order
        self.manager = None  # a window manager's process, if one runs
        self._atoms = {}

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

    def stop(self):
        """Closes the connection and ends the server (safe to call twice)."""
        if self.manager is not None and self.manager.poll() is None:
            self.manager.terminate()
            self.manager.wait()
        self.close_connection()
        if self.server.poll() is None:
            self.server.terminate()
            try:
                self.server.wait(5)
            except subprocess.TimeoutExpired:
                self.server.kill()
                self.server.wait()

    def close_connection(self):
        """Closes the connection to the server, if open."""
        if self.x is not None:
            try:
                self.x.close()
            except Exception:  # the server may be gone already
                pass
            self.x = None

    def kill_server(self):
        """The server dies at once, without a goodbye to its clients."""
        self.server.kill()
        self.server.wait()
        self.x = None

    def environment(self, base=None):
        """`base` (the test's own environment by default) on this display."""
        env = dict(os.environ if base is None else base)
        env["DISPLAY"] = self.name
        return env

    def centred(self, width, height):
        """Where a window of this size lands when centred on the screen."""
        return ((self.width - width) // 2, (self.height - height) // 2)

    # --- windows -------------------------------------------------------------

    def atom(self, name):
        if name not in self._atoms:
            self._atoms[name] = self.x.intern_atom(name)
        return self._atoms[name]

    def _pump(self):
        """Takes in the events so far: every window mapped is remembered."""
        while self.x.pending_events():
            e = self.x.next_event()
            if e.type == X.MapNotify:
                self._maps.append((e.window.id, e.window))

    def property(self, window, name, kind=X.AnyPropertyType):
        try:
            found = window.get_full_property(self.atom(name), kind)
        except XError:
            return None
        return None if found is None else found.value

    def title(self, window):
        name = self.property(window, "_NET_WM_NAME")
        if name is None:
            try:
                name = window.get_wm_name()
            except XError:
                return None
        return name.decode() if isinstance(name, bytes) else name

    def pid_of(self, window):
        value = self.property(window, "_NET_WM_PID", Xatom.CARDINAL)
        return int(value[0]) if value is not None and len(value) else None

    def kind_of(self, window):
        """"normal" for a main window, "dialog" for a box, or None."""
        value = self.property(window, "_NET_WM_WINDOW_TYPE", Xatom.ATOM)
        if value is None or not len(value):
            return None
        return self.x.get_atom_name(value[0]).replace("_NET_WM_WINDOW_TYPE_", "").lower()

    def _matches(self, window, pid, title, kind):
        return ((pid is None or self.pid_of(window) == pid)
                and (title is None or self.title(window) == title)
                and (kind is None or self.kind_of(window) == kind))

    def windows(self, pid=None, title=None, kind=None):
        """The top-level windows mapped now, of a process, with a title, of a
        kind, in stacking order (the topmost last)."""
        self._pump()
        found = []
        try:
            children = self.root.query_tree().children
        except XError:
            return found
        for child in children:
            try:
                if child.get_attributes().map_state != X.IsViewable:
                    continue
                child = self._client_of(child)
                if child is not None and self._matches(child, pid, title, kind):
                    found.append(child)
            except XError:
                pass  # the window went away while we looked
        return found

    def _client_of(self, window):
        """The window itself without a window manager; under one, the
        client window its frame holds (the one with WM_STATE), or the
        window itself when it is not managed."""
        if self.manager is not None and self.property(window, "WM_STATE") is None:
            client = self._managed_in(window)
            if client is not None:
                return client
        return window

    def _managed_in(self, window):
        for child in window.query_tree().children:
            if self.property(child, "WM_STATE") is not None:
                return child
            found = self._managed_in(child)
            if found is not None:
                return found
        return None

    def start_window_manager(self, command):
        """Runs a window manager on the display until the display stops;
        returns once it manages the screen (it owns the WM_S0 selection and
        has announced itself on the root window)."""
        self.manager = subprocess.Popen(
            command, env=self.environment(), stdout=self._log, stderr=self._log,
            stdin=subprocess.DEVNULL, preexec_fn=_end_with_parent)
        deadline = time.monotonic() + 10
        while self.x.get_selection_owner(self.atom("WM_S0")) == X.NONE or \
                self.property(self.root, "_NET_SUPPORTING_WM_CHECK") is None:
            if self.manager.poll() is not None or time.monotonic() > deadline:
                fail(f"the window manager {command[0]} did not start")
            time.sleep(0.05)

    def frame_extents(self, window):
        """(left, right, top, bottom) of the frame a window manager drew
        round the window; zeros without one."""
        value = self.property(window, "_NET_FRAME_EXTENTS", Xatom.CARDINAL)
        return tuple(int(v) for v in value) if value is not None and len(value) == 4 else (0,) * 4

    def window_titled(self, title):
        found = self.windows(title=title)
        return found[-1] if found else None

    def ever_mapped(self, pid, kind=None):
        """The windows of the process, of a kind, mapped at any time so far."""
        self._pump()
        seen, found = set(), []
        for wid, window in self._maps:
            if wid not in seen:
                seen.add(wid)
                try:
                    if self._matches(window, pid, None, kind):
                        found.append(window)
                except XError:
                    pass
        return found

    def is_mapped(self, window):
        try:
            return window.get_attributes().map_state == X.IsViewable
        except XError:
            return False

    def geometry(self, window):
        """(left, top, width, height) of the window's client area on the screen."""
        size = window.get_geometry()
        origin = window.translate_coords(self.root, 0, 0)
        return (-origin.x, -origin.y, size.width, size.height)

    def close(self, window):
        """What a window manager does for the title bar's close control."""
        message = event.ClientMessage(
            window=window, client_type=self.atom("WM_PROTOCOLS"),
            data=(32, [self.atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
        window.send_event(message, event_mask=X.NoEventMask)
        self.x.flush()

    # --- input ---------------------------------------------------------------

    def move(self, x, y):
        xtest.fake_input(self.x, X.MotionNotify, x=x, y=y)
        self.x.sync()

    def click(self, x, y, button=1):
        """A click at a point of the screen."""
        xtest.fake_input(self.x, X.MotionNotify, x=x, y=y)
        xtest.fake_input(self.x, X.ButtonPress, button)
        xtest.fake_input(self.x, X.ButtonRelease, button)
        self.x.sync()

    def focus(self, window):
        """Gives the window the keyboard focus, as a window manager would."""
        window.set_input_focus(X.RevertToParent, X.CurrentTime)
        self.x.sync()

    def key(self, name, window=None):
        """Presses and releases a key (an X keysym name: "Return", "space",
        "Tab"), into `window` when given, else wherever the focus is."""
        if window is not None:
            self.focus(window)
        code = self.x.keysym_to_keycode(XK.string_to_keysym(name))
        if not code:
            fail(f"no key {name!r} on the display")
        xtest.fake_input(self.x, X.KeyPress, code)
        xtest.fake_input(self.x, X.KeyRelease, code)
        self.x.sync()

    def keys(self, *names, delay=0.06):
        """Key presses one after another, wherever the focus is."""
        for name in names:
            self.key(name)
            time.sleep(delay)

    # --- pictures ------------------------------------------------------------

    def picture(self, left, top, width, height):
        """The raw pixels of a screen area, 4 bytes each (B, G, R, unused)."""
        return self.root.get_image(left, top, width, height, X.ZPixmap, 0xFFFFFFFF).data


class Form:
    """One of the program's windows where it sits when shown: centred on the
    display. Clicks and pictures take places in its client area, by its
    controls' names or as (left, top[, width, height]) tuples."""

    def __init__(self, display, window):
        self.display = display
        self.layout = window
        self.caption = window.caption
        self.left, self.top = display.centred(window.width, window.height)

    def shown(self):
        """Its X window while it is mapped, else None."""
        return self.display.window_titled(self.caption)

    def rect(self, place):
        return self.layout.control(place).rect if isinstance(place, str) else place

    def point(self, place, dx=None, dy=None):
        """A point of the screen: a control's centre, or `dx`, `dy` from its
        top left corner; a (left, top) tuple as it is."""
        if not isinstance(place, str):
            return (self.left + place[0], self.top + place[1])
        left, top, width, height = self.rect(place)
        return (self.left + left + (width // 2 if dx is None else dx),
                self.top + top + (height // 2 if dy is None else dy))

    def click(self, place, dx=None, dy=None):
        self.display.click(*self.point(place, dx, dy))

    def press(self, caption, index=None):
        """Clicks the button with `caption`: the only one, or the one at
        `index` among those that have it."""
        layout = self.layout
        button = layout.button(caption) if index is None else layout.buttons(caption)[index]
        self.click(button.name)

    def picture(self, place):
        left, top, width, height = self.rect(place)
        return self.display.picture(self.left + left, self.top + top, width, height)

    def bar_row(self, place):
        """The pixels of a bar's middle row, inside its frame."""
        left, top, width, height = self.rect(place)
        row = self.picture((left + 2, top + height // 2, width - 4, 1))
        return [row[i:i + 4] for i in range(0, len(row), 4)]

    def bar_fill(self, place, empty):
        """How far a bar is filled, in pixels from its left end, against the
        row `empty` that it showed when empty; -1 when it differs from
        `empty` but not from the left end (filled from the right, or drawn
        wrongly)."""
        changed = [i for i, (now, before) in enumerate(zip(self.bar_row(place), empty))
                   if now != before]
        if not changed:
            return 0
        return changed[-1] + 1 if changed[0] <= 2 else -1
