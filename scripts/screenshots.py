"""Takes the pictures for scripts/screenshots.sh: runs the program on a
private Xvfb display with the platform marker present, clicks through an
interview at the controls' places from the layout export and saves each
window as a PNG (ImageMagick's import).

With --scale2 (a GTK 3 build) it takes only the first window at start-up at
a HiDPI desktop's window scale of 2, as form1-start-scale2.png.

Usage: screenshots.py PROGRAM OUTPUT_DIR [--scale2]  (with tests/support on
PYTHONPATH and CHRONETTA_LAYOUT naming the build's layout export)"""

import os
import subprocess
import sys
import time

from xdrive import checks, display, layout, program

WINDOWS = layout.load()
FIRST, SECOND = WINDOWS.first, WINDOWS.second


def ticks(window, timer, count):
    """Waits `count` ticks of one of the window's timers."""
    time.sleep(count * window.intervals[timer] / 1000)


class Camera:
    def __init__(self, screen, running, out):
        self.screen, self.running, self.out = screen, running, out
        self.forms = {w.name: display.Form(screen, w) for w in WINDOWS.windows}

    def window(self, form):
        return self.running.wait_for(f"the window '{form.caption}'",
                                     lambda: self.screen.window_titled(form.caption))

    def click(self, form, caption, index=0):
        self.forms[form.name].press(caption, index)

    def stop_and_close_box(self, form):
        self.click(form, "Стоп")
        box = self.running.wait_for("the end box", lambda: self.running.windows(kind="dialog"))[0]
        self.screen.key("Return", window=box)
        self.running.wait_for("the end box to close", lambda: not self.screen.is_mapped(box))

    def shoot(self, form, name):
        window = self.window(form)
        self.screen.move(0, 0)  # no hover highlight in the pictures
        time.sleep(0.3)  # the last repaint lands
        path = os.path.join(self.out, name)
        subprocess.run(["import", "-window", str(window.id), path],
                       env=self.screen.environment(), check=True)
        print(f"screenshots: {path}", flush=True)


def scaled(binary, out):
    with display.Display(3840, 2400) as screen, \
            program.start(binary, screen, env={"TZ": "Europe/Moscow", "GDK_SCALE": "2"}) as running:
        Camera(screen, running, out).shoot(FIRST, "form1-start-scale2.png")


def main(binary, out, option=None):
    if option == "--scale2":
        return scaled(binary, out)
    # A fixed zone, so that the result lines read the same wherever this runs.
    with display.Display() as screen, \
            program.start(binary, screen, env={"TZ": "Europe/Moscow"}) as running:
        camera = Camera(screen, running, out)
        camera.shoot(FIRST, "form1-start.png")

        camera.click(FIRST, "Старт")
        ticks(FIRST, "Timer1", 5)  # stage 1 preparation
        camera.click(FIRST, "Далее")  # stage 1 reading aloud
        ticks(FIRST, "Timer2", 2.5)
        camera.shoot(FIRST, "form1-stage.png")

        camera.stop_and_close_box(FIRST)
        camera.shoot(FIRST, "form1-ended.png")

        camera.click(FIRST, "Старт")  # again, then every Далее to the hand-over
        for index in range(len(FIRST.buttons("Далее"))):
            camera.click(FIRST, "Далее", index)
        camera.shoot(SECOND, "form2-start.png")

        camera.click(SECOND, "Старт")
        ticks(SECOND, "Timer1", 10)  # stage 3.1 preparation
        camera.click(SECOND, "Далее")  # stage 3.1 answer
        ticks(SECOND, "Timer2", 2.5)
        camera.shoot(SECOND, "form2-stage.png")

        camera.stop_and_close_box(SECOND)
        camera.shoot(SECOND, "form2-ended.png")


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4) or sys.argv[3:] not in ([], ["--scale2"]):
        sys.exit(__doc__)
    checks.run(main, *sys.argv[1:])
