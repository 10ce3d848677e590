#!/usr/bin/env python3
"""The real program's end from outside: the X server going away while a
stage counts (or while idle) ends it promptly with a plain message; SIGTERM,
SIGINT and SIGHUP end it promptly; browsers started by the footer link never
linger as defunct processes.

Usage: lifecycle.py BINARY"""

import os
import signal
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


def main():
    binary = sys.argv[1]
    display_lost(binary, counting=True)
    display_lost(binary, counting=False)
    for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        ended_by_signal(binary, number)


if __name__ == "__main__":
    main()
