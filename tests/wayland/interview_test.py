#!/usr/bin/python3
"""The GTK 3 program as a native Wayland client: under weston's headless
backend, with no X display to fall back on, its first window appears, a
whole interview runs and the program ends with status 0 when the first
window is closed.

The headless compositor has no input devices, so the examiner's presses
come through AT-SPI, as a screen reader makes them, on a D-Bus session of
the test's own; the window is closed with the close button of the title bar
that GTK draws itself under Wayland.

Usage: interview_test.py PROGRAM
"""

import os
import sys

import pyatspi

from weston import Weston
from xdrive import atspi as p
from xdrive import checks, layout, program

END_MESSAGE = "Собеседование окончено!"
CLOSE = ("Close", "Закрыть")  # the title bar's close button, in English or Russian
WAIT = 30.0  # seconds for the first window: the machine may be busy


def own_enabled(window, form):
    """The captions of the form's own enabled buttons (not the title bar's)."""
    own = {c.caption for c in form.buttons()}
    return [caption for caption in p.enabled_captions(window) if caption in own]


def press(window, caption, disables=True):
    """Presses the one enabled button with `caption`, as a screen reader does.
    The toolkit carries the press out later, from its main loop: where the
    press `disables` its button, waits until it has. Each stage has a "Далее"
    of its own and the same captions stay enabled from stage to stage, so
    without that wait a busy program could still have the last stage's
    "Далее" enabled, and the next press would go to it."""
    found = [b for b in p.buttons(window) if b.name == caption and p.has(b, p.ENABLED)]
    checks.expect(len(found) == 1, f"{len(found)} enabled buttons {caption!r} in "
                  f"{window.name!r}; enabled: {p.enabled_captions(window)}")
    p.press(found[0])
    if disables and not checks.wait_until(lambda: not p.has(found[0], p.ENABLED), 5):
        checks.fail(f"{caption!r} in {window.name!r} is still enabled after its press")


def wait_enabled(window, form, captions, what):
    if not checks.wait_until(lambda: sorted(own_enabled(window, form)) == sorted(captions), 5):
        checks.fail(f"{what}: enabled {own_enabled(window, form)}, expected {captions}")
    print(f"ok: {what}", flush=True)


def title_bar_close(window, form):
    """The button of the window that is not one of the form's own."""
    own = {c.caption for c in form.buttons()}
    others = [b for b in p.buttons(window) if b.name not in own]
    found = [b for b in others if b.name in CLOSE]
    checks.expect(len(found) == 1, f"no close button in the title bar of {window.name!r}; "
                  f"its other buttons: {[b.name for b in others]}")
    return found[0]


def interview(app, windows):
    first = p.shown_frame(app, windows.first.caption, WAIT)
    print("ok: the first window is shown", flush=True)
    wait_enabled(first, windows.first, ["Старт"], "only Старт is enabled at start-up")
    press(first, "Старт")
    wait_enabled(first, windows.first, ["Стоп", "Далее"], "Старт starts the first stage")
    # The stage's bar moves on its own timer.
    bar = p.bars(first)[0]
    ticks = windows.first.intervals["Timer1"] / 1000
    checks.wait_for("the first stage's bar to move", lambda: p.value(bar)[0] > 0, 3 * ticks + 2)
    print("ok: the first stage's bar moves", flush=True)
    for stage in range(4):
        # The last hands over: the first window goes, with its button.
        press(first, "Далее", disables=stage < 3)
        if stage < 3:
            wait_enabled(first, windows.first, ["Стоп", "Далее"],
                         f"Далее {stage + 1} moves to the next stage")

    second = p.shown_frame(app, windows.second.caption)
    print("ok: the last Далее hands over to the second window", flush=True)
    wait_enabled(second, windows.second, ["Старт"], "the second window starts with Старт")
    press(second, "Старт")
    wait_enabled(second, windows.second, ["Стоп", "Далее"],
                 "Старт starts the second window's stages")
    press(second, "Далее")
    wait_enabled(second, windows.second, ["Стоп", "Далее"], "Далее moves to the monologue")
    press(second, "Далее")
    wait_enabled(second, windows.second, ["Стоп"], "the last Далее leaves Стоп alone")
    press(second, "Стоп", disables=False)

    alert = p.wait_for("the end message box", lambda: p.shown(app, pyatspi.ROLE_ALERT))[0]
    texts = [label.name for label in p.labels(alert)]
    checks.expect(END_MESSAGE in texts, f"the box reads {texts}, expected {END_MESSAGE!r}")
    print("ok: Стоп shows the end message", flush=True)
    ok = p.buttons(alert)
    checks.expect(len(ok) == 1, f"the end message box has buttons {[b.name for b in ok]}")
    p.press(ok[0])
    p.wait_for("the box to close", lambda: not p.shown(app, pyatspi.ROLE_ALERT))
    end_line = p.label_starting(second, "Время окончания")
    checks.expect(end_line is not None and end_line.rstrip().endswith(tuple("0123456789")),
                  f"no end time in the second window: {end_line!r}")
    print(f"ok: the second window shows {end_line!r}", flush=True)

    press(second, "Заново", disables=False)
    first = p.shown_frame(app, windows.first.caption)
    print("ok: Заново brings the first window back", flush=True)
    p.press(title_bar_close(first, windows.first))


def main(binary):
    windows = layout.load()
    with Weston() as compositor, p.Session(compositor):
        os.environ.pop("DISPLAY", None)
        with program.Program(binary, compositor, unset=p.PROGRAM_UNSET) as running:
            try:
                interview(p.application(timeout=WAIT), windows)
                status = running.finish()
            except checks.Failure:
                print("--- weston's log:\n" + compositor.log(), flush=True)
                raise
            checks.expect(status == 0, f"the program ended with status {status}, expected 0")
            print("ok: closing the first window ends the program with status 0", flush=True)
            stderr = running.stderr().strip()
            if stderr:
                print("the program said:\n" + stderr, flush=True)
    print("all checks passed", flush=True)


if __name__ == "__main__":
    checks.run(main, sys.argv[1])
