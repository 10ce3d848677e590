#!/usr/bin/python3
"""An examiner runs a whole interview in the real chronetta with xdotool.

Starts the program with the platform marker present, clicks through both
windows at the controls' places (Старт, four Далее, Старт, two Далее, Стоп),
answers the end box with Return, presses Заново and closes the first window
as a window manager would. After every step it checks which window is mapped
and that the program still runs; at the end, that it exits with status 0 and
prints nothing.

Exit status: 0 passed, 1 failed, 77 skipped (not root, no display, no
private mount namespace, or a tool is missing).
"""

import argparse
import os
import shutil
import subprocess
import sys
import time

# The launcher and the window manager's close command are shared with the
# other tests of the program.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "binary"))
import program_test as shared  # noqa: E402

WAIT = 15.0  # seconds; generous, the machine may be busy
FIRST = "Хронетта - версия 1.22.12.29"
SECOND = "Хронетта - версия 1.22.2.9"
CENTRE = ((1920 - 800) // 2, (1080 - 600) // 2)

# Buttons as laid out in each window: (left, top, width, height).
FIRST_START = (616, 16, 75, 33)
FIRST_NEXT = [(704, 128, 64, 20), (704, 208, 64, 20), (704, 288, 64, 20), (704, 416, 64, 20)]
SECOND_START = (616, 16, 75, 33)
SECOND_STOP = (693, 16, 75, 33)
SECOND_AGAIN = (616, 56, 152, 33)
SECOND_NEXT = [(704, 200, 64, 20), (704, 272, 64, 20)]


def tool(*args):
    done = subprocess.run(args, capture_output=True, text=True, timeout=WAIT)
    return done.stdout.strip()


def windows(pid, name=None):
    """Top-level windows of the process that are mapped now."""
    query = ["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid)]
    query += ["--name", f"^{name}$"] if name is not None else ["--name", ""]
    return [int(w) for w in tool(*query).split()]


def map_state(window):
    for line in tool("xwininfo", "-id", str(window)).splitlines():
        if "Map State:" in line:
            return line.split(":", 1)[1].strip()
    return "gone"


def origin(window):
    info = dict(
        line.strip().split(":", 1) for line in tool("xwininfo", "-id", str(window)).splitlines()
        if line.strip().startswith("Absolute upper-left"))
    return int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"])


class Examiner:
    def __init__(self, program):
        self.program = program
        self.forms = {}  # name: window id, once seen

    def wait(self, what, test):
        end = time.monotonic() + WAIT
        while time.monotonic() < end:
            result = test()
            if result:
                return result
            if not self.program.running():
                raise shared.Failed(f"the program ended (status {self.program.proc.returncode}) "
                                    f"while waiting for {what}")
            time.sleep(0.05)
        raise shared.Failed(f"timed out after {WAIT:.0f} s waiting for {what}")

    def expect_shown(self, name, step):
        """Waits until `name` is the one window of the program that is mapped."""
        def only_that():
            shown = windows(self.program.pid)
            return shown if len(shown) == 1 and shown == windows(self.program.pid, name) else None
        self.forms[name] = self.wait(f"only '{name}' to be mapped after {step}", only_that)[0]
        other = SECOND if name == FIRST else FIRST
        if other in self.forms:
            shared.expect(map_state(self.forms[other]) == "IsUnMapped",
                          f"'{other}' is still mapped after {step}")
        shared.expect(origin(self.forms[name]) == CENTRE,
                      f"'{name}' at {origin(self.forms[name])} after {step}, want {CENTRE}")

    def click(self, name, rect):
        window = self.forms[name]
        x, y = rect[0] + rect[2] // 2, rect[1] + rect[3] // 2
        tool("xdotool", "mousemove", "--sync", "--window", str(window), str(x), str(y))
        tool("xdotool", "click", "1")

    def box(self, step):
        """The end box: a further mapped window of the program."""
        forms = set(self.forms.values())
        found = self.wait(f"the end box after {step}",
                          lambda: [w for w in windows(self.program.pid) if w not in forms])
        return found[0]


def interview(examiner):
    examiner.expect_shown(FIRST, "start-up")
    examiner.click(FIRST, FIRST_START)
    examiner.expect_shown(FIRST, "Старт")
    for number, rect in enumerate(FIRST_NEXT, 1):
        examiner.click(FIRST, rect)
        examiner.expect_shown(FIRST if number < 4 else SECOND, f"Далее {number}")
    examiner.click(SECOND, SECOND_START)
    examiner.expect_shown(SECOND, "the second Старт")
    for number, rect in enumerate(SECOND_NEXT, 5):
        examiner.click(SECOND, rect)
        examiner.expect_shown(SECOND, f"Далее {number}")
    examiner.click(SECOND, SECOND_STOP)
    box = examiner.box("Стоп")
    shared.expect(map_state(examiner.forms[SECOND]) == "IsViewable",
                  "the second window went away behind the box")
    tool("xdotool", "windowfocus", "--sync", str(box))
    tool("xdotool", "key", "Return")
    examiner.wait("the box to close on Return", lambda: map_state(box) != "IsViewable")
    examiner.expect_shown(SECOND, "OK in the box")
    examiner.click(SECOND, SECOND_AGAIN)
    examiner.expect_shown(FIRST, "Заново")
    shared.expect(examiner.program.running(), "the program ended after Заново")


def run(args):
    if os.geteuid() != 0:
        shared.skip("needs root for a private mount namespace (unshare -m)")
    if not os.environ.get("DISPLAY"):
        shared.skip("no X display (DISPLAY is not set; ./test.sh starts Xvfb)")
    for needed in ("xdotool", "xwininfo"):
        if shutil.which(needed) is None:
            shared.skip(f"{needed} is missing (scripts/deps.sh installs it)")
    screen = shared.Screen()
    program = shared.Program(args, "present")
    try:
        examiner = Examiner(program)
        interview(examiner)
        screen.close(screen.d.create_resource_object("window", examiner.forms[FIRST]))
        status, out, err = program.finish()
    except shared.Failed:
        if program.proc.poll() == shared.SKIP:
            shared.skip(program.proc.stderr.read().decode(errors="replace").strip())
        raise
    finally:
        program.kill()
    if status == shared.SKIP:
        shared.skip(err.strip() or "with-marker.sh could not make a private /etc")
    if err.strip():
        print(f"standard error:\n{err}")
    shared.expect(status == 0, f"exit status {status}, want 0")
    shared.expect(out == "", f"standard output should stay empty, got:\n{out}")
    print("whole interview: passed")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--with-marker", required=True)
    args = parser.parse_args()
    try:
        run(args)
    except shared.Failed as e:
        print(f"FAILED: {e}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
