"""A private Wayland compositor: weston on its headless backend (no screen,
no input devices), listening on a socket of its own in a runtime folder of
its own. Programs started with its environment() are its native Wayland
clients: GDK_BACKEND=wayland and no X display to fall back on. With no seat,
GTK 3 complains (Gdk-CRITICAL on gdk_seat_get_keyboard) when a box is
shown; that is GTK's own and harmless."""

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
    def __init__(self, width=1920, height=1080):
        if shutil.which("weston") is None:
            skip("weston is not installed (scripts/deps.sh installs it)")
        self.runtime = tempfile.mkdtemp(prefix="chronetta-wayland.")  # mode 700
        self._log = tempfile.TemporaryFile()
        env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime)
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET"):
            env.pop(name, None)
        self.server = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", f"--socket={SOCKET}", "--no-config",
             "--idle-time=0", f"--width={width}", f"--height={height}"],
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

    def environment(self, base=None):
        """`base` (the test's own environment by default) as a native client
        of this compositor: no X display at all."""
        env = dict(os.environ if base is None else base)
        env.pop("DISPLAY", None)
        env.update(XDG_RUNTIME_DIR=self.runtime, WAYLAND_DISPLAY=SOCKET, GDK_BACKEND="wayland")
        return env
