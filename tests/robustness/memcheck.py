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

from Xlib import X
from Xlib.protocol import event

import xharness as h

STEPS = [  # (window title, where to click, what for)
    (h.TITLE1, (653, 32), "Старт"),
    (h.TITLE1, (736, 138), "Далее 1"),
    (h.TITLE1, (736, 218), "Далее 2"),
    (h.TITLE1, (736, 298), "Далее 3"),
    (h.TITLE1, (394, 584), "footer"),
    (h.TITLE1, (736, 426), "Далее 4, the hand-over"),
    (h.TITLE2, (653, 32), "Старт"),
    (h.TITLE2, (736, 210), "Далее 1"),
    (h.TITLE2, (736, 282), "Далее 2"),
    (h.TITLE2, (730, 32), "Стоп"),
    (None, "Escape", "the end message"),
    (h.TITLE2, (692, 72), "Заново"),
]


def close(xv, window):
    """What the window manager does for the title bar's close control."""
    protocols = xv.x.intern_atom("WM_PROTOCOLS")
    delete = xv.x.intern_atom("WM_DELETE_WINDOW")
    message = event.ClientMessage(window=window, client_type=protocols,
                                  data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(message)
    xv.x.flush()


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


def main():
    binary = sys.argv[1]
    sanitized = "--sanitized" in sys.argv[2:]
    folder = tempfile.TemporaryDirectory()
    xml_path = os.path.join(folder.name, "memcheck.xml")
    wrapper = [] if sanitized else [
        "valgrind", "--tool=memcheck", "--leak-check=full", "--show-leak-kinds=definite",
        "--num-callers=40", "--xml=yes", "--xml-file=" + xml_path, "--child-silent-after-fork=yes"]
    with folder, h.Xvfb() as xv:
        began = time.monotonic()
        program = h.start_and_wait(binary, xv, sandbox_options=["--browser=exiting"],
                                   wrapper=wrapper, timeout=120)
        try:
            for title, where, what in STEPS:
                if title is not None and not h.wait_until(lambda: xv.window_titled(title), 30):
                    h.fail("no window '%s' for %s; output:\n%s" % (title, what, program.output()))
                time.sleep(1.5)  # a tick or two of the stage under way
                if title is None:
                    xv.key(where)
                else:
                    xv.click(h.WINDOW_LEFT + where[0], h.WINDOW_TOP + where[1])
            if not h.wait_until(lambda: xv.window_titled(h.TITLE1), 30):
                h.fail("Заново did not bring back the first window; output:\n" + program.output())
            time.sleep(1.0)
            close(xv, xv.window_titled(h.TITLE1))
            status = program.wait(120)
            if status != 0:
                h.fail("closing the first window ended with status %s; output:\n%s"
                       % (status, program.output()))
        finally:
            program.kill()
        found, reported = ([], 0) if sanitized else problems(xml_path, binary)
        if found:
            h.fail("memcheck found:\n  " + "\n  ".join(found))
        h.note("| scripted interview %s | no invalid access, no error or definite leak of ours "
               "(%d reports in libraries); closing the first window ends it with status 0 | "
               "%.0f s |" % ("on the sanitizer build" if sanitized else "under valgrind memcheck",
                            reported, time.monotonic() - began))


if __name__ == "__main__":
    main()
