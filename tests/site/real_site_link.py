#!/usr/bin/env python3
"""The footer link of the real program on an X display, with stub browsers:
clicked with the mouse, and reached with Tab and opened with Enter or Space.

/usr/bin/chromium and /usr/bin/firefox are made present (a file, a directory,
a symlink) or absent in a private mount namespace: an overlay on /usr/bin
whose upper layer lives in memory, so the system's /usr/bin is never written.
The stubs themselves come first on PATH and record how they were started.

Usage: real_site_link.py PROGRAM STUB ADDRESS REPOSITORY
Exit status 77 (skipped) without root, a display, or mount namespaces.
"""
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

SKIPPED = 77
FOOTER = (350, 584)  # inside Label22 (344, 576, 119 x 16)


def skip(reason):
    print(f"real_site_link: skipped: {reason}")
    sys.exit(SKIPPED)


def outside(program, stub, address, repository):
    if os.geteuid() != 0:
        skip("needs root for a private mount namespace (run the tests as root)")
    if not os.environ.get("DISPLAY"):
        skip("no X display: set DISPLAY (./test.sh starts Xvfb)")
    for tool in ("unshare", "mount", "xdotool"):
        if shutil.which(tool) is None:
            skip(f"{tool} is missing (see scripts/deps.sh)")
    private = ["unshare", "-m", "--propagation", "private"]
    if subprocess.run(private + ["true"], stderr=subprocess.DEVNULL).returncode != 0:
        skip("this system allows no private mount namespace (unshare -m failed)")
    marker = os.path.join(repository, "scripts", "with-marker.sh")
    inner = [sys.executable, os.path.abspath(__file__), "--inside", program, stub, address]
    return subprocess.run(private + ["--", marker, "present", "--"] + inner).returncode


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

    def environment(self):
        env = dict(os.environ)
        env["PATH"] = self.bin + ":" + env.get("PATH", "/usr/bin:/bin")
        env["BROWSER_STUB_DIR"] = self.dir
        return env

    def starts(self, count, timeout):
        """argv lists of up to `count` starts reported within `timeout` s."""
        found = []
        deadline = time.monotonic() + timeout
        while len(found) < count:
            if b"\n" in self.pending:
                line, self.pending = self.pending.split(b"\n", 1)
                with open(os.path.join(self.dir, line.decode() + ".argv"), "rb") as f:
                    found.append([a.decode() for a in f.read().split(b"\0")[:-1]])
                continue
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.reader], [], [], left)[0]:
                break
            self.pending += os.read(self.reader, 4096)
        return found


def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True, timeout=30).stdout


def visible_windows(pid):
    return xdotool("search", "--onlyvisible", "--pid", str(pid)).split()


def wait_until(condition, timeout):
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            return False
        time.sleep(0.05)
    return True


def defunct_children(pid):
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[1]) == pid and fields[0] == "Z":
            found.append(int(entry))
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


class Failures:
    def __init__(self):
        self.count = 0

    def check(self, ok, what):
        print(("ok    " if ok else "FAIL  ") + what)
        self.count += 0 if ok else 1
        return ok


def exercise(program, stubs, address, target, failures):
    check = failures.check
    proc = subprocess.Popen([program], env=stubs.environment(), stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    try:
        if not check(wait_until(lambda: len(visible_windows(proc.pid)) == 1, 30),
                     "the first window is shown"):
            return proc
        window = visible_windows(proc.pid)[0]

        def click(times=1):
            xdotool("mousemove", "--window", window, str(FOOTER[0]), str(FOOTER[1]),
                    "click", "--repeat", str(times), "--delay", "60", "1")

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
                continue
            boxes = []
            shown = wait_until(lambda: boxes.extend(
                w for w in visible_windows(proc.pid) if w != window) or boxes, 15)
            if not check(shown, f"{what}: a message box is shown"):
                continue
            box = boxes[0]
            xdotool("windowfocus", "--sync", box)
            xdotool("key", "--clearmodifiers", "Return")
            check(wait_until(lambda: visible_windows(proc.pid) == [window], 15),
                  f"{what}: OK closes the box and the first window stays")
            check(stubs.starts(1, 0) == [], f"{what}: no browser started")

        place("/usr/bin/chromium", "file", target)
        click(5)
        got = stubs.starts(5, 20)
        check(got == [["chromium", address]] * 5, f"five quick clicks start five browsers: {len(got)}")

        # The keyboard: Tab from "Старт", the only enabled button, reaches
        # the link; Enter and Space open the site.
        xdotool("windowfocus", "--sync", window)
        xdotool("key", "--clearmodifiers", "Tab")
        for key in ("Return", "space", "KP_Enter"):
            xdotool("key", "--clearmodifiers", key)
            got = stubs.starts(1, 15)
            check(got == [["chromium", address]], f"{key} on the focused link: started {got}")
        check(wait_until(lambda: not defunct_children(proc.pid), 5),
              f"no defunct child stays behind: {defunct_children(proc.pid)}")
        check(proc.poll() is None, "the program still runs")
    finally:
        proc.terminate()
    return proc


def inside(program, stub, address):
    failures = Failures()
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
        proc = exercise(program, stubs, address, target, failures)
        out, err = proc.communicate(timeout=30)
        failures.check(out == b"", "nothing on standard output (no error reports)")
        if failures.count:
            sys.stderr.write(err.decode(errors="replace"))
    finally:
        for point in reversed(mounted):
            subprocess.run(["umount", "-l", point])
        os.rmdir(scratch)
    print(f"real_site_link: {failures.count} failure(s)")
    return 1 if failures.count else 0


if __name__ == "__main__":
    if len(sys.argv) == 5 and sys.argv[1] == "--inside":
        sys.exit(inside(*sys.argv[2:]))
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    sys.exit(outside(*sys.argv[1:]))
