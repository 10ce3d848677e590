#!/usr/bin/env python3
"""A scripted interview on the real program under valgrind's memcheck: both
windows through every stage, a footer click, "Стоп", the end message,
"Заново", then the first window closed. No invalid memory access anywhere,
and no other memcheck error or definite leak with a frame in our program.

With --sanitized the program is a sanitizer build and runs without valgrind:
the sanitizers end it with an error on an invalid access.

Usage: memcheck.py BINARY [--sanitized]"""

import os
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree

from xdrive import checks, display, layout, program
from xdrive.checks import fail, note

SANDBOX = os.path.join(os.path.dirname(os.path.abspath(__file__)), "sandbox.sh")
SUPPRESSIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "memcheck.supp")
WINDOWS = layout.load()
FIRST, SECOND = WINDOWS.first, WINDOWS.second
FOOTER = next(c.name for c in FIRST.controls if c.clickable)


def steps():
    """(window, control, what for) in the order of the interview; a None
    window: a key for the end message."""
    first_next = [b.name for b in FIRST.buttons("Далее")]
    second_next = [b.name for b in SECOND.buttons("Далее")]
    return ([(FIRST, FIRST.button("Старт").name, "Старт")]
            + [(FIRST, name, f"Далее {i + 1}") for i, name in enumerate(first_next[:-1])]
            + [(FIRST, FOOTER, "footer"),
               (FIRST, first_next[-1], "Далее, the hand-over"),
               (SECOND, SECOND.button("Старт").name, "Старт")]
            + [(SECOND, name, f"Далее {i + 1}") for i, name in enumerate(second_next)]
            + [(SECOND, SECOND.button("Стоп").name, "Стоп"),
               (None, "Escape", "the end message"),
               (SECOND, SECOND.button("Заново").name, "Заново")])


# Where allocations and copies are made on behalf of a caller: a report is
# the caller's.
HELPERS = ("vgpreload_", "/libc.so", "/libstdc++.so", "/libglib-2.0.so")


def ours(frames, binary):
    """Whether the innermost frame that is not an allocation helper lies in
    our program (every stack reaches main() in the end, so only the frame
    that made the allocation or the access counts)."""
    for frame in frames:
        obj = frame.findtext("obj") or ""
        if any(helper in obj for helper in HELPERS):
            continue
        return os.path.realpath(obj) == os.path.realpath(binary)
    return False


def problems(xml_path, binary):
    """Ours, and the count of all errors memcheck reported."""
    found = []
    errors = ElementTree.parse(xml_path).getroot().findall("error")
    for error in errors:
        kind = error.findtext("kind")
        frames = error.findall("./stack/frame")
        mine = ours(frames, binary)
        if kind.startswith("Invalid") or (mine and kind in ("Leak_DefinitelyLost",)) or (
                mine and not kind.startswith("Leak_")):
            where = " < ".join(f.findtext("fn") or "?" for f in frames[:8])
            found.append("%s: %s" % (kind, where))
    return found, len(errors)


def interview(screen, running):
    forms = {window.name: display.Form(screen, window) for window in WINDOWS.windows}
    for window, what, why in steps():
        if window is not None:
            running.wait_for(f"the window '{window.caption}' for {why}",
                             lambda: screen.window_titled(window.caption), 30)
        time.sleep(1.5)  # a tick or two of the stage under way
        if window is None:
            box = running.wait_for(why, lambda: running.windows(kind="dialog"), 30)[0]
            screen.key(what, window=box)
        elif what == FOOTER:
            forms[window.name].click(what, dx=6)  # its text starts at its left end
        else:
            forms[window.name].click(what)
    first = running.wait_for("Заново to bring back the first window",
                             lambda: screen.window_titled(FIRST.caption), 30)
    time.sleep(1.0)
    screen.close(first)
    status = running.wait(120)
    if status != 0:
        fail("closing the first window ended with status %s" % status)


def main():
    binary = sys.argv[1]
    sanitized = "--sanitized" in sys.argv[2:]
    folder = tempfile.TemporaryDirectory()
    xml_path = os.path.join(folder.name, "memcheck.xml")
    wrapper = [] if sanitized else [
        "valgrind", "--tool=memcheck", "--leak-check=full", "--show-leak-kinds=definite",
        "--num-callers=40", "--suppressions=" + SUPPRESSIONS, "--xml=yes", "--xml-file=" + xml_path,
        "--child-silent-after-fork=yes"]
    with folder, display.Display() as screen:
        began = time.monotonic()
        with program.start(binary, screen, launcher=[SANDBOX, "--browser=exiting", "--"],
                           wrapper=wrapper, timeout=120) as running:
            interview(screen, running)
        found, reported = ([], 0) if sanitized else problems(xml_path, binary)
        if found:
            fail("memcheck found:\n  " + "\n  ".join(found))
        note("| scripted interview %s | no invalid access, no error or definite leak of ours "
             "(%d reports in libraries); closing the first window ends it with status 0 | "
             "%.0f s |" % ("on the sanitizer build" if sanitized else "under valgrind memcheck",
                          reported, time.monotonic() - began))


if __name__ == "__main__":
    checks.run(main)
