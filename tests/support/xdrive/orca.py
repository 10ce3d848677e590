"""The screen reader itself on the test's display: Orca with a private
preferences folder, speaking through a speech-dispatcher of the test's own
whose output module is the dummy one on ALSA's null device, so nothing is
heard. Orca's debug log is the transcript: it is written to a terminal of
the test's own (a pty, where Python writes line by line) and read as it
comes, so that a test can wait for an utterance.

Orca refuses to start while another Orca of the same user runs anywhere on
the machine (and --replace would kill that one, a real user's screen reader
too). As root it runs in a process namespace of its own, where it sees no
other; as another user it starts only when no other Orca of that user runs.

Needs a Session (xdrive.atspi) first. Skips where Orca or speech-dispatcher
is missing or Orca does not start."""

import os
import pty
import re
import shutil
import subprocess
import tempfile
import threading
import time

from .checks import fail, skip
from .display import _end_with_parent

# Orca 43 and older say the first, Orca 48 only the second.
STARTED = ("ORCA: Startup complete", "ORCA: Starting Atspi main event loop")
# One utterance, which may run over several lines of the log.
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'(?: voice=\w+)?\s*\{", re.S)
SPEAKING = "SPEECH OUTPUT: '"


class Utterance:
    def __init__(self, when, text):
        self.when, self.text = when, text

    def __repr__(self):
        return repr(self.text)


class ScreenReader:
    """Orca and its speech server on `display`; `utterances` is what Orca has
    said so far, in order."""

    def __init__(self, display, start_timeout=60.0):
        for program in ("orca", "speech-dispatcher"):
            if shutil.which(program) is None:
                skip(f"{program} is not installed (scripts/deps.sh installs it)")
        self._folder = tempfile.TemporaryDirectory(prefix="chronetta-orca-")
        folder = self._folder.name
        config = os.path.join(folder, "speechd")
        os.makedirs(os.path.join(config, "modules"))
        with open(os.path.join(config, "speechd.conf"), "w") as conf:
            conf.write('AddModule "dummy" "sd_dummy" ""\nDefaultModule dummy\n'
                       'AudioOutputMethod "alsa"\nAudioALSADevice "null"\n')
        socket = os.path.join(folder, "speechd.sock")
        env = display.environment()
        # Orca's own settings, caches and runtime files stay in the folder;
        # English role names, the program's texts as they are.
        env.update(HOME=folder, XDG_RUNTIME_DIR=folder, XDG_CONFIG_HOME=folder + "/config",
                   XDG_DATA_HOME=folder + "/data", XDG_CACHE_HOME=folder + "/cache",
                   GSETTINGS_BACKEND="memory", LANG="C.UTF-8", LANGUAGE="",
                   SPEECHD_ADDRESS="unix_socket:" + socket)
        env.pop("LC_ALL", None)
        self.utterances = []
        self._lines = []
        self._log = open(os.path.join(folder, "speechd.log"), "w")
        self.speech = subprocess.Popen(
            ["speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir", config,
             "--communication-method", "unix_socket", "--socket-path", socket,
             "--log-dir", folder],
            env=env, stdin=subprocess.DEVNULL, stdout=self._log, stderr=self._log,
            start_new_session=True, preexec_fn=_end_with_parent)
        _wait(lambda: os.path.exists(socket) or self.speech.poll() is not None, 10)
        if not os.path.exists(socket):
            self.stop()
            skip("speech-dispatcher did not start: " + self._read("speechd.log")[-2000:])
        terminal, self._terminal = pty.openpty()
        alone = (["unshare", "--pid", "--fork", "--mount-proc", "--kill-child"]
                 if os.geteuid() == 0 else [])
        self.orca = subprocess.Popen(
            alone + ["orca", "--user-prefs", folder + "/prefs", "--debug-file", "/dev/stdout"],
            env=env, stdin=subprocess.DEVNULL, stdout=self._terminal, stderr=self._log,
            start_new_session=True, preexec_fn=_end_with_parent)
        os.close(self._terminal)
        self._reader = threading.Thread(target=self._read_log, args=(terminal,), daemon=True)
        self._reader.start()
        if not _wait(lambda: any(mark in line for line in self._lines for mark in STARTED)
                     or self.orca.poll() is not None, start_timeout):
            self.stop()
            skip(f"Orca did not start within {start_timeout:.0f} s: "
                 + "\n".join(self._lines[-20:]))
        if self.orca.poll() is not None:
            said = "\n".join(self._lines[-20:]) + self._read("speechd.log")[-2000:]
            self.stop()
            skip("Orca ended at start-up: " + said)

    def _read(self, name):
        with open(os.path.join(self._folder.name, name), errors="replace") as file:
            return file.read()

    def _read_log(self, terminal):
        pending = b""
        utterance = None  # the lines of an utterance not yet ended
        while True:
            try:
                data = os.read(terminal, 65536)
            except OSError:
                break
            if not data:
                break
            pending += data
            *lines, pending = pending.split(b"\n")
            for raw in lines:
                line = raw.decode(errors="replace").rstrip("\r")
                self._lines.append(line)
                if utterance is None and SPEAKING not in line:
                    continue
                # Orca indents the further lines of a message.
                utterance = line if utterance is None else utterance + "\n" + line.strip()
                found = SPOKEN.search(utterance)
                if found:
                    self.utterances.append(Utterance(time.monotonic(), found.group(1)))
                    utterance = None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

    def stop(self):
        for process in (getattr(self, "orca", None), self.speech):
            if process is not None and process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self._log.close()

    def save_log(self, path):
        """Writes Orca's whole debug log so far to `path`."""
        with open(path, "w") as file:
            file.write("\n".join(self._lines) + "\n")

    # --- what it said -----------------------------------------------------

    def mark(self):
        """A place in the transcript: what is said from now on comes after it."""
        return len(self.utterances)

    def said(self, since=0):
        """The texts said since `since`, in order."""
        return [u.text for u in self.utterances[since:]]

    def wait_until_said(self, pattern, since=0, timeout=10.0):
        """The first utterance since `since` that matches the regular
        expression `pattern`, once said, or None after `timeout` s."""
        return _wait(lambda: next((u.text for u in self.utterances[since:]
                                   if re.search(pattern, u.text)), None), timeout)

    def wait_said(self, what, pattern, since=0, timeout=10.0):
        """Waits until an utterance since `since` matches the regular
        expression `pattern`; returns it. Fails naming `what` otherwise."""
        found = self.wait_until_said(pattern, since, timeout)
        if found is None:
            fail(f"Orca did not say {what} within {timeout:.0f} s (/{pattern}/); it said "
                 f"{self.said(since)}")
        return found

    def wait_said_together(self, what, pattern, since=0, timeout=10.0):
        """As wait_said, for a text that one Orca says in one utterance and
        another in several: `pattern` is matched against everything said
        since `since`, the utterances joined by line breaks."""
        found = _wait(lambda: re.search(pattern, "\n".join(self.said(since))), timeout)
        if found is None:
            fail(f"Orca did not say {what} within {timeout:.0f} s (/{pattern}/); it said "
                 f"{self.said(since)}")
        return found.group(0)

    def quiet(self, seconds):
        """Waits until Orca has said nothing for `seconds`."""
        while True:
            last = self.utterances[-1].when if self.utterances else 0.0
            wait = last + seconds - time.monotonic()
            if wait <= 0:
                return
            time.sleep(wait)


def _wait(predicate, timeout, step=0.05):
    end = time.monotonic() + timeout
    while True:
        value = predicate()
        if value or time.monotonic() >= end:
            return value
        time.sleep(step)
