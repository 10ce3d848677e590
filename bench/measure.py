"""What bench.py measures with: programs watched through xprobe, the kernel's
per-thread counters, tick logs and small statistics."""

import os
import statistics
import subprocess
import threading


class BenchError(Exception):
    """The benchmark itself broke (a tool failed or said something unexpected)."""


class Watched:
    """A program started under xprobe: its exec-to-map and exec-to-painted
    times, its pid, and on request the areas it repaints."""

    def __init__(self, xprobe, argv, prefix=(), quiet_ms=None):
        """`prefix` runs xprobe itself (and so the program) under another
        command: taskset, setpriv. `quiet_ms`: how long the window must go
        without a repaint to count as painted."""
        self.name = os.path.basename(argv[-1] if argv[0] == "valgrind" else argv[0])
        quiet = ["--quiet", str(quiet_ms)] if quiet_ms else []
        self._proc = subprocess.Popen([*prefix, xprobe, *quiet, "--", *argv],
                                      stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                                      bufsize=1)
        try:
            self.pid = int(self._expect("pid")[0])
            mapped = self._expect("mapped")
            self.map_ms = float(mapped[0])
            self.left, self.top = int(mapped[2]), int(mapped[3])
            self.painted_ms = float(self._expect("painted")[0])
        except BaseException:
            self._proc.kill()
            self._proc.wait()
            raise

    def _expect(self, word):
        line = self._proc.stdout.readline()
        parts = line.split()
        if not parts or parts[0] != word:
            raise BenchError(f"xprobe on {self.name}: expected '{word}', got {line.strip()!r}")
        return parts[1:]

    def damage(self, seconds):
        """Repainted rectangles during `seconds`: (ms since exec, x, y, w, h)."""
        self._proc.stdin.write(f"damage {seconds}\n")
        self._proc.stdin.flush()
        rects = []
        while True:
            line = self._proc.stdout.readline()
            parts = line.split()
            if parts[:1] == ["end"]:
                return rects
            if parts[:1] != ["rect"] or len(parts) != 6:
                raise BenchError(f"xprobe on {self.name}: unexpected {line.strip()!r}")
            rects.append((float(parts[1]), *map(int, parts[2:])))

    def shot(self, path):
        """Writes what the window shows to `path` (binary PPM)."""
        self._proc.stdin.write(f"shot {path}\n")
        self._proc.stdin.flush()
        self._expect("shot")

    def quit(self):
        """Ends the program; returns the CPU time (ms) all its threads used."""
        self._proc.stdin.write("quit\n")
        self._proc.stdin.flush()
        cpu_ms = float(self._expect("exit")[1])
        self._proc.wait(timeout=10)
        if self._proc.returncode != 0:
            raise BenchError(f"xprobe on {self.name} ended with {self._proc.returncode}")
        return cpu_ms


def in_parallel(*calls):
    """Runs the calls at once, each in a thread; returns their results in order."""
    results = [None] * len(calls)
    errors = []

    def run(index, call):
        try:
            results[index] = call()
        except BaseException as error:  # reported below, in the caller's thread
            errors.append(error)

    threads = [threading.Thread(target=run, args=(i, c)) for i, c in enumerate(calls)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    if errors:
        raise errors[0]
    return results


def vm_hwm_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise BenchError(f"no VmHWM for pid {pid}")


def thread_counters(pid):
    """Sums over all threads: voluntary and involuntary context switches and
    CPU time (ns, from schedstat); also the set of thread ids."""
    total = {"voluntary": 0, "involuntary": 0, "cpu_ns": 0, "tids": set()}
    base = f"/proc/{pid}/task"
    for tid in os.listdir(base):
        try:
            with open(f"{base}/{tid}/status") as status:
                for line in status:
                    if line.startswith("voluntary_ctxt_switches:"):
                        total["voluntary"] += int(line.split()[1])
                    elif line.startswith("nonvoluntary_ctxt_switches:"):
                        total["involuntary"] += int(line.split()[1])
            with open(f"{base}/{tid}/schedstat") as schedstat:
                total["cpu_ns"] += int(schedstat.read().split()[0])
        except FileNotFoundError:  # the thread ended meanwhile
            continue
        total["tids"].add(tid)
    return total


def counter_delta(before, after):
    return {key: after[key] - before[key] for key in ("voluntary", "involuntary", "cpu_ns")} | {
        "threads_changed": before["tids"] != after["tids"]}


def ppm_pixels(path):
    """The pixels of a binary PPM as bytes, three per pixel."""
    with open(path, "rb") as image:
        data = image.read()
    magic, width, height, depth, pixels = data.split(maxsplit=4)
    if magic != b"P6" or depth != b"255" or len(pixels) != int(width) * int(height) * 3:
        raise BenchError(f"{path} is not an RGB picture")
    return pixels


def differing_pixels(a, b):
    """How many pixels of two pictures of the same size differ."""
    return sum(a[i:i + 3] != b[i:i + 3] for i in range(0, len(a), 3))


def callgrind_total(log_path):
    """The instructions valgrind's callgrind counted, from its log."""
    with open(log_path) as log:
        for line in log:
            if "Collected :" in line:
                return int(line.split(":")[-1])
    raise BenchError(f"callgrind counted nothing ({log_path})")


def run_tick_log(argv, timeout):
    """Runs a program that prints 'start MS' and 'tick N MS' lines; returns the
    start time and the tick times."""
    result = subprocess.run(argv, capture_output=True, text=True, timeout=timeout)
    if result.returncode != 0:
        raise BenchError(f"{' '.join(argv)} ended with {result.returncode}: {result.stderr.strip()}")
    start, ticks = None, []
    for line in result.stdout.splitlines():
        parts = line.split()
        if parts[:1] == ["start"]:
            start = float(parts[1])
        elif parts[:1] == ["tick"]:
            ticks.append(float(parts[2]))
    if start is None or not ticks:
        raise BenchError(f"{' '.join(argv)} printed no tick log")
    return start, ticks


def lateness(start, ticks, interval_ms, total_ticks=100):
    """Each tick's lateness against one interval after the previous delivery
    (from the second tick on), and the excess length of a whole stage of
    `total_ticks` ticks: measured when the log has them all, else scaled."""
    late = [b - a - interval_ms for a, b in zip(ticks, ticks[1:])]
    excess = ticks[-1] - start - len(ticks) * interval_ms
    measured = len(ticks) >= total_ticks
    if not measured:
        excess = excess * total_ticks / len(ticks)
    return late, excess, measured


def tick_clusters(rects, gap_ms):
    """Groups repaints that belong to one tick: rectangles closer than gap_ms."""
    clusters = []
    for rect in sorted(rects):
        if clusters and rect[0] - clusters[-1][-1][0] < gap_ms:
            clusters[-1].append(rect)
        else:
            clusters.append([rect])
    return clusters


def bounding_box(rects):
    left = min(r[1] for r in rects)
    top = min(r[2] for r in rects)
    right = max(r[1] + r[3] for r in rects)
    bottom = max(r[2] + r[4] for r in rects)
    return left, top, right - left, bottom - top


def quartiles(values):
    """Median and the interquartile range (25th and 75th percentiles)."""
    values = sorted(values)
    if len(values) < 2:
        return values[0], values[0], values[0]
    q1, q2, q3 = statistics.quantiles(values, n=4, method="inclusive")
    return q2, q1, q3
