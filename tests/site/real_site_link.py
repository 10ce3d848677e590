#!/usr/bin/env python3
"""The footer link of the real program on a private X display, with stub
browsers: clicked with the mouse, and reached with Tab and opened with Enter
or Space.

/usr/bin/chromium and /usr/bin/firefox are made present (a file, a directory,
a symlink) or absent in a private mount namespace: an overlay on /usr/bin
whose upper layer lives in memory, so the system's /usr/bin is never written.
The stubs themselves come first on PATH and record how they were started.

Usage: real_site_link.py PROGRAM STUB ADDRESS
Exit status 77 (skipped) without root or mount namespaces.
"""
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

from xdrive import checks, display, layout, program
from xdrive.checks import skip, wait_until

FIRST = layout.load().first
FOOTER = next(c.name for c in FIRST.controls if c.clickable)


def outside(binary, stub, address):
    if os.geteuid() != 0:
        skip("needs root for a private mount namespace (run the tests as root)")
    for tool in ("unshare", "mount"):
        if shutil.which(tool) is None:
            skip(f"{tool} is missing (see scripts/deps.sh)")
    private = ["unshare", "-m", "--propagation", "private"]
    if subprocess.run(private + ["true"], stderr=subprocess.DEVNULL).returncode != 0:
        skip("this system allows no private mount namespace (unshare -m failed)")
    inner = [sys.executable, os.path.abspath(__file__), "--inside", binary, stub, address]
    status = subprocess.run(private + ["--", program.WITH_MARKER, "present", "--"] + inner)
    return status.returncode


# The user's own settings, which the browser must get as they are: the bridge
# left on, and a session bus that has gone, so that the program turns the
# bridge off for itself.
USERS = {"NO_AT_BRIDGE": "0", "DBUS_SESSION_BUS_ADDRESS": "unix:path=/nonexistent/bus"}


class Stubs:
    """Stub browsers on PATH and the FIFO through which they report."""

    def __init__(self, scratch, stub):
        self.dir = os.path.join(scratch, "records")
        self.bin = os.path.join(scratch, "bin")
        os.mkdir(self.dir)
        os.mkdir(self.bin)
        for name in ("chromium", "firefox"):
            os.symlink(stub, os.path.join(self.bin, name))
        fifo = os.path.join(self.dir, "started")
        os.mkfifo(fifo, 0o600)
        self.reader = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK | os.O_CLOEXEC)
        self.keep = os.open(fifo, os.O_WRONLY | os.O_NONBLOCK | os.O_CLOEXEC)
        self.pending = b""
        self.environments = []  # of each start reported, as a dict

    def environment(self):
        """What the program's environment needs to find the stubs."""
        return {"PATH": self.bin + ":" + os.environ.get("PATH", "/usr/bin:/bin"),
                "BROWSER_STUB_DIR": self.dir}

    def starts(self, count, timeout):
        """argv lists of up to `count` starts reported within `timeout` s."""
        found = []
        deadline = time.monotonic() + timeout
        while len(found) < count:
            if b"\n" in self.pending:
                line, self.pending = self.pending.split(b"\n", 1)
                with open(os.path.join(self.dir, line.decode() + ".argv"), "rb") as f:
                    found.append([a.decode() for a in f.read().split(b"\0")[:-1]])
                with open(os.path.join(self.dir, line.decode() + ".env"), "rb") as f:
                    entries = [e.decode().split("=", 1) for e in f.read().split(b"\0")[:-1]]
                    self.environments.append(dict(e for e in entries if len(e) == 2))
                continue
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.reader], [], [], left)[0]:
                break
            self.pending += os.read(self.reader, 4096)
        return found


def place(path, kind, target):
    if os.path.isdir(path) and not os.path.islink(path):
        os.rmdir(path)
    elif os.path.lexists(path):
        os.unlink(path)
    if kind == "file":
        open(path, "w").close()
    elif kind == "directory":
        os.mkdir(path)
    elif kind == "symlink":
        os.symlink(target, path)


def exercise(screen, running, stubs, address, target, failures):
    check = failures.check
    first = display.Form(screen, FIRST)
    if not check(wait_until(lambda: len(running.windows()) == 1, 30), "the first window is shown"):
        return
    window = running.windows()[0]

    def click(times=1):
        for _ in range(times):
            first.click(FOOTER, dx=6)  # its text starts at its left end
            time.sleep(0.06)

    rows = [
        ("both installed", "file", "file", "chromium"),
        ("only firefox", None, "file", "firefox"),
        ("chromium a directory", "directory", None, "chromium"),
        ("chromium a symlink to a file", "symlink", None, "chromium"),
        ("neither", None, None, None),
        ("only firefox, after the box", None, "file", "firefox"),
    ]
    for what, chromium, firefox, expected in rows:
        place("/usr/bin/chromium", chromium, target)
        place("/usr/bin/firefox", firefox, target)
        click()
        if expected:
            got = stubs.starts(1, 15)
            check(got == [[expected, address]], f"{what}: started {got}")
            if got:
                # With no bus to reach the program keeps the accessibility
                # bridge off for itself; the browser gets the user's own.
                seen = stubs.environments[-1]
                check(seen.get("NO_AT_BRIDGE") == USERS["NO_AT_BRIDGE"] and
                      "AT_SPI_BUS_ADDRESS" not in seen,
                      f"{what}: the browser has the user's environment: NO_AT_BRIDGE="
                      f"{seen.get('NO_AT_BRIDGE')}, AT_SPI_BUS_ADDRESS="
                      f"{seen.get('AT_SPI_BUS_ADDRESS')}")
            continue
        boxes = wait_until(lambda: running.windows(kind="dialog"), 15)
        if not check(boxes, f"{what}: a message box is shown"):
            continue
        screen.key("Return", window=boxes[0])
        check(wait_until(lambda: running.windows() == [window], 15),
              f"{what}: OK closes the box and the first window stays")
        check(stubs.starts(1, 0) == [], f"{what}: no browser started")

    place("/usr/bin/chromium", "file", target)
    click(5)
    got = stubs.starts(5, 20)
    check(got == [["chromium", address]] * 5, f"five quick clicks start five browsers: {len(got)}")

    # The keyboard: Tab from "Старт", the only enabled button, reaches the
    # link; Enter and Space open the site.
    screen.key("Tab", window=window)
    for key in ("Return", "space", "KP_Enter"):
        screen.key(key)
        got = stubs.starts(1, 15)
        check(got == [["chromium", address]], f"{key} on the focused link: started {got}")
    check(wait_until(lambda: not running.defunct(), 5),
          f"no defunct child stays behind: {running.defunct()}")
    check(running.alive(), "the program still runs")


def inside(binary, stub, address):
    failures = checks.Checks(verbose=True)
    scratch = tempfile.mkdtemp(prefix="chronetta-site-")
    mounted = []
    try:
        subprocess.run(["mount", "-t", "tmpfs", "-o", "mode=0700,size=16m", "chronetta-site",
                        scratch], check=True)
        mounted.append(scratch)
        upper, work = os.path.join(scratch, "upper"), os.path.join(scratch, "work")
        os.mkdir(upper)
        os.mkdir(work)
        subprocess.run(["mount", "-t", "overlay", "chronetta-usr-bin", "-o",
                        f"lowerdir=/usr/bin,upperdir={upper},workdir={work}", "/usr/bin"],
                       check=True)
        mounted.append("/usr/bin")
        target = os.path.join(scratch, "target")
        open(target, "w").close()
        stubs = Stubs(scratch, stub)
        with display.Display() as screen, \
                program.Program(binary, screen, env={**stubs.environment(), **USERS},
                                unset=("AT_SPI_BUS_ADDRESS",)) as running:
            exercise(screen, running, stubs, address, target, failures)
            running.process.terminate()
            running.wait(30)
            failures.check(running.stdout() == "", "nothing on standard output (no error reports)")
            if failures.messages:
                sys.stderr.write(running.stderr())
    finally:
        for point in reversed(mounted):
            subprocess.run(["umount", "-l", point])
        os.rmdir(scratch)
    return failures.status()


if __name__ == "__main__":
    if len(sys.argv) == 5 and sys.argv[1] == "--inside":
        checks.run(inside, *sys.argv[2:])
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    checks.run(outside, *sys.argv[1:])
