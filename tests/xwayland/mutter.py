"""A private GNOME compositor: mutter as a headless Wayland display server
with one virtual monitor, on a D-Bus session and in a runtime folder of its
own, with its Xwayland. Programs on its X display are X11 clients that
mutter's own X window manager frames and places, as on a GNOME desktop."""

import os
import shutil
import signal
import subprocess
import tempfile
import time

from Xlib import X
from Xlib import display as xdisplay

from xdrive import display
from xdrive.checks import skip

SOCKET = "wayland-chronetta"
START = 30.0  # seconds for Xwayland to be ready: the machine may be busy
# Run by mutter once its Xwayland takes clients, with DISPLAY and XAUTHORITY
# set for it: it writes them, and stays until mutter ends (mutter ends with
# the command it ran).
READY = 'printf "%s\\n" "$DISPLAY" "$XAUTHORITY" > "$XDG_RUNTIME_DIR/x-display.tmp" && ' \
        'mv "$XDG_RUNTIME_DIR/x-display.tmp" "$XDG_RUNTIME_DIR/x-display" && ' \
        'exec setpriv --pdeathsig KILL sleep 86400'


class Mutter(display.Display):
    """mutter on a virtual monitor of width×height, and a connection to its
    Xwayland that sees every top-level window as the Display of an Xvfb
    server does (mutter counts as the window manager: windows are framed).
    mutter and its D-Bus session bus are the test's own children, so that
    they end with it even when it is killed."""

    def __init__(self, width=display.WIDTH, height=display.HEIGHT):
        missing = [p for p in ("mutter", "Xwayland", "dbus-daemon", "setpriv")
                   if not shutil.which(p)]
        if missing:
            skip(f"{', '.join(missing)} not installed (scripts/deps.sh installs them)")
        self.runtime = tempfile.mkdtemp(prefix="chronetta-xwayland.")  # mode 700
        self._log = tempfile.TemporaryFile()
        self.x = self.server = self.bus = None
        try:
            self._start(width, height)
            self._connect(width, height)
        except BaseException:
            self.stop()
            raise

    def _start(self, width, height):
        env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime)
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "DBUS_SESSION_BUS_ADDRESS"):
            env.pop(name, None)
        # mutter will not run without a session bus.
        self.bus = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"],
            env=env, stdout=subprocess.PIPE, stderr=self._log, stdin=subprocess.DEVNULL,
            start_new_session=True, preexec_fn=display._end_with_parent)
        address = self.bus.stdout.readline().decode().strip()
        if not address:
            skip("dbus-daemon gave no session bus address")
        env["DBUS_SESSION_BUS_ADDRESS"] = address
        self.server = subprocess.Popen(
            ["mutter", "--wayland", "--headless", "--sm-disable", "--wayland-display=" + SOCKET,
             "--virtual-monitor", f"{width}x{height}", "--", "sh", "-c", READY],
            env=env, stdout=self._log, stderr=self._log, stdin=subprocess.DEVNULL,
            start_new_session=True, preexec_fn=display._end_with_parent)

    def _connect(self, width, height):
        ready = os.path.join(self.runtime, "x-display")
        end = time.monotonic() + START
        while not os.path.exists(ready):
            if self.server.poll() is not None or time.monotonic() > end:
                log = self.log().strip().splitlines() or ["no output"]
                skip("mutter cannot start here: " + log[-1])
            time.sleep(0.05)
        with open(ready) as file:
            self.name, self.authority = file.read().split("\n")[:2]
        self.width, self.height = width, height
        before = os.environ.get("XAUTHORITY")
        os.environ["XAUTHORITY"] = self.authority  # what Xlib reads to connect
        try:
            self.x = xdisplay.Display(self.name)
        finally:
            if before is None:
                del os.environ["XAUTHORITY"]
            else:
                os.environ["XAUTHORITY"] = before
        self.root = self.x.screen().root
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.x.sync()
        self._maps = []
        self._atoms = {}
        self.manager = self.server  # windows sit in mutter's frames

    def log(self):
        self._log.seek(0)
        return self._log.read().decode(errors="replace")

    def stop(self):
        """Closes the connection, ends mutter, its Xwayland and the session
        bus, and removes the runtime folder (safe to call twice)."""
        self.close_connection()
        if self.server is not None and self.server.poll() is None:
            # Ending as asked, mutter stops its Xwayland and removes the X
            # display's sockets and lock files in /tmp.
            self.server.terminate()
            try:
                self.server.wait(10)
            except subprocess.TimeoutExpired:
                pass
        for process in (self.server, self.bus):
            if process is not None:
                try:
                    os.killpg(process.pid, signal.SIGKILL)  # what is left of its group
                except ProcessLookupError:
                    pass
                process.wait()
        if self.bus is not None and self.bus.stdout is not None:
            self.bus.stdout.close()
        shutil.rmtree(self.runtime, ignore_errors=True)

    def environment(self, base=None):
        """`base` (the test's own environment by default) as in a GNOME
        Wayland session, with GTK told to be an X11 client of Xwayland."""
        env = dict(os.environ if base is None else base)
        env.pop("WAYLAND_SOCKET", None)
        env.update(DISPLAY=self.name, XAUTHORITY=self.authority, XDG_RUNTIME_DIR=self.runtime,
                   WAYLAND_DISPLAY=SOCKET, GDK_BACKEND="x11")
        return env
