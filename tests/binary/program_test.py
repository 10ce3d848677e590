#!/usr/bin/python3
"""Runs the real chronetta on a private X display and checks what a user meets.

Each case starts the program with the platform marker in one state (through
scripts/with-marker.sh), watches the windows it maps, acts as the examiner or
as a window manager would (clicks, Return, the close command) and checks that
the program ends with status 0 and prints nothing. The whole interview goes
through both windows at the controls' places (Старт, four Далее, Старт, two
Далее, Стоп), answers the end box with Return, presses Заново and closes the
first window; after every step it checks which window is mapped.

Usage: program_test.py PROGRAM CASE
Exit status: 0 passed, 1 failed, 77 skipped (no private mount namespace here).
"""

import sys
import time

from Xlib import Xatom

from xdrive import checks, display, layout, program
from xdrive.checks import expect


def first_form(screen, running):
    forms = running.wait_for("the first window", lambda: running.windows(kind="normal"))
    expect(len(forms) == 1, f"{len(forms)} windows shown at start-up, want 1")
    return forms[0]


def check_form(screen, window, form, what):
    """Centred, of the designed size and fixed, with a title and an icon."""
    want = screen.centred(form.width, form.height) + (form.width, form.height)
    got = screen.geometry(window)
    expect(got == want, f"{what}: at {got[0]},{got[1]} size {got[2]}x{got[3]}, want "
           f"{want[0]},{want[1]} size {want[2]}x{want[3]} on a {screen.width}x{screen.height} "
           "screen")
    hints = window.get_wm_normal_hints()
    sizes = (hints.min_width, hints.min_height, hints.max_width, hints.max_height)
    expect(hints is not None and sizes == (form.width, form.height) * 2,
           f"{what}: size hints min/max {sizes}, want a fixed {form.width}x{form.height}")
    expect(screen.title(window) == form.caption, f"{what}: the title {screen.title(window)!r}")
    icon = screen.property(window, "_NET_WM_ICON", Xatom.CARDINAL)
    sizes = []
    while icon is not None and len(icon) >= 2 and icon[0] == icon[1] and icon[0] > 0:
        sizes.append(icon[0])
        icon = icon[2 + icon[0] * icon[1]:]
    expect(icon is not None and len(icon) == 0 and 16 in sizes and 48 in sizes,
           f"{what}: the icon's sizes are {sizes}, want square pictures from 16 to 48 and more")


def shown(screen, running, windows):
    form = first_form(screen, running)
    check_form(screen, form, windows.first, "first window")
    time.sleep(0.5)  # time for a box or the second window to come up, if one would
    expect(not running.windows(kind="dialog"), "a box came up")
    expect(len(screen.ever_mapped(running.pid, "normal")) == 1, "the second window was shown")
    screen.close(form)


def refused(screen, running, dismiss):
    box = running.wait_for("the unsupported-system box",
                           lambda: running.windows(kind="dialog"))[0]
    expect(not screen.title(box), f"the box has the title {screen.title(box)!r}, want none")
    expect(not screen.ever_mapped(running.pid, "normal"), "a window was shown behind the box")
    dismiss(box)


def close_first_counting(screen, running, windows):
    form = first_form(screen, running)
    first = display.Form(screen, windows.first)
    bar = windows.first.bars()[0].name
    empty = first.bar_row(bar)
    first.press("Старт")
    running.wait_for("the first stage's bar to move", lambda: first.bar_row(bar) != empty)
    expect(running.alive(), "the program ended on its own")
    screen.close(form)


def close_second(screen, running, windows):
    first_window = first_form(screen, running)
    first = display.Form(screen, windows.first)
    first.press("Старт")
    for button in windows.first.buttons("Далее"):
        first.click(button.name)
    second = running.wait_for(
        "the second window after the last Далее",
        lambda: running.windows(kind="normal", title=windows.second.caption))[0]
    running.wait_for("the first window to hide", lambda: not screen.is_mapped(first_window))
    check_form(screen, second, windows.second, "second window")
    screen.close(second)


class Examiner:
    """Clicks through both windows and checks after each step that exactly
    the window it expects is mapped, centred."""

    def __init__(self, screen, running, windows):
        self.screen, self.running, self.windows = screen, running, windows
        self.forms = {form.name: display.Form(screen, form) for form in windows.windows}
        self.seen = {}  # X windows by form name, once shown

    def expect_shown(self, name, step):
        form = self.forms[name]

        def only_that():
            mapped = self.running.windows()
            return mapped if len(mapped) == 1 and self.screen.title(mapped[0]) == form.caption \
                else None

        window = self.running.wait_for(f"only '{form.caption}' to be mapped after {step}",
                                       only_that)[0]
        self.seen[name] = window
        for other, seen in self.seen.items():
            if other != name:
                expect(not self.screen.is_mapped(seen), f"'{other}' is still mapped after {step}")
        check_form(self.screen, window, form.layout, f"'{form.caption}' after {step}")

    def click(self, name, caption, index=0):
        self.forms[name].press(caption, index)

    def end_box(self, step):
        return self.running.wait_for(f"the end box after {step}",
                                     lambda: self.running.windows(kind="dialog"))[0]


def whole_interview(screen, running, windows):
    examiner = Examiner(screen, running, windows)
    first, second = windows.first.name, windows.second.name
    examiner.expect_shown(first, "start-up")
    examiner.click(first, "Старт")
    examiner.expect_shown(first, "Старт")
    nexts = windows.first.buttons("Далее")
    for number in range(len(nexts)):
        examiner.click(first, "Далее", number)
        examiner.expect_shown(first if number + 1 < len(nexts) else second, f"Далее {number + 1}")
    examiner.click(second, "Старт")
    examiner.expect_shown(second, "the second Старт")
    for number in range(len(windows.second.buttons("Далее"))):
        examiner.click(second, "Далее", number)
        examiner.expect_shown(second, f"Далее {len(nexts) + number + 1}")
    examiner.click(second, "Стоп")
    box = examiner.end_box("Стоп")
    expect(screen.is_mapped(examiner.seen[second]), "the second window went away behind the box")
    screen.key("Return", window=box)
    running.wait_for("the box to close on Return", lambda: not screen.is_mapped(box))
    examiner.expect_shown(second, "OK in the box")
    examiner.click(second, "Заново")
    examiner.expect_shown(first, "Заново")
    expect(running.alive(), "the program ended after Заново")
    screen.close(examiner.seen[first])


CASES = {
    # case: (marker state, scenario)
    "shown-present": ("present", shown),
    "shown-directory": ("directory", shown),
    "shown-unreadable": ("unreadable", shown),
    "shown-symlink": ("symlink", shown),
    "refused-absent": ("absent", lambda s, r, w: refused(s, r, lambda box: s.key("Return", box))),
    "refused-dangling": ("dangling", lambda s, r, w: refused(s, r, s.close)),
    "close-first-counting": ("present", close_first_counting),
    "close-second": ("present", close_second),
    "whole-interview": ("present", whole_interview),
}


def main(binary, case):
    marker, scenario = CASES[case]
    windows = layout.load()
    with display.Display() as screen, program.Program(binary, screen, marker=marker) as running:
        scenario(screen, running, windows)
        status = running.finish()
        out, err = running.stdout(), running.stderr()
        if err.strip():
            print(f"standard error:\n{err}")
        expect(status == 0, f"exit status {status}, want 0")
        expect(out == "", f"standard output should stay empty, got:\n{out}")
        if case.startswith("refused"):
            expect(not screen.ever_mapped(running.pid, "normal"), "a window was shown")
    print(f"{case}: passed")


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[2] not in CASES:
        sys.exit(__doc__)
    checks.run(main, *sys.argv[1:])
