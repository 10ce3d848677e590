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

import xharness as h

PROMPT = 5.0  # seconds in which the program must be gone
FOOTER = (344 + 50, 576 + 8)


def start_stage(xv, program):
    empty = h.bar_row(xv, h.FORM1_BARS[0])
    xv.click(h.WINDOW_LEFT + h.FORM1_START[0], h.WINDOW_TOP + h.FORM1_START[1])
    if not h.wait_until(lambda: h.bar_fill(xv, h.FORM1_BARS[0], empty) > 0, 5):
        h.fail("stage 1 does not count after Старт; output:\n" + program.output())


def defunct(program):
    return [d for d in program.descendants() if d[1] == "Z"]


def display_lost(binary, counting):
    xv = h.Xvfb()
    program = h.start_and_wait(binary, xv)
    try:
        if counting:
            start_stage(xv, program)
        xv.process.kill()  # the server dies without a goodbye
        xv.process.wait()
        began = time.monotonic()
        status = program.wait(PROMPT)
        took = time.monotonic() - began
        if status is None:
            h.fail("the program still runs %.0f s after its display died (state %s)"
                   % (PROMPT, program.state()))
        output = program.output()
        if "the connection to the display" not in output or "was lost" not in output:
            h.fail("no plain message when the display died; output:\n" + output)
        if status != 1:
            h.fail("status %s after the display died, expected 1" % status)
        h.note("| display killed while %s | ends in %.2f s, status 1, says: %s |"
               % ("a stage counts" if counting else "idle", took, output.strip()))
    finally:
        program.kill()
        xv.x = None
        xv.stop()


def ended_by_signal(binary, number):
    name = signal.Signals(number).name
    with h.Xvfb() as xv:
        program = h.start_and_wait(binary, xv, sandbox_options=["--browser=exiting"])
        try:
            start_stage(xv, program)
            # Two browsers started by the footer link; each exits at once.
            for _ in range(2):
                xv.click(h.WINDOW_LEFT + FOOTER[0], h.WINDOW_TOP + FOOTER[1])
            time.sleep(1.0)
            if defunct(program):
                h.fail("defunct processes under the running program: %s" % defunct(program))
            if program.output().count("chromium http") != 2:
                h.fail("the footer clicks did not start two browsers; output:\n"
                       + program.output())
            os.kill(program.pid, number)
            began = time.monotonic()
            status = program.wait(PROMPT)
            took = time.monotonic() - began
            if status is None:
                h.fail("the program still runs %.0f s after %s" % (PROMPT, name))
            if status != -number:
                h.fail("status %s after %s, expected death by the signal" % (status, name))
            left = program.descendants()
            if left:
                h.fail("processes left behind after %s: %s" % (name, left))
            h.note("| %s while a stage counts, after two footer clicks | ends in %.2f s by the "
                   "signal; no defunct or leftover process |" % (name, took))
        finally:
            program.kill()


def no_timers(binary, answer):
    with h.Xvfb() as xv:
        program = h.start_and_wait(binary, xv)
        try:
            # No descriptor left for the timer that "Старт" makes: a new
            # descriptor takes the lowest free number, which must be below
            # the limit.
            in_use = {int(fd) for fd in os.listdir("/proc/%d/fd" % program.pid)}
            lowest_free = min(set(range(len(in_use) + 1)) - in_use)
            subprocess.run(["prlimit", "--pid", str(program.pid), "--nofile=%d:" % lowest_free],
                           check=True)
            empty = h.bar_row(xv, h.FORM1_BARS[0])
            start = (h.WINDOW_LEFT + h.FORM1_START[0], h.WINDOW_TOP + h.FORM1_START[1])
            xv.click(*start)
            if not h.wait_until(lambda: xv.window_titled("chronetta"), 5):
                h.fail("no error box; output:\n" + program.output())
            if not program.output().startswith("No timers available\n  at "):
                h.fail("no report with a stack trace on standard output:\n" + program.output())
            subprocess.run(["prlimit", "--pid", str(program.pid), "--nofile=1024:"], check=True)
            time.sleep(1.5)
            if h.bar_fill(xv, h.FORM1_BARS[0], empty) != 0:
                h.fail("stage 1 counts although its timer could not be made")
            if answer == "Cancel":
                xv.key("Escape")
                status = program.wait(PROMPT)
                if status != 0:
                    h.fail("Cancel in the error box ended with status %s" % status)
                h.note("| no descriptor left for stage 1's timer at Старт, Cancel | the error box "
                       "\"No timers available.\", report and stack trace on standard output, the "
                       "bar stays; Cancel ends the program with status 0 |")
                return
            xv.key("Return")  # OK, the default button
            if not h.wait_until(lambda: not xv.window_titled("chronetta"), 5):
                h.fail("OK did not close the error box")
            # The timer counts as enabled: a second Старт does not restart
            # it, "Стоп" stops it, and the next Старт starts it afresh.
            xv.click(*start)
            time.sleep(0.5)
            xv.click(h.WINDOW_LEFT + 730, h.WINDOW_TOP + 32)  # Стоп
            if not h.wait_until(lambda: xv.window_titled(""), 5):
                h.fail("Стоп showed no end message")
            xv.key("Escape")
            time.sleep(0.5)
            xv.click(*start)
            if not h.wait_until(lambda: h.bar_fill(xv, h.FORM1_BARS[0], empty) > 0, 5):
                h.fail("after OK, Стоп and Старт stage 1 still does not count")
            if not program.alive():
                h.fail("the program ended")
            h.note("| no descriptor left for stage 1's timer at Старт, OK | the error box, the "
                   "bar stays; after OK the examiner goes on: Старт, Стоп, Старт, and stage 1 "
                   "counts |")
        finally:
            program.kill()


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
    main()
