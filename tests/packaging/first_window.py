#!/usr/bin/python3
"""Starts the installed program with COMMAND on a private display and checks
that its first window comes up (the window titled with the first window's
caption in the layout export) while it keeps running. Each argument
"{display}" of COMMAND is replaced by the display's name, for commands that
clear the environment (chroot ... env -i).

Usage: first_window.py COMMAND [ARG...]"""

import sys

from xdrive import checks, display, layout, program

WAIT = 30.0  # seconds; the program starts cold in a fresh root


def main(*command):
    title = layout.load().first.caption
    with display.Display() as screen:
        argv = [arg.replace("{display}", screen.name) for arg in command]
        with program.Program(argv[-1], screen, launcher=argv[:-1]) as running:
            running.wait_for("the first window", lambda: screen.window_titled(title), WAIT)
            checks.expect(running.alive(), "the program ended once its window was shown")
    print("the first window is shown", flush=True)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    checks.run(main, *sys.argv[1:])
