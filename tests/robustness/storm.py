#!/usr/bin/env python3
"""A click storm on the real program: thousands of random clicks over both
windows' area and the boxes, and random Tab, Space and Return presses, in
bursts. Between bursts the input rests for a moment and the test looks:

- the process is alive and neither defunct nor stuck in the kernel, and one
  of its windows is mapped;
- at most one bar moves while nothing is pressed (at most one stage counts);
- each result line shows a picture seen before for a well-formed line: the
  wall clock is frozen at 10:00:00 UTC, so every line is its bare prefix or
  the prefix with 10:00:00 (start, end) or 00:00:00 (duration).

At the end the program must still answer: whatever state the storm left it
in, the examiner's buttons bring it back to the first window and to a
counting stage 1.

The seed is printed first; --seed=N storms the same way again (as far as
the program's timing lets the same clicks meet the same states).

Usage: storm.py BINARY [--seconds=S] [--full] [--seed=N]"""

import os
import random
import sys
import time

from xdrive import checks, display, layout, program
from xdrive.checks import fail, note, wait_until

SANDBOX = os.path.join(os.path.dirname(os.path.abspath(__file__)), "sandbox.sh")
FROZEN = program.frozen_clock(1765792800, TZ="UTC")  # 2025-12-15 10:00:00 UTC
WINDOWS = layout.load()
FIRST, SECOND = WINDOWS.first, WINDOWS.second
# The start, end and duration lines, the same in both windows, wide enough
# for a time after the prefix.
LINES = [FIRST.control(name).rect[:2] + (500, FIRST.control(name).height)
         for name in ("Label20", "Label21", "Label23")]
# Centres of the buttons of both windows (they share the screen area).
BUTTONS = sorted({button.centre for window in WINDOWS.windows for button in window.buttons()})
KEYS = ["Tab", "space", "Return"]
WAIT = 5.0  # seconds for a click to take effect once the storm is over


def options():
    seconds, seed = 40.0, random.SystemRandom().randrange(1 << 32)
    for arg in sys.argv[2:]:
        if arg == "--full":
            seconds = 600.0
        elif arg.startswith("--seconds="):
            seconds = float(arg.split("=", 1)[1])
        elif arg.startswith("--seed="):
            seed = int(arg.split("=", 1)[1])
        else:
            fail("unknown option " + arg)
    return sys.argv[1], seconds, seed


def ours(screen):
    return {screen.title(w) for w in screen.windows()} & {FIRST.caption, SECOND.caption}


def close_boxes(screen, running):
    """Closes the program's boxes with Escape, each given the focus as a
    window manager would, and waits until they are gone (an error box would
    end the program)."""
    for _ in range(5):
        boxes = running.windows(kind="dialog")
        if not boxes:
            return
        for box in boxes:
            screen.key("Escape", window=box)
        wait_until(lambda: not any(screen.is_mapped(box) for box in boxes), WAIT)
    fail("the program's boxes do not close")


def stop_and_close(screen, running, form):
    """Presses "Стоп" and closes the end message it brings, if it was
    enabled."""
    form.press("Стоп")
    if wait_until(lambda: running.windows(kind="dialog"), WAIT):
        close_boxes(screen, running)


def known_line_pictures(screen, first, running):
    """The pictures of well-formed result lines, from a run by hand:
    at start-up (bare), after Старт (start line) and after Стоп (end and
    duration lines)."""
    seen = [set(), set(), set()]

    def snap():
        for i, rect in enumerate(LINES):
            seen[i].add(first.picture(rect))

    snap()
    first.press("Старт")
    time.sleep(0.5)
    snap()
    stop_and_close(screen, running, first)
    time.sleep(0.3)
    snap()
    if [len(s) for s in seen] != [2, 2, 2]:
        fail("unexpected result lines in the run by hand: %s" % [len(s) for s in seen])
    return seen


def burst(screen, first, rng, actions):
    for _ in range(actions):
        roll = rng.random()
        if roll < 0.45:
            x, y = rng.randrange(FIRST.width), rng.randrange(FIRST.height)
        elif roll < 0.9:
            x, y = rng.choice(BUTTONS)
            x, y = x + rng.randint(-8, 8), y + rng.randint(-6, 6)
        else:
            screen.key(rng.choice(KEYS))
            continue
        first.click((x, y))
        time.sleep(rng.uniform(0.0, 0.01))


def look(screen, forms, running, lines, probes):
    """Rests the input for two seconds and checks what the module says."""
    state = running.state()
    if not running.alive() or state in ("Z", "D", None):
        fail("the program died or hangs (state %s)" % state)
    time.sleep(0.3)  # let the program take in the last clicks of the burst
    before = ours(screen)
    if not before:
        fail("no window of the program is mapped")
    form = forms[0] if FIRST.caption in before else forms[1]
    bars = [bar.name for bar in form.layout.bars()]
    probes["second window"] += SECOND.caption in before
    first = [form.bar_row(bar) for bar in bars]
    time.sleep(2.0)
    if ours(screen) == before and not [w for w in screen.windows()
                                       if screen.title(w) not in before]:
        moved = [i for i, bar in enumerate(bars) if form.bar_row(bar) != first[i]]
        if len(moved) > 1:
            fail("bars %s moved at once while nothing was pressed" % moved)
        probes["moving"] += len(moved)
    for i, rect in enumerate(LINES):
        if form.picture(rect) not in lines[i]:
            fail("result line %d shows a picture never seen for a well-formed line" % i)
    probes["looks"] += 1


def still_answers(screen, forms, running):
    """From whatever state the storm left: the first window back (the
    second window started if it was only handed over, stopped, Заново),
    then "Стоп" and "Старт" bring a counting stage 1. Each step waits until
    it took effect."""
    first, second = forms
    close_boxes(screen, running)
    if SECOND.caption in ours(screen):
        second.press("Старт")  # disabled unless only handed over
        stop_and_close(screen, running, second)
        second.press("Заново")
    if not wait_until(lambda: FIRST.caption in ours(screen), WAIT):
        fail("the first window did not come back")
    stop_and_close(screen, running, first)
    bar = FIRST.bars()[0].name
    empty = first.bar_row(bar)
    first.press("Старт")
    if not wait_until(lambda: first.bar_fill(bar, empty) > 0, WAIT):
        fail("after the storm, Старт no longer starts stage 1")


def storm(binary, seconds, seed):
    rng = random.Random(seed)
    with display.Display() as screen, \
            program.start(binary, screen, launcher=[SANDBOX, "--browser=exiting", "--"],
                          wrapper=FROZEN) as running:
        forms = (display.Form(screen, FIRST), display.Form(screen, SECOND))
        lines = known_line_pictures(screen, forms[0], running)
        probes = {"looks": 0, "moving": 0, "second window": 0}
        clicks = 0
        began = time.monotonic()
        while time.monotonic() - began < seconds:
            actions = rng.randint(200, 600)
            burst(screen, forms[0], rng, actions)
            clicks += actions
            look(screen, forms, running, lines, probes)
        still_answers(screen, forms, running)
        if running.defunct():
            fail("defunct processes under the program: %s" % running.descendants())
        note("| click storm, seed %d | %d clicks and key presses in %.0f s; %d looks, "
             "%d with a moving bar, never two, %d on the second window; result lines always "
             "well formed; answers afterwards | %d browsers started |"
             % (seed, clicks, time.monotonic() - began, probes["looks"], probes["moving"],
                probes["second window"], running.output().count("chromium http")))


def main():
    binary, seconds, seed = options()
    note(f"storm.py: seed {seed} (--seed={seed} storms the same way again)")
    try:
        storm(binary, seconds, seed)
    except checks.Failure as failure:
        raise checks.Failure(f"{failure}\n(seed {seed})") from None


if __name__ == "__main__":
    checks.run(main)
