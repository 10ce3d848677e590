#!/usr/bin/python3
"""The real program as an X11 client of Xwayland under mutter, GNOME's
compositor, run headless with one virtual monitor: each window stands
centred on the monitor whenever it is shown (its frame's top left corner
where the program asks for it, as under any X window manager), at start-up,
when Далее hands over to the second window, and when Заново brings the first
one back after it was hidden.

mutter's X window manager frames the window with a title bar; the presses
are clicks through XTEST at the controls' places inside the window, wherever
it stands, so that a misplaced window is reported as such and not as a miss.

Usage: centred_test.py PROGRAM
Exit status: 0 passed, 1 failed, 77 skipped (mutter cannot start here).
"""

import sys

from Xlib import Xatom

from mutter import Mutter
from xdrive import checks, display, layout, program
from xdrive.checks import expect

WAIT = 30.0  # seconds for a window: the machine may be busy


class Examiner:
    """Clicks through the windows, checking each one where it is shown."""

    def __init__(self, screen, running, windows):
        self.screen, self.running = screen, running
        self.forms = {form.name: display.Form(screen, form) for form in windows.windows}
        self.shown = None  # the X window of the form shown last

    def expect_shown(self, name, step):
        """Waits for the form alone to be shown and checks where it stands."""
        form = self.forms[name]

        def only_that():
            mapped = self.running.windows(kind="normal")
            return mapped if len(mapped) == 1 and self.screen.title(mapped[0]) == form.caption \
                else None

        window = self.running.wait_for(f"only '{form.caption}' to be shown after {step}",
                                       only_that, WAIT)[0]
        # The frame may still be on its way: the place it settles at counts.
        checks.wait_until(lambda: self.framed_at(window) == self.centred(form), 3)
        got = self.framed_at(window)
        left, _, top, _ = self.screen.frame_extents(window)
        checks.note(f"'{form.caption}' after {step}: frame at {got[0]},{got[1]}, title bar "
                    f"{top} px, client area at {got[0] + left},{got[1] + top} "
                    f"{got[2]}x{got[3]}")
        want = self.centred(form)
        expect(got == want, f"'{form.caption}' after {step}: its frame at {got[0]},{got[1]}, "
               f"client area {got[2]}x{got[3]}; want the frame at {want[0]},{want[1]} (the "
               f"window centred on the {self.screen.width}x{self.screen.height} monitor), "
               f"{want[2]}x{want[3]}")
        # Clicks go to the controls' places wherever the client area stands.
        form.left, form.top = self.screen.geometry(window)[:2]
        self.shown = window
        # mutter activates a new window: clicks before that may be lost.
        self.running.wait_for(f"mutter to activate '{form.caption}' after {step}",
                              lambda: self.active() == window.id, WAIT)

    def active(self):
        value = self.screen.property(self.screen.root, "_NET_ACTIVE_WINDOW", Xatom.WINDOW)
        return int(value[0]) if value is not None and len(value) else None

    def framed_at(self, window):
        """(left, top) of the window's frame and the size of its client area."""
        left, _, top, _ = self.screen.frame_extents(window)
        x, y, width, height = self.screen.geometry(window)
        return (x - left, y - top, width, height)

    def centred(self, form):
        size = (form.layout.width, form.layout.height)
        return self.screen.centred(*size) + size

    def press(self, name, caption, index=None):
        self.forms[name].press(caption, index)


def main(binary):
    windows = layout.load()
    first, second = windows.first.name, windows.second.name
    with Mutter() as screen, program.Program(binary, screen) as running:
        examiner = Examiner(screen, running, windows)
        examiner.expect_shown(first, "start-up")
        examiner.press(first, "Старт")
        nexts = windows.first.buttons("Далее")
        for number in range(len(nexts)):
            examiner.press(first, "Далее", number)
        examiner.expect_shown(second, f"Далее {len(nexts)}")
        examiner.press(second, "Старт")
        examiner.press(second, "Стоп")
        box = running.wait_for("the end box after Стоп",
                               lambda: running.windows(kind="dialog"), WAIT)[0]
        screen.key("Return", window=box)
        running.wait_for("the end box to close on Return", lambda: not screen.is_mapped(box))
        examiner.press(second, "Заново")
        examiner.expect_shown(first, "Заново")
        screen.close(examiner.shown)
        status = running.finish()
        err = running.stderr()
        if err.strip():
            print(f"standard error:\n{err}")
        expect(status == 0, f"exit status {status}, want 0")
    print("passed")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    checks.run(main, *sys.argv[1:])
