"""A private Wayland compositor: weston, listening on a socket of its own in
a runtime folder of its own. Programs started with its environment() are its
native Wayland clients: GDK_BACKEND=wayland and no X display to fall back on.

Its output and its seat are a window on a private X display (weston's X11
backend, drawing with pixman): keys and clicks made there with XTest reach
the Wayland clients as a keyboard's and a mouse's. Weston's headless backend
has no seat at all, and a test needs one: under GTK 3 an accessible
button's "click" runs the click handler inside the AT-SPI call, so a modal
box it opens blocks every AT-SPI request to the program until a key
dismisses it."""

import os
import shutil
import signal
import subprocess
import tempfile
import time

from xdrive.checks import skip
from xdrive.display import _end_with_parent

SOCKET = "wayland-chronetta"
START = 15.0  # seconds for the socket to appear


class Weston:
    """Weston on `screen`, an xdrive Display, filling it."""

    def __init__(self, screen):
        if shutil.which("weston") is None:
            skip("weston is not installed (scripts/deps.sh installs it)")
        self.screen = screen
        self.runtime = tempfile.mkdtemp(prefix="chronetta-wayland.")  # mode 700
        self._log = tempfile.TemporaryFile()
        env = screen.environment()
        env["XDG_RUNTIME_DIR"] = self.runtime
        for name in ("WAYLAND_DISPLAY", "WAYLAND_SOCKET"):
            env.pop(name, None)
        self.server = subprocess.Popen(
            ["weston", "--backend=x11-backend.so", "--use-pixman", f"--socket={SOCKET}",
             "--no-config", "--idle-time=0", f"--width={screen.width}",
             f"--height={screen.height}"],
            env=env, stdout=self._log, stderr=self._log, stdin=subprocess.DEVNULL,
            start_new_session=True, preexec_fn=_end_with_parent)
        socket = os.path.join(self.runtime, SOCKET)
        end = time.monotonic() + START
        while not os.path.exists(socket):
            if self.server.poll() is not None or time.monotonic() > end:
                log = self.log()
                self.stop()
                skip("weston cannot start here: " + (log.strip().splitlines() or ["no output"])[-1])
            time.sleep(0.05)
        # No X display: what atspi.Session sets DISPLAY to (the test then
        # removes it from its environment).
        self.name = ""

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

    def log(self):
        self._log.seek(0)
        return self._log.read().decode(errors="replace")

    def stop(self):
        """Ends weston and the shell's helper clients it started."""
        if self.server.poll() is None:
            try:
                os.killpg(self.server.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                self.server.wait(5)
            except subprocess.TimeoutExpired:
                os.killpg(self.server.pid, signal.SIGKILL)
                self.server.wait()
        shutil.rmtree(self.runtime, ignore_errors=True)

    def keys(self, *names):
        """Key presses on the seat's keyboard, to the surface weston has
        given the keyboard focus (the pointer rests on its panel)."""
        self.screen.move(2, 2)
        self.screen.keys(*names, delay=0.1)

    def environment(self, base=None):
        """`base` (the test's own environment by default) as a native client
        of this compositor: no X display at all."""
        env = dict(os.environ if base is None else base)
        env.pop("DISPLAY", None)
        env.update(XDG_RUNTIME_DIR=self.runtime, WAYLAND_DISPLAY=SOCKET, GDK_BACKEND="wayland")
        return env
