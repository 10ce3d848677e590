#!/usr/bin/env python3
"""The real program's end from outside: the X server going away while a
stage counts (or while idle) ends it promptly with a plain message; SIGTERM,
SIGINT and SIGHUP end it promptly; browsers started by the footer link never
linger as defunct processes. And a real "No timers available": with its
limit of open files reached, "Старт" cannot make stage 1's timer; the error
box comes, OK carries on, Cancel ends with status 0.

With --sanitized (a sanitizer build) the open-file limit is left alone: the
sanitizers' own checks need descriptors (a pipe to probe memory) and report
every virtual call as invalid without them.

Usage: lifecycle.py BINARY [--sanitized]"""

import os
import signal
import subprocess
import sys
import time

from xdrive import checks, display, layout, program
from xdrive.checks import fail, note, wait_until

PROMPT = 5.0  # seconds in which the program must be gone
SANDBOX = os.path.join(os.path.dirname(os.path.abspath(__file__)), "sandbox.sh")
FIRST = layout.load().first
BAR = FIRST.bars()[0].name
START, STOP = FIRST.button("Старт").name, FIRST.button("Стоп").name
FOOTER = next(c.name for c in FIRST.controls if c.clickable)


def start_stage(first, running):
    empty = first.bar_row(BAR)
    first.click(START)
    if not wait_until(lambda: first.bar_fill(BAR, empty) > 0, 5):
        fail("stage 1 does not count after Старт")


def display_lost(binary, counting):
    screen = display.Display()
    try:
        with program.start(binary, screen, launcher=[SANDBOX, "--"]) as running:
            if counting:
                start_stage(display.Form(screen, FIRST), running)
            screen.kill_server()
            began = time.monotonic()
            status = running.wait(PROMPT)
            took = time.monotonic() - began
            if status is None:
                fail("the program still runs %.0f s after its display died (state %s)"
                     % (PROMPT, running.state()))
            output = running.output()
            if "the connection to the display" not in output or "was lost" not in output:
                fail("no plain message when the display died; output:\n" + output)
            if status != 1:
                fail("status %s after the display died, expected 1" % status)
            note("| display killed while %s | ends in %.2f s, status 1, says: %s |"
                 % ("a stage counts" if counting else "idle", took, output.strip()))
    finally:
        screen.stop()


def ended_by_signal(binary, number):
    name = signal.Signals(number).name
    with display.Display() as screen, \
            program.start(binary, screen, launcher=[SANDBOX, "--browser=exiting", "--"]) as running:
        first = display.Form(screen, FIRST)
        start_stage(first, running)
        # Two browsers started by the footer link (its text starts at its
        # left end); each exits at once.
        for _ in range(2):
            first.click(FOOTER, dx=6)
        time.sleep(1.0)
        if running.defunct():
            fail("defunct processes under the running program: %s" % running.defunct())
        if running.output().count("chromium http") != 2:
            fail("the footer clicks did not start two browsers")
        os.kill(running.pid, number)
        began = time.monotonic()
        status = running.wait(PROMPT)
        took = time.monotonic() - began
        if status is None:
            fail("the program still runs %.0f s after %s" % (PROMPT, name))
        if status != -number:
            fail("status %s after %s, expected death by the signal" % (status, name))
        left = running.descendants()
        if left:
            fail("processes left behind after %s: %s" % (name, left))
        note("| %s while a stage counts, after two footer clicks | ends in %.2f s by the "
             "signal; no defunct or leftover process |" % (name, took))


def no_timers(binary, answer):
    with display.Display() as screen, \
            program.start(binary, screen, launcher=[SANDBOX, "--"]) as running:
        first = display.Form(screen, FIRST)
        # No descriptor left for the timer that "Старт" makes: a new
        # descriptor takes the lowest free number, which must be below the
        # limit.
        in_use = {int(fd) for fd in os.listdir("/proc/%d/fd" % running.pid)}
        lowest_free = min(set(range(len(in_use) + 1)) - in_use)
        subprocess.run(["prlimit", "--pid", str(running.pid), "--nofile=%d:" % lowest_free],
                       check=True)
        empty = first.bar_row(BAR)
        first.click(START)
        box = wait_until(lambda: screen.window_titled("chronetta"), 5)
        if not box:
            fail("no error box")
        if not running.stdout().startswith("No timers available\n  at "):
            fail("no report with a stack trace on standard output")
        subprocess.run(["prlimit", "--pid", str(running.pid), "--nofile=1024:"], check=True)
        time.sleep(1.5)
        if first.bar_fill(BAR, empty) != 0:
            fail("stage 1 counts although its timer could not be made")
        if answer == "Cancel":
            screen.key("Escape", window=box)
            status = running.wait(PROMPT)
            if status != 0:
                fail("Cancel in the error box ended with status %s" % status)
            note("| no descriptor left for stage 1's timer at Старт, Cancel | the error box "
                 "\"No timers available.\", report and stack trace on standard output, the "
                 "bar stays; Cancel ends the program with status 0 |")
            return
        screen.key("Return", window=box)  # OK, the default button
        if not wait_until(lambda: not screen.window_titled("chronetta"), 5):
            fail("OK did not close the error box")
        # The timer counts as enabled: a second Старт does not restart it,
        # "Стоп" stops it, and the next Старт starts it afresh.
        first.click(START)
        time.sleep(0.5)
        first.click(STOP)
        end = wait_until(lambda: screen.window_titled(""), 5)
        if not end:
            fail("Стоп showed no end message")
        screen.key("Escape", window=end)
        if not wait_until(lambda: not screen.is_mapped(end), 5):
            fail("Escape did not close the end message")
        first.click(START)
        if not wait_until(lambda: first.bar_fill(BAR, empty) > 0, 5):
            fail("after OK, Стоп and Старт stage 1 still does not count")
        if not running.alive():
            fail("the program ended")
        note("| no descriptor left for stage 1's timer at Старт, OK | the error box, the "
             "bar stays; after OK the examiner goes on: Старт, Стоп, Старт, and stage 1 "
             "counts |")


def main():
    binary = sys.argv[1]
    display_lost(binary, counting=True)
    display_lost(binary, counting=False)
    for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        ended_by_signal(binary, number)
    if "--sanitized" not in sys.argv[2:]:
        no_timers(binary, "OK")
        no_timers(binary, "Cancel")


if __name__ == "__main__":
    checks.run(main)
