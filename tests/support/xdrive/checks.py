"""How a test of the real program fails, skips, waits and reports.

A test's main function runs under run(): a Failure ends it with status 1
and its message, a Skip with status 77 (what CTest counts as skipped)."""

import sys
import time

SKIPPED = 77


class Failure(Exception):
    """A check failed; the test ends with status 1."""


class Skip(Exception):
    """The test cannot run here; it ends with status 77."""


def fail(message):
    raise Failure(message)


def skip(why):
    raise Skip(why)


def expect(condition, message):
    if not condition:
        raise Failure(message)


def note(message):
    print(message, flush=True)


def wait_until(predicate, timeout, step=0.05):
    """Calls predicate until it gives a true value or `timeout` seconds
    pass; returns its last value."""
    end = time.monotonic() + timeout
    while True:
        value = predicate()
        if value or time.monotonic() >= end:
            return value
        time.sleep(step)


def wait_for(what, predicate, timeout=10.0):
    """Like wait_until, but a Failure naming `what` when the time is up."""
    value = wait_until(predicate, timeout)
    if not value:
        fail(f"timed out after {timeout:.0f} s waiting for {what}")
    return value


class Checks:
    """Collects failed checks, so that one run reports all of them; `verbose`
    prints the passed ones too."""

    def __init__(self, verbose=False):
        self.messages = []
        self.verbose = verbose

    def check(self, condition, message):
        """Records `message` as a failure unless `condition` holds."""
        if not condition:
            self.messages.append(message)
            print("FAIL: " + message, flush=True)
        elif self.verbose:
            print("ok: " + message, flush=True)
        return condition

    def equal(self, actual, expected, what):
        return self.check(actual == expected, f"{what}: {actual!r}, expected {expected!r}")

    def status(self):
        if self.messages:
            print(f"{len(self.messages)} check(s) failed", flush=True)
            return 1
        print("all checks passed", flush=True)
        return 0


def run(main, *args):
    """Runs a test's main function and exits with its status: its return
    value (0 when None), 1 on a Failure, 77 on a Skip."""
    try:
        status = main(*args)
    except Failure as failure:
        print(f"FAIL: {failure}", flush=True)
        sys.exit(1)
    except Skip as skipped:
        print(f"SKIPPED: {skipped}", flush=True)
        sys.exit(SKIPPED)
    sys.exit(status or 0)
