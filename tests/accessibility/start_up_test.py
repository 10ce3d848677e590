#!/usr/bin/env python3
"""The program starts at once whatever the session's D-Bus is like, and a
screen reader finds it wherever the toolkit's bridge would reach it.

The toolkit's accessibility bridge takes AT_SPI_BUS_ADDRESS, the X root
window's AT_SPI_BUS or asks the session bus for the accessibility bus, and
waits for the answer. Without a session bus, with one that never answers
(on a unix socket, an abstract one, tcp, or first in a list), one that lets
a client in but never answers its calls, one that has gone, autolaunch, an
accessibility bus address that never answers, and a working one, the first
window must be on screen promptly. A screen reader finds the program with a
working session bus, with only the root window's AT_SPI_BUS to go by, and
with NO_AT_BRIDGE=0 or 2, and then hears the stage bars' times. Under
Wayland (WAYLAND_DISPLAY set) a bridge of at-spi2-core 2.34 or later reads
no root window and asks the session bus: with a live bus named on the root
window and a session bus that never answers, the first window must be on
screen promptly too. (The bound is generous: this checks that nothing waits
for a bus, the benchmark measures how fast the start is.)

Usage: start_up_test.py PROGRAM    (CHRONETTA_TOOLKIT: gtk2 or gtk3)
"""

import os
import socket
import sys
import tempfile
import threading
import time

from xdrive import atspi as p
from xdrive import checks, display, layout, program

# Seconds from starting the program to its first window on screen.
PROMPT = 5.0
# GTK+ 2 loads the bridge only with the accessibility modules; GTK 3 always.
ENV = p.PROGRAM_ENV if os.environ.get("CHRONETTA_TOOLKIT", "gtk2") == "gtk2" else {}
NO_BUS = ("DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "AT_SPI_BUS_ADDRESS", "NO_AT_BRIDGE")
# Each stage bar's time at start-up, as a screen reader hears it.
TIMES = ["0:00 из 2:00", "0:00 из 2:00", "0:00 из 2:00", "0:00 из 3:00"]


def deaf_bus(path):
    """A socket that goes through D-Bus's handshake with every client and
    then never answers a call."""
    listener = socket.socket(socket.AF_UNIX)
    listener.bind(path)
    listener.listen(8)

    def serve(client):
        with client:
            pending = b""
            while True:
                data = client.recv(4096)
                if not data:
                    return
                pending += data
                while b"\r\n" in pending:
                    line, pending = pending.split(b"\r\n", 1)
                    line = line.lstrip(b"\0")
                    if line.startswith(b"AUTH"):
                        client.sendall(b"OK 0123456789abcdef0123456789abcdef\r\n")
                    elif line.startswith(b"NEGOTIATE_UNIX_FD"):
                        client.sendall(b"AGREE_UNIX_FD\r\n")
                    elif line.startswith(b"BEGIN"):
                        pending = b""
                        while client.recv(4096):  # the calls, never answered
                            pass
                        return

    def accept():
        while True:
            try:
                client, _ = listener.accept()
            except OSError:
                return
            threading.Thread(target=serve, args=(client,), daemon=True).start()

    threading.Thread(target=accept, daemon=True).start()
    return listener


def silent_listener(family, address):
    """A socket that takes connections and never says a word: a hung bus."""
    listener = socket.socket(family)
    listener.bind(address)
    listener.listen(8)
    return listener


def first_window_after(binary, screen, env, unset):
    """Seconds until the first window is mapped, and the running program."""
    began = time.monotonic()
    running = program.start(binary, screen, env={**ENV, **env}, unset=unset, timeout=60)
    return time.monotonic() - began - 0.3, running  # start() waits 0.3 s for the first frame


def main(binary):
    f = checks.Checks()
    with display.Display() as screen, tempfile.TemporaryDirectory() as scratch:
        silent = os.path.join(scratch, "bus")
        abstract = f"chronetta-silent-{os.getpid()}"
        listeners = [silent_listener(socket.AF_UNIX, silent),
                     silent_listener(socket.AF_UNIX, "\0" + abstract),
                     silent_listener(socket.AF_INET, ("127.0.0.1", 0))]
        tcp = f"tcp:host=127.0.0.1,port={listeners[2].getsockname()[1]}"
        gone = "unix:path=" + os.path.join(scratch, "gone")
        deaf = os.path.join(scratch, "deaf")
        deaf_listener = deaf_bus(deaf)
        cases = [
            ("no session bus", {}, NO_BUS),
            ("a session bus that never answers", {"DBUS_SESSION_BUS_ADDRESS": "unix:path=" + silent + "-session"},
             NO_BUS),
            ("a session bus that never answers a call",
             {"DBUS_SESSION_BUS_ADDRESS": "unix:path=" + deaf}, NO_BUS),
            ("a session bus that has gone away", {"DBUS_SESSION_BUS_ADDRESS": gone}, NO_BUS),
            ("a silent abstract socket", {"DBUS_SESSION_BUS_ADDRESS": "unix:abstract=" + abstract},
             NO_BUS),
            ("a silent tcp listener", {"DBUS_SESSION_BUS_ADDRESS": tcp}, NO_BUS),
            ("a list whose first bus that connects is silent",
             {"DBUS_SESSION_BUS_ADDRESS": f"{gone};{tcp};unix:path={deaf}"}, NO_BUS),
            ("autolaunch", {"DBUS_SESSION_BUS_ADDRESS": "autolaunch:"}, NO_BUS),
            ("an accessibility bus address that never answers",
             {"AT_SPI_BUS_ADDRESS": "unix:path=" + silent}, NO_BUS),
        ]
        for name, env, unset in cases:
            seconds, running = first_window_after(binary, screen, env, unset)
            with running:
                print(f"{name}: first window after {seconds:.2f} s", flush=True)
                f.check(seconds < PROMPT, f"{name}: the first window took {seconds:.1f} s")
                f.check(running.process.poll() is None, f"{name}: the program ended")
        for listener in listeners:
            listener.close()
        deaf_listener.close()
        with p.Session(screen):
            # The first start has the accessibility bus launched, which puts
            # its address on the root window.
            reachable = [
                ("a session bus with accessibility", {}, ("AT_SPI_BUS_ADDRESS", "NO_AT_BRIDGE")),
                ("no session bus, the root window's AT_SPI_BUS", {}, NO_BUS),
                ("NO_AT_BRIDGE=0", {"NO_AT_BRIDGE": "0"}, ("AT_SPI_BUS_ADDRESS",)),
                # The bridge turns off for 1 alone.
                ("NO_AT_BRIDGE=2", {"NO_AT_BRIDGE": "2"}, ("AT_SPI_BUS_ADDRESS",)),
            ]
            for name, env, unset in reachable:
                seconds, running = first_window_after(binary, screen, env, unset)
                with running:
                    print(f"{name}: first window after {seconds:.2f} s", flush=True)
                    f.check(seconds < PROMPT, f"{name}: the first window took {seconds:.1f} s")
                    app = p.application()
                    window = p.shown_frame(app, layout.load().first.caption)
                    f.equal([b.description for b in p.bars(window)], TIMES,
                            f"{name}: the bars' times")
                    running.process.terminate()
                    running.wait(30)
            # Under Wayland, with the root window's bus live (the launcher
            # named it there on the first start above) and the session bus
            # silent: whichever bus the installed bridge takes, nothing
            # may wait for it. GTK 3 is kept on X (as under XWayland), since
            # no compositor listens at that name.
            silent_session = silent_listener(socket.AF_UNIX, silent + "-session")
            wayland = {"WAYLAND_DISPLAY": "wayland-chronetta", "GDK_BACKEND": "x11",
                       "DBUS_SESSION_BUS_ADDRESS": "unix:path=" + silent + "-session"}
            name = "Wayland, a live root window bus and a silent session bus"
            seconds, running = first_window_after(binary, screen, wayland,
                                                  ("AT_SPI_BUS_ADDRESS", "NO_AT_BRIDGE"))
            with running:
                print(f"{name}: first window after {seconds:.2f} s", flush=True)
                f.check(seconds < PROMPT, f"{name}: the first window took {seconds:.1f} s")
                f.check(running.process.poll() is None, f"{name}: the program ended")
            silent_session.close()
    return f.status()


if __name__ == "__main__":
    checks.run(main, sys.argv[1])
