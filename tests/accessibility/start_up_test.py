#!/usr/bin/env python3
"""The program starts at once whatever the session's D-Bus is like.

The toolkit's accessibility bridge asks the session bus for the
accessibility bus and waits for the answer. Without a session bus, with one
that never answers, one that lets a client in but never answers its calls,
one that has gone, and a working one, the first window must be on screen
promptly; with a working one a screen reader still finds the program.
(The bound is generous: this checks that nothing waits for a bus, the
benchmark measures how fast the start is.)

Usage: start_up_test.py PROGRAM    (CHRONETTA_TOOLKIT: gtk2 or gtk3)
"""

import os
import socket
import sys
import tempfile
import threading
import time

from xdrive import atspi as p
from xdrive import checks, display, program

# Seconds from starting the program to its first window on screen.
PROMPT = 5.0
# GTK+ 2 loads the bridge only with the accessibility modules; GTK 3 always.
ENV = p.PROGRAM_ENV if os.environ.get("CHRONETTA_TOOLKIT", "gtk2") == "gtk2" else {}
NO_BUS = ("DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "AT_SPI_BUS_ADDRESS", "NO_AT_BRIDGE")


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


def first_window_after(binary, screen, env, unset):
    """Seconds until the first window is mapped, and the running program."""
    began = time.monotonic()
    running = program.start(binary, screen, env={**ENV, **env}, unset=unset, timeout=60)
    return time.monotonic() - began - 0.3, running  # start() waits 0.3 s for the first frame


def main(binary):
    f = checks.Checks()
    with display.Display() as screen, tempfile.TemporaryDirectory() as scratch:
        # A socket that takes connections and never says a word: a hung bus.
        silent = os.path.join(scratch, "bus")
        listener = socket.socket(socket.AF_UNIX)
        listener.bind(silent)
        listener.listen(8)
        deaf = os.path.join(scratch, "deaf")
        deaf_listener = deaf_bus(deaf)
        cases = [
            ("no session bus", {}, NO_BUS),
            ("a session bus that never answers", {"DBUS_SESSION_BUS_ADDRESS": "unix:path=" + silent},
             NO_BUS),
            ("a session bus that never answers a call",
             {"DBUS_SESSION_BUS_ADDRESS": "unix:path=" + deaf}, NO_BUS),
            ("a session bus that has gone away",
             {"DBUS_SESSION_BUS_ADDRESS": "unix:path=" + os.path.join(scratch, "gone")}, NO_BUS),
        ]
        for name, env, unset in cases:
            seconds, running = first_window_after(binary, screen, env, unset)
            with running:
                print(f"{name}: first window after {seconds:.2f} s", flush=True)
                f.check(seconds < PROMPT, f"{name}: the first window took {seconds:.1f} s")
                f.check(running.process.poll() is None, f"{name}: the program ended")
        listener.close()
        deaf_listener.close()
        with p.Session(screen):
            seconds, running = first_window_after(binary, screen, {},
                                                  ("AT_SPI_BUS_ADDRESS", "NO_AT_BRIDGE"))
            with running:
                print(f"a session bus with accessibility: first window after {seconds:.2f} s",
                      flush=True)
                f.check(seconds < PROMPT, f"with a session bus: the first window took "
                                          f"{seconds:.1f} s")
                f.check(p.application() is not None, "a screen reader finds the program")
    return f.status()


if __name__ == "__main__":
    checks.run(main, sys.argv[1])
