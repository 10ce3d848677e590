"""Drives the real chronetta binary on a private Xvfb display from outside:
starts the display and the program, finds its windows, clicks, types, takes
pictures of screen areas and watches the process. Standard library and
python3-xlib only."""

import os
import signal
import subprocess
import sys
import tempfile
import time

from Xlib import X, XK
from Xlib import display as xdisplay
from Xlib.error import XError
from Xlib.ext import xtest

HERE = os.path.dirname(os.path.abspath(__file__))
SANDBOX = os.path.join(HERE, "sandbox.sh")
FAKETIME_LIB = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"

# Both windows are 800x600, centred on the 1920x1080 screen.
WINDOW_LEFT, WINDOW_TOP = 560, 240
WINDOW_W, WINDOW_H = 800, 600
TITLE1 = "Хронетта - версия 1.22.12.29"
TITLE2 = "Хронетта - версия 1.22.2.9"

# Places in a window (left, top, width, height), from the windows' layouts.
FORM1_BARS = [(32, 128, 664, 20), (32, 208, 663, 20), (32, 288, 663, 20), (32, 416, 664, 20)]
FORM2_BARS = [(32, 200, 664, 20), (32, 272, 664, 20), (32, 424, 664, 20)]
START_LINE = (32, 472, 500, 23)
FORM1_START = (616 + 37, 16 + 16)
FORM1_NEXT = [(704 + 32, 128 + 10), (704 + 32, 208 + 10), (704 + 32, 288 + 10), (704 + 32, 416 + 10)]


def fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def note(message):
    print(message, flush=True)


def wait_until(predicate, timeout, step=0.05):
    """Polls predicate until it is true or timeout seconds pass."""
    end = time.monotonic() + timeout
    while True:
        value = predicate()
        if value or time.monotonic() >= end:
            return value
        time.sleep(step)


class Xvfb:
    """A private X server on a free display number."""

    def __init__(self):
        read_end, write_end = os.pipe()
        self.log = tempfile.TemporaryFile()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1920x1080x24",
             "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=self.log, stderr=self.log, stdin=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    break
                number += chunk
        if not number.strip():
            self.log.seek(0)
            fail("Xvfb did not start: " + self.log.read().decode(errors="replace"))
        self.name = ":" + number.decode().strip()
        self.x = xdisplay.Display(self.name)
        self.root = self.x.screen().root

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        try:
            self.x.close()
        except Exception:  # the server may be gone already
            pass
        self.stop()

    # --- windows -----------------------------------------------------------
    def mapped_windows(self):
        """(title, window) of every mapped top-level window."""
        found = []
        try:
            for child in self.root.query_tree().children:
                attrs = child.get_attributes()
                if attrs.map_state != X.IsViewable:
                    continue
                name = child.get_full_text_property(self.x.intern_atom("_NET_WM_NAME"))
                if name is None:
                    name = child.get_wm_name()
                found.append((name if isinstance(name, str) else "", child))
        except XError:
            pass  # a window went away while we looked
        return found

    def window_titled(self, title):
        for name, window in self.mapped_windows():
            if name == title:
                return window
        return None

    def geometry(self, window):
        g = window.get_geometry()
        origin = window.translate_coords(self.root, 0, 0)
        return (-origin.x, -origin.y, g.width, g.height)

    # --- input -------------------------------------------------------------
    def click(self, x, y, button=1):
        xtest.fake_input(self.x, X.MotionNotify, x=x, y=y)
        xtest.fake_input(self.x, X.ButtonPress, button)
        xtest.fake_input(self.x, X.ButtonRelease, button)
        self.x.sync()

    def key(self, name):
        code = self.x.keysym_to_keycode(XK.string_to_keysym(name))
        xtest.fake_input(self.x, X.KeyPress, code)
        xtest.fake_input(self.x, X.KeyRelease, code)
        self.x.sync()

    # --- pictures ----------------------------------------------------------
    def picture(self, left, top, width, height):
        """Raw pixels of a screen area."""
        return self.root.get_image(left, top, width, height, X.ZPixmap, 0xFFFFFFFF).data

    def window_picture(self, rect):
        left, top, width, height = rect
        return self.picture(WINDOW_LEFT + left, WINDOW_TOP + top, width, height)


def bar_row(xv, rect):
    """The pixels of a bar's middle row, inside its frame."""
    left, top, width, height = rect
    row = xv.window_picture((left + 2, top + height // 2, width - 4, 1))
    return [row[i:i + 4] for i in range(0, len(row), 4)]


def bar_fill(xv, rect, empty):
    """How far a bar is filled, in pixels from its left end, against the row
    `empty` that it showed when empty; -1 when it differs from `empty` but
    not from the left end (filled from the right, or drawn wrongly)."""
    row = bar_row(xv, rect)
    changed = [i for i, (now, before) in enumerate(zip(row, empty)) if now != before]
    if not changed:
        return 0
    return changed[-1] + 1 if changed[0] <= 2 else -1


class Program:
    """The binary started in the sandbox (marker present) with a given
    environment."""

    def __init__(self, binary, display, sandbox_options=(), env=None, wrapper=(),
                 unset=()):
        self.env = dict(os.environ)
        self.env["DISPLAY"] = display
        for name in unset:
            self.env.pop(name, None)
        self.env.update(env or {})
        self.out = tempfile.TemporaryFile()
        command = [SANDBOX, *sandbox_options, "--", *wrapper, binary]
        self.process = subprocess.Popen(command, env=self.env, stdout=self.out,
                                        stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                                        start_new_session=True)
        self.pid = self.process.pid

    def output(self):
        self.out.seek(0)
        return self.out.read().decode(errors="replace")

    def alive(self):
        return self.process.poll() is None

    def state(self):
        """The process's state letter from /proc (R, S, D, Z, ...), or None."""
        try:
            with open("/proc/%d/stat" % self.pid) as stat:
                return stat.read().rsplit(")", 1)[1].split()[0]
        except OSError:
            return None

    def descendants(self):
        """(pid, state, command) of every process below the program."""
        table = {}
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open("/proc/%s/stat" % entry) as stat:
                    text = stat.read()
            except OSError:
                continue
            head, tail = text.rsplit(")", 1)
            fields = tail.split()
            table[int(entry)] = (int(fields[1]), fields[0], head.split("(", 1)[1])
        found, frontier = [], {self.pid}
        while frontier:
            children = [(pid, info) for pid, info in table.items() if info[0] in frontier]
            found += [(pid, info[1], info[2]) for pid, info in children]
            frontier = {pid for pid, _ in children}
        return found

    def wait(self, timeout):
        """The exit status, or None when still running after timeout."""
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def kill(self):
        if self.alive():
            try:
                os.killpg(self.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            self.process.wait()


def start_and_wait(binary, xv, timeout=30, **kwargs):
    """Starts the program and waits for its first window; fails the test
    with the program's output when it does not come."""
    program = Program(binary, xv.name, **kwargs)
    window = wait_until(lambda: xv.window_titled(TITLE1) or not program.alive(), timeout)
    if not program.alive() or not window:
        output = program.output()
        program.kill()
        if program.process.returncode == 77:
            note("SKIP: " + output.strip())
            sys.exit(77)
        fail("the first window did not appear; status %s, output:\n%s"
             % (program.process.returncode, output))
    # Let the first frame be drawn.
    time.sleep(0.3)
    return program
