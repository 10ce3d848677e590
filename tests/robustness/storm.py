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

At the end the program must still answer: "Стоп", "Заново" and "Старт"
bring it to a counting stage 1.

Usage: storm.py BINARY [--seconds=S] [--full] [--seed=N]"""

import random
import sys
import time

import xharness as h

FROZEN = ["env", "LD_PRELOAD=" + h.FAKETIME_LIB, "FAKETIME_FMT=%s", "FAKETIME=1765792800",
          "FAKETIME_DONT_FAKE_MONOTONIC=1", "FAKETIME_DISABLE_SHM=1", "TZ=UTC"]
LINES = [(32, 472, 500, 23), (32, 496, 500, 23), (32, 536, 500, 23)]
# Centres of the buttons of both windows (they share the screen area).
BUTTONS = [(653, 32), (730, 32), (736, 138), (736, 218), (736, 298), (736, 426),  # first
           (692, 72), (736, 210), (736, 282)]  # second: Заново, the two Далее
FORM1_STOP, FORM1_START = (730, 32), (653, 32)
FORM2_STOP, FORM2_AGAIN = (730, 32), (692, 72)
KEYS = ["Tab", "space", "Return"]


def options():
    seconds, seed = 40.0, int(time.time())
    for arg in sys.argv[2:]:
        if arg == "--full":
            seconds = 600.0
        elif arg.startswith("--seconds="):
            seconds = float(arg.split("=", 1)[1])
        elif arg.startswith("--seed="):
            seed = int(arg.split("=", 1)[1])
        else:
            h.fail("unknown option " + arg)
    return sys.argv[1], seconds, seed


def ours(xv):
    return {name for name, _ in xv.mapped_windows() if name in (h.TITLE1, h.TITLE2)}


def known_line_pictures(xv):
    """The pictures of well-formed result lines, from a run by hand:
    at start-up (bare), after Старт (start line) and after Стоп (end and
    duration lines)."""
    seen = [set(), set(), set()]
    snap = lambda: [seen[i].add(xv.window_picture(rect)) for i, rect in enumerate(LINES)]
    snap()
    xv.click(h.WINDOW_LEFT + FORM1_START[0], h.WINDOW_TOP + FORM1_START[1])
    time.sleep(0.5)
    snap()
    xv.click(h.WINDOW_LEFT + FORM1_STOP[0], h.WINDOW_TOP + FORM1_STOP[1])
    time.sleep(0.5)
    snap()
    xv.key("Escape")  # the end message
    time.sleep(0.3)
    if [len(s) for s in seen] != [2, 2, 2]:
        h.fail("unexpected result lines in the run by hand: %s" % [len(s) for s in seen])
    return seen


def burst(xv, rng, actions):
    for _ in range(actions):
        roll = rng.random()
        if roll < 0.45:
            x, y = rng.randrange(h.WINDOW_W), rng.randrange(h.WINDOW_H)
        elif roll < 0.9:
            x, y = rng.choice(BUTTONS)
            x, y = x + rng.randint(-8, 8), y + rng.randint(-6, 6)
        else:
            xv.key(rng.choice(KEYS))
            continue
        xv.click(h.WINDOW_LEFT + x, h.WINDOW_TOP + y)
        time.sleep(rng.uniform(0.0, 0.01))


def look(xv, program, lines, probes):
    """Rests the input for two seconds and checks what the module says."""
    state = program.state()
    if not program.alive() or state in ("Z", "D", None):
        h.fail("the program died or hangs (state %s); output:\n%s" % (state, program.output()))
    time.sleep(0.3)  # let the program take in the last clicks of the burst
    before = ours(xv)
    if not before:
        h.fail("no window of the program is mapped; output:\n" + program.output())
    bars = h.FORM1_BARS if h.TITLE1 in before else h.FORM2_BARS
    probes["second window"] += h.TITLE2 in before
    first = [h.bar_row(xv, rect) for rect in bars]
    time.sleep(2.0)
    if ours(xv) == before and not [n for n, _ in xv.mapped_windows() if n not in before]:
        moved = [i for i, rect in enumerate(bars) if h.bar_row(xv, rect) != first[i]]
        if len(moved) > 1:
            h.fail("bars %s moved at once while nothing was pressed" % moved)
        probes["moving"] += len(moved)
    for i, rect in enumerate(LINES):
        if xv.window_picture(rect) not in lines[i]:
            h.fail("result line %d shows a picture never seen for a well-formed line" % i)
    probes["looks"] += 1


def still_answers(xv, program):
    """Ends whatever runs and starts a new interview with the mouse."""
    for _ in range(3):
        xv.key("Escape")  # any end message; an error box would end the program
        time.sleep(0.2)
    if h.TITLE2 in ours(xv):
        for spot in (FORM2_STOP, None, FORM2_AGAIN):
            if spot is None:
                xv.key("Escape")
            else:
                xv.click(h.WINDOW_LEFT + spot[0], h.WINDOW_TOP + spot[1])
            time.sleep(0.4)
    if not h.wait_until(lambda: h.TITLE1 in ours(xv), 5):
        h.fail("the first window did not come back; output:\n" + program.output())
    xv.click(h.WINDOW_LEFT + FORM1_STOP[0], h.WINDOW_TOP + FORM1_STOP[1])
    time.sleep(0.4)
    xv.key("Escape")
    time.sleep(0.4)
    empty = h.bar_row(xv, h.FORM1_BARS[0])
    xv.click(h.WINDOW_LEFT + FORM1_START[0], h.WINDOW_TOP + FORM1_START[1])
    if not h.wait_until(lambda: h.bar_fill(xv, h.FORM1_BARS[0], empty) > 0, 5):
        h.fail("after the storm, Старт no longer starts stage 1; output:\n" + program.output())


def main():
    binary, seconds, seed = options()
    rng = random.Random(seed)
    with h.Xvfb() as xv:
        program = h.start_and_wait(binary, xv, sandbox_options=["--browser=exiting"],
                                   wrapper=FROZEN)
        try:
            lines = known_line_pictures(xv)
            probes = {"looks": 0, "moving": 0, "second window": 0}
            clicks = 0
            began = time.monotonic()
            while time.monotonic() - began < seconds:
                actions = rng.randint(200, 600)
                burst(xv, rng, actions)
                clicks += actions
                look(xv, program, lines, probes)
            still_answers(xv, program)
            if [d for d in program.descendants() if d[1] == "Z"]:
                h.fail("defunct processes under the program: %s" % program.descendants())
            h.note("| click storm, seed %d | %d clicks and key presses in %.0f s; %d looks, "
                   "%d with a moving bar, never two, %d on the second window; result lines always "
                   "well formed; "
                   "answers afterwards | %d browsers started |"
                   % (seed, clicks, time.monotonic() - began, probes["looks"], probes["moving"],
                      probes["second window"], program.output().count("chromium http")))
        finally:
            program.kill()


if __name__ == "__main__":
    main()
