"""The real program started on a display with the platform marker in a
chosen state (scripts/with-marker.sh: a private mount namespace where the
system does not have it that way), or under another launcher; its output,
its processes and its end."""

import os
import signal
import subprocess
import tempfile
import time

from .checks import SKIPPED, Failure, Skip, fail

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
WITH_MARKER = os.path.join(REPO, "scripts", "with-marker.sh")
MARKER = "/etc/astra_version"  # the platform marker that with-marker.sh sets
WAIT = 15.0  # seconds for a window or an end; generous, the machine may be busy
FAKETIME = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"


def frozen_clock(seconds, **env):
    """A wrapper that runs the program alone (not its launcher) with the wall
    clock frozen at `seconds` since the epoch (libfaketime) and `env` set;
    its timers' monotonic clock runs as usual."""
    frozen = {"LD_PRELOAD": FAKETIME, "FAKETIME_FMT": "%s", "FAKETIME": str(seconds),
              "FAKETIME_DONT_FAKE_MONOTONIC": "1", "FAKETIME_DISABLE_SHM": "1", **env}
    return ["env"] + [f"{name}={value}" for name, value in frozen.items()]


class Program:
    """The program at `binary` on `display`. By default it runs with the
    platform marker in the state `marker`; `launcher` replaces that (a
    command that runs the rest of the command line, e.g. ending with "--").
    `wrapper` runs the program itself (valgrind, env); `env` and `unset`
    change its environment. The launchers exec, so the program keeps the
    pid started, which its windows carry."""

    def __init__(self, binary, display, marker="present", launcher=None, wrapper=(), env=None,
                 unset=()):
        self.display = display
        environment = display.environment()
        for name in unset:
            environment.pop(name, None)
        environment.update(env or {})
        launcher = [WITH_MARKER, marker, "--"] if launcher is None else list(launcher)
        self._out, self._err = tempfile.TemporaryFile(), tempfile.TemporaryFile()
        self.process = subprocess.Popen([*launcher, *wrapper, binary], env=environment,
                                        stdout=self._out, stderr=self._err,
                                        stdin=subprocess.DEVNULL, start_new_session=True)
        self.pid = self.process.pid

    def __enter__(self):
        return self

    def __exit__(self, kind, *exc):
        # A test that fails while the program runs shows what it said.
        self.kill()
        if kind is not None and issubclass(kind, Failure) and self.output().strip():
            print("--- the program's output:\n" + self.output(), flush=True)
        return False

    # --- what it says --------------------------------------------------------

    @staticmethod
    def _read(file):
        file.seek(0)
        return file.read().decode(errors="replace")

    def stdout(self):
        return self._read(self._out)

    def stderr(self):
        return self._read(self._err)

    def output(self):
        """Standard output, then standard error."""
        return self.stdout() + self.stderr()

    # --- its processes -------------------------------------------------------

    def alive(self):
        return self.process.poll() is None

    def state(self):
        """The process's state letter from /proc (R, S, D, Z, ...), or None."""
        try:
            with open(f"/proc/{self.pid}/stat") as stat:
                return stat.read().rsplit(")", 1)[1].split()[0]
        except OSError:
            return None

    def descendants(self):
        """(pid, state, command) of every process below the program."""
        table = {}
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open(f"/proc/{entry}/stat") as stat:
                    text = stat.read()
            except OSError:
                continue
            head, tail = text.rsplit(")", 1)
            fields = tail.split()
            table[int(entry)] = (int(fields[1]), fields[0], head.split("(", 1)[1])
        found, frontier = [], {self.pid}
        while frontier:
            children = [(pid, info) for pid, info in table.items() if info[0] in frontier]
            found += [(pid, info[1], info[2]) for pid, info in children]
            frontier = {pid for pid, _ in children}
        return found

    def defunct(self):
        return [d for d in self.descendants() if d[1] == "Z"]

    # --- its windows ---------------------------------------------------------

    def windows(self, kind=None, title=None):
        """Its top-level windows mapped now."""
        return self.display.windows(pid=self.pid, kind=kind, title=title)

    def wait_for(self, what, predicate, timeout=WAIT):
        """Polls predicate until it gives a true value, which is returned;
        fails when the time is up or the program ends first."""
        end = time.monotonic() + timeout
        while True:
            value = predicate()
            if value:
                return value
            if not self.alive():
                self.skip_if_refused()
                fail(f"the program ended (status {self.process.returncode}) while waiting "
                     f"for {what}")
            if time.monotonic() >= end:
                fail(f"timed out after {timeout:.0f} s waiting for {what}")
            time.sleep(0.05)

    # --- its end -------------------------------------------------------------

    def skip_if_refused(self):
        """A Skip when the launcher said that it cannot run the program here."""
        if self.process.poll() == SKIPPED:
            raise Skip(self.output().strip() or "the platform marker cannot be set here")

    def wait(self, timeout):
        """The exit status, or None when still running after `timeout` s."""
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def finish(self, timeout=WAIT):
        """The exit status once it ends; fails when it does not in time."""
        status = self.wait(timeout)
        if status is None:
            self.kill()
            fail(f"the program did not end within {timeout:.0f} s")
        self.skip_if_refused()
        return status

    def kill(self):
        """Kills it and whatever it started, if still running."""
        if self.alive():
            try:
                os.killpg(self.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            self.process.wait()


def start(binary, display, timeout=30, **options):
    """The program started as Program(binary, display, **options), once its
    first window is mapped and drawn; skipped where the launcher cannot run
    it."""
    program = Program(binary, display, **options)
    try:
        program.wait_for("the first window", lambda: program.windows(kind="normal"), timeout)
    except BaseException:
        program.kill()
        raise
    time.sleep(0.3)  # the first frame is drawn
    return program
