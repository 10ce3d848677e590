#!/usr/bin/python3
"""Runs the real chronetta on the X display and checks what a user meets.

Each case starts the program with the platform marker in one state (through
scripts/with-marker.sh), watches the windows it maps, acts as the examiner or
as a window manager would (clicks, Return, the close command) and checks that
the program ends with status 0 and prints nothing.

Exit status: 0 passed, 1 failed, 77 skipped (not root, no display, or no
private mount namespace here).
"""

import argparse
import os
import select
import signal
import subprocess
import sys
import time

SKIP = 77
WAIT = 15.0  # seconds; generous, the machine may be busy
FORM_SIZE = (800, 600)

# Places inside the first window, from its layout: (left, top, width, height).
START = (616, 16, 75, 33)
NEXT_BUTTONS = [(704, 128, 64, 20), (704, 208, 64, 20), (704, 288, 64, 20), (704, 416, 64, 20)]
FIRST_BAR = (32, 128, 664, 20)

CASES = {
    # case: (marker state, scenario)
    "shown-present": ("present", "shown"),
    "shown-directory": ("directory", "shown"),
    "shown-unreadable": ("unreadable", "shown"),
    "shown-symlink": ("symlink", "shown"),
    "refused-absent": ("absent", "refused-return"),
    "refused-dangling": ("dangling", "refused-close"),
    "close-first-counting": ("present", "close-first-counting"),
    "close-second": ("present", "close-second"),
}


class Failed(Exception):
    pass


def skip(why):
    print(f"SKIPPED: {why}")
    sys.exit(SKIP)


try:
    from Xlib import X, Xatom, display, error, protocol
    from Xlib.ext import xtest
    from Xlib import XK
except ImportError:
    skip("python3-xlib is missing (scripts/deps.sh installs it)")


class Screen:
    """The X display, watching which top-level windows come and go."""

    def __init__(self):
        self.d = display.Display()
        self.root = self.d.screen().root
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.d.sync()
        self.atoms = {}
        self.mapped = []  # windows mapped so far, in order
        self.unmapped = set()

    def atom(self, name):
        if name not in self.atoms:
            self.atoms[name] = self.d.intern_atom(name)
        return self.atoms[name]

    def size(self):
        g = self.root.get_geometry()
        return g.width, g.height

    def pump(self, seconds):
        """Handles X events for up to `seconds`."""
        end = time.monotonic() + seconds
        while True:
            while self.d.pending_events():
                e = self.d.next_event()
                if e.type == X.MapNotify:
                    self.mapped.append(e.window)
                    self.unmapped.discard(e.window.id)
                elif e.type in (X.UnmapNotify, X.DestroyNotify):
                    self.unmapped.add(e.window.id)
            left = end - time.monotonic()
            if left <= 0:
                return
            select.select([self.d.fileno()], [], [], min(left, 0.05))

    def wait(self, what, test, program, seconds=WAIT):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            self.pump(0.05)
            result = test()
            if result:
                return result
            if not program.running():
                raise Failed(f"the program ended (status {program.proc.returncode}) "
                             f"while waiting for {what}")
        raise Failed(f"timed out after {seconds:.0f} s waiting for {what}")

    def prop(self, window, name, kind=X.AnyPropertyType):
        try:
            p = window.get_full_property(self.atom(name), kind)
        except error.XError:
            return None
        return None if p is None else p.value

    def pid_of(self, window):
        value = self.prop(window, "_NET_WM_PID", Xatom.CARDINAL)
        return int(value[0]) if value is not None and len(value) else None

    def kind_of(self, window):
        value = self.prop(window, "_NET_WM_WINDOW_TYPE", Xatom.ATOM)
        if value is None or not len(value):
            return None
        return self.d.get_atom_name(value[0]).replace("_NET_WM_WINDOW_TYPE_", "").lower()

    def shown(self, pid, kind):
        """Windows of the process, of a kind ("normal", "dialog"), mapped now."""
        return [
            w
            for w in self.mapped
            if w.id not in self.unmapped and self.pid_of(w) == pid and self.kind_of(w) == kind
        ]

    def ever_mapped(self, pid, kind):
        return [w for w in self.mapped if self.pid_of(w) == pid and self.kind_of(w) == kind]

    def place(self, window):
        g = window.get_geometry()
        at = window.translate_coords(self.root, 0, 0)
        return -at.x, -at.y, g.width, g.height

    def close(self, window):
        """The window manager's close command: WM_DELETE_WINDOW."""
        message = protocol.event.ClientMessage(
            window=window,
            client_type=self.atom("WM_PROTOCOLS"),
            data=(32, [self.atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]),
        )
        window.send_event(message, event_mask=X.NoEventMask)
        self.d.flush()

    def click(self, window, rect):
        """A left click in the middle of `rect` of the window."""
        left, top, _, _ = self.place(window)
        x = left + rect[0] + rect[2] // 2
        y = top + rect[1] + rect[3] // 2
        xtest.fake_input(self.d, X.MotionNotify, x=x, y=y)
        self.d.sync()
        self.pump(0.1)
        xtest.fake_input(self.d, X.ButtonPress, 1)
        xtest.fake_input(self.d, X.ButtonRelease, 1)
        self.d.sync()
        self.pump(0.2)

    def press_return(self, window):
        window.set_input_focus(X.RevertToParent, X.CurrentTime)
        code = self.d.keysym_to_keycode(XK.string_to_keysym("Return"))
        xtest.fake_input(self.d, X.KeyPress, code)
        xtest.fake_input(self.d, X.KeyRelease, code)
        self.d.sync()

    def pixels(self, window, rect):
        image = window.get_image(rect[0], rect[1], rect[2], rect[3], X.ZPixmap, 0xFFFFFFFF)
        return image.data


class Program:
    def __init__(self, args, marker):
        self.proc = subprocess.Popen(
            [args.with_marker, marker, "--", args.program],
            stdin=subprocess.DEVNULL,
            stdout=subprocess.PIPE,
            stderr=subprocess.PIPE,
            start_new_session=True,
        )
        self.pid = self.proc.pid  # with-marker and unshare exec: the program keeps this pid

    def running(self):
        return self.proc.poll() is None

    def finish(self, seconds=WAIT):
        try:
            out, err = self.proc.communicate(timeout=seconds)
        except subprocess.TimeoutExpired:
            self.kill()
            raise Failed(f"the program did not end within {seconds:.0f} s")
        return self.proc.returncode, out.decode(errors="replace"), err.decode(errors="replace")

    def kill(self):
        if self.running():
            os.killpg(self.pid, signal.SIGKILL)
            self.proc.communicate()


def expect(condition, message):
    if not condition:
        raise Failed(message)


def check_form(screen, window, what):
    width, height = screen.size()
    want = ((width - FORM_SIZE[0]) // 2, (height - FORM_SIZE[1]) // 2) + FORM_SIZE
    got = screen.place(window)
    expect(got == want, f"{what}: at {got[0]},{got[1]} size {got[2]}x{got[3]}, "
           f"want {want[0]},{want[1]} size {want[2]}x{want[3]} on a {width}x{height} screen")
    hints = window.get_wm_normal_hints()
    sizes = (hints.min_width, hints.min_height, hints.max_width, hints.max_height)
    expect(hints is not None and sizes == FORM_SIZE * 2,
           f"{what}: size hints min/max {sizes}, want a fixed {FORM_SIZE}")
    title = screen.prop(window, "_NET_WM_NAME")
    expect(title, f"{what}: no title")
    icon = screen.prop(window, "_NET_WM_ICON", Xatom.CARDINAL)
    sizes = []
    while icon is not None and len(icon) >= 2 and icon[0] == icon[1] and icon[0] > 0:
        sizes.append(icon[0])
        icon = icon[2 + icon[0] * icon[1]:]
    expect(icon is not None and len(icon) == 0 and 16 in sizes and 48 in sizes,
           f"{what}: the icon's sizes are {sizes}, want square pictures from 16 to 48 and more")


def first_form(screen, program):
    forms = screen.wait("the first window", lambda: screen.shown(program.pid, "normal"), program)
    expect(len(forms) == 1, f"{len(forms)} windows shown at start-up, want 1")
    return forms[0]


def scenario_shown(screen, program):
    form = first_form(screen, program)
    check_form(screen, form, "first window")
    screen.pump(0.5)
    expect(not screen.shown(program.pid, "dialog"), "a box came up")
    expect(len(screen.ever_mapped(program.pid, "normal")) == 1, "the second window was shown")
    screen.close(form)


def scenario_refused(screen, program, dismiss):
    box = screen.wait("the unsupported-system box",
                      lambda: screen.shown(program.pid, "dialog"), program)[0]
    title = screen.prop(box, "_NET_WM_NAME")
    expect(not title, f"the box has the title {title!r}, want none")
    expect(not screen.ever_mapped(program.pid, "normal"), "a window was shown behind the box")
    dismiss(box)


def scenario_close_first_counting(screen, program):
    form = first_form(screen, program)
    empty_bar = screen.pixels(form, FIRST_BAR)
    screen.click(form, START)
    screen.wait("the first stage's bar to move",
                lambda: screen.pixels(form, FIRST_BAR) != empty_bar, program)
    expect(program.running(), "the program ended on its own")
    screen.close(form)


def scenario_close_second(screen, program):
    first = first_form(screen, program)
    screen.click(first, START)
    for rect in NEXT_BUTTONS:
        screen.click(first, rect)
    second = screen.wait(
        "the second window after the last Next",
        lambda: [w for w in screen.shown(program.pid, "normal") if w.id != first.id], program)[0]
    screen.wait("the first window to hide", lambda: first.id in screen.unmapped, program)
    check_form(screen, second, "second window")
    screen.close(second)


def run(args):
    if os.geteuid() != 0:
        skip("needs root for a private mount namespace (unshare -m)")
    if not os.environ.get("DISPLAY"):
        skip("no X display (DISPLAY is not set; ./test.sh starts Xvfb)")
    try:
        screen = Screen()
    except Exception as e:  # the display named cannot be opened
        skip(f"cannot open the display {os.environ['DISPLAY']}: {e}")

    marker, scenario = CASES[args.case]
    program = Program(args, marker)
    try:
        if scenario == "shown":
            scenario_shown(screen, program)
        elif scenario == "refused-return":
            scenario_refused(screen, program, screen.press_return)
        elif scenario == "refused-close":
            scenario_refused(screen, program, screen.close)
        elif scenario == "close-first-counting":
            scenario_close_first_counting(screen, program)
        elif scenario == "close-second":
            scenario_close_second(screen, program)
        status, out, err = program.finish()
    except Failed:
        if program.proc.poll() == SKIP:
            skip(program.proc.stderr.read().decode(errors="replace").strip())
        raise
    finally:
        program.kill()
    if status == SKIP:
        skip(err.strip() or "with-marker.sh could not make a private /etc")
    if err.strip():
        print(f"standard error:\n{err}")
    expect(status == 0, f"exit status {status}, want 0")
    expect(out == "", f"standard output should stay empty, got:\n{out}")
    if scenario.startswith("refused"):
        expect(not screen.ever_mapped(program.pid, "normal"), "a window was shown")
    print(f"{args.case}: passed")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--with-marker", required=True)
    parser.add_argument("--case", required=True, choices=sorted(CASES))
    args = parser.parse_args()
    try:
        run(args)
    except Failed as e:
        print(f"FAILED {args.case}: {e}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
