#!/usr/bin/env python3
"""Measures Chronetta side by side with the same-look reference, a plain
GTK program that draws the same first window, under the conditions an
examiner's workstation meets, for each toolkit Chronetta is built on (GTK+ 2
and GTK 3, each against a reference on its own toolkit), and prints a table
(build, condition, figure, Chronetta, reference, ratio, goal); bench/run.sh
builds the programs, starts a private X display and calls this.

Usage: bench.py --build TOOLKIT=DIR [--build TOOLKIT=DIR] --out FILE --xvfb-pid PID [--short]
  TOOLKIT: gtk2 or gtk3, the toolkit the build in DIR is on
"""

import argparse
import datetime
import os
import platform
import pwd
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from xdrive import layout

from measure import (BenchError, Watched, bounding_box, callgrind_total, counter_delta,
                     differing_pixels, in_parallel, lateness, ppm_pixels, quartiles, run_tick_log,
                     thread_counters, tick_clusters, vm_hwm_kib)

FULL = dict(warmup=3, rounds=25, idle_s=60, count_ticks=20, late_ticks=100, headless_s=5,
            callgrind_runs=3, bus_rounds=15)
SHORT = dict(warmup=1, rounds=3, idle_s=5, count_ticks=4, late_ticks=10, headless_s=1,
             callgrind_runs=1, bus_rounds=3)

# The toolkits a build can be on, and what the table calls each.
TOOLKITS = {"gtk2": "GTK+ 2", "gtk3": "GTK 3"}

# The conditions, each a key and what the table calls it.
CONDITIONS = (
    ("a", "(a) idle, two cores"),
    ("b", "(b) program and X server on one core"),
    ("c", "(c) loaded: every core busy"),
    ("d", "(d) unprivileged user, no nice"),
)
# Goals on start-up time and CPU time hold where nothing else runs; under
# load only start-up has one, a looser one.
STARTUP_GOAL = {"a": 1.05, "b": 1.05, "c": 1.10, "d": 1.05}
CPU_GOAL = {"a": 1.05, "b": 1.05, "d": 1.05}
MEMORY_GOAL = 1.03
INSTRUCTIONS_GOAL = 1.02
# Tick lateness as it is today, where the machine is not loaded.
LATENESS_GOALS = {"a", "b", "d"}
UNPRIVILEGED_UID = 65534  # nobody


def say(text):
    print(f"bench: {text}", file=sys.stderr, flush=True)


class Row:
    def __init__(self, build, condition, figure, ours, reference="—", ratio="—", goal="",
                 met=None):
        self.cells = [build, condition, figure, ours, reference, ratio, goal,
                      "" if met is None else ("met" if met else "**missed**")]

    @property
    def met(self):
        return self.cells[-1]


class Build:
    """One build of Chronetta and the benchmark's programs, on one toolkit."""

    def __init__(self, toolkit, path):
        self.key, self.title = toolkit, TOOLKITS[toolkit]
        self.path = path
        self.chronetta = os.path.join(path, "bin", "chronetta")
        self.same_look = self.tool("same_look_window")

    def tool(self, name):
        return os.path.join(self.path, "bench", name)


def spread(values, fmt):
    median, q1, q3 = quartiles(values)
    return f"{fmt.format(median)} ({fmt.format(q1)}–{fmt.format(q3)})"


class Condition:
    """Sets the machine up as a condition asks while it is entered: the X
    server pinned, busy loops, another user. `prefix` runs a measured program
    (or the probe that starts it) as the condition wants it run."""

    def __init__(self, key, title, xvfb_pid):
        self.key, self.title, self.xvfb_pid = key, title, xvfb_pid
        self.prefix = []
        self.who = pwd.getpwuid(os.geteuid()).pw_name
        self._loops = []
        self._home = None

    def _pin_server(self, cpus):
        subprocess.run(["taskset", "-a", "-p", "-c", cpus, str(self.xvfb_pid)], check=True,
                       stdout=subprocess.DEVNULL)

    def __enter__(self):
        if self.key == "b":
            self._pin_server("0")
            self.prefix = ["taskset", "-c", "0"]
        elif self.key == "c":
            # Plain busy loops at normal priority, one per processor, free to
            # run anywhere: other programs keeping the machine busy.
            self._loops = [subprocess.Popen([sys.executable, "-c", "while True: pass"])
                           for _ in range(os.cpu_count() or 1)]
            time.sleep(0.5)
        elif self.key == "d" and os.geteuid() == 0:
            # nobody, with a home of its own as any user has.
            self._home = tempfile.mkdtemp(prefix="chronetta-bench-home.")
            os.chown(self._home, UNPRIVILEGED_UID, UNPRIVILEGED_UID)
            self.prefix = ["setpriv", f"--reuid={UNPRIVILEGED_UID}",
                           f"--regid={UNPRIVILEGED_UID}", "--clear-groups", "--inh-caps=-all",
                           "env", f"HOME={self._home}"]
            self.who = pwd.getpwuid(UNPRIVILEGED_UID).pw_name
        return self

    def __exit__(self, *unused):
        if self.key == "b":
            self._pin_server(f"0-{(os.cpu_count() or 1) - 1}")
        for loop in self._loops:
            loop.kill()
            loop.wait()
        if self._home:
            shutil.rmtree(self._home, ignore_errors=True)
        return False


class Bench:
    def __init__(self, builds, mode, xvfb_pid):
        self.builds = builds
        self.mode = mode
        self.xvfb_pid = xvfb_pid
        # The toolkit-free tools, from the first build.
        self.tool = builds[0].tool
        # Where Chronetta's first window has "Старт" and its first bar (client
        # pixels), and the intervals of stage 1 and of the 600 ms stage (3.1
        # preparation), as the build exports the windows' layouts.
        windows = layout.load(os.path.join(builds[0].path, "layout", "layout.json"))
        self.start_button = windows.first.button("Старт")
        self.first_bar = windows.first.bars()[0].rect
        self.first_stage_ms = windows.first.intervals["Timer1"]
        self.preparation_ms = windows.second.intervals["Timer1"]
        self.rows = []
        self.floors = {}
        self.users = {}

    def watch(self, condition, argv, quiet_ms=None, prefix=()):
        return Watched(self.tool("xprobe"), argv, [*prefix, *condition.prefix], quiet_ms)

    def context_title(self):
        """The Build cell of rows that set the two builds side by side."""
        return " against ".join(b.title for b in reversed(self.builds))

    # The look: both first windows as the X server has them.
    def look(self, condition, build):
        say(f"{build.title}: the look: both first windows, pixel by pixel")
        folder = tempfile.mkdtemp(prefix="chronetta-bench-look.")
        os.chmod(folder, 0o777)
        try:
            pictures = []
            for name, argv in (("chronetta", [build.chronetta]), ("same-look", [build.same_look])):
                watched = self.watch(condition, argv)
                path = os.path.join(folder, name + ".ppm")
                watched.shot(path)
                watched.quit()
                pictures.append(ppm_pixels(path))
        finally:
            shutil.rmtree(folder, ignore_errors=True)
        differing = differing_pixels(*pictures)
        self.rows.append(Row(build.title, "all",
                             "Look: pixels of the first window unlike the reference's",
                             f"{differing:,} of 480,000", "same-look window", "—", "0",
                             differing == 0))

    # Instructions until painted: callgrind counts them, whatever the machine does.
    def instructions(self, condition):
        runs = self.mode["callgrind_runs"]
        folder = tempfile.mkdtemp(prefix="chronetta-bench-callgrind.")
        counts = {}
        try:
            for build in self.builds:
                for round_index in range(runs):
                    for name, argv in (("chronetta", [build.chronetta]),
                                       ("same-look", [build.same_look])):
                        say(f"{build.title}: instructions until painted (callgrind): {name}, "
                            f"run {round_index + 1} of {runs}")
                        stem = f"{folder}/{build.key}.{name}.{round_index}"
                        # A log per process: the program's own is counted, not
                        # that of a child it forks (GTK 3 may try to start a
                        # session bus).
                        valgrind = ["valgrind", "--tool=callgrind", f"--log-file={stem}.log.%p",
                                    f"--callgrind-out-file={stem}.out.%p"]
                        # Under valgrind painting runs tens of times slower: the
                        # window counts as painted once it has been quiet for 3 s,
                        # and nothing runs after that until it is ended.
                        watched = self.watch(condition, valgrind + argv, quiet_ms=3000)
                        watched.quit()
                        counts.setdefault((build.key, name), []).append(
                            callgrind_total(f"{stem}.log.{watched.pid}"))
        finally:
            shutil.rmtree(folder, ignore_errors=True)
        median = {key: quartiles(values)[0] for key, values in counts.items()}
        figure = f"Instructions until the first window is painted (callgrind, {runs} runs each)"
        for build in self.builds:
            ours, theirs = median[(build.key, "chronetta")], median[(build.key, "same-look")]
            ratio = ours / theirs
            self.rows.append(Row(build.title, "all", figure, f"{ours / 1e6:.2f} M",
                                 f"same-look window: {theirs / 1e6:.2f} M", f"{ratio:.3f}×",
                                 f"≤ {INSTRUCTIONS_GOAL:.2f}×", ratio <= INSTRUCTIONS_GOAL))
        if len(self.builds) == 2:
            old, new = self.builds
            ours, theirs = median[(new.key, "chronetta")], median[(old.key, "chronetta")]
            self.rows.append(Row(self.context_title(), "all", figure + " (context)",
                                 f"{ours / 1e6:.2f} M",
                                 f"Chronetta on {old.title}: {theirs / 1e6:.2f} M",
                                 f"{ours / theirs:.3f}×"))

    def _startup_runs(self, condition, programs, rounds, prefix=(), what="start-up and memory"):
        """Starts the programs run by run in turn, the order rotated each
        round, after the warm-up rounds; for each, its runs' (map ms,
        painted ms, VmHWM MiB, CPU ms)."""
        names = list(programs)
        runs = {name: [] for name in names}
        total = self.mode["warmup"] + rounds
        for round_index in range(total):
            if round_index % 5 == 0:
                say(f"{condition.title}: {what}, round {round_index + 1} of {total}")
            shift = round_index % len(names)
            for name in names[shift:] + names[:shift]:
                watched = self.watch(condition, programs[name], prefix=prefix)
                hwm = vm_hwm_kib(watched.pid)
                cpu_ms = watched.quit()  # nothing runs after the paint: CPU until painted
                if round_index >= self.mode["warmup"]:
                    runs[name].append((watched.map_ms, watched.painted_ms, hwm / 1024, cpu_ms))
        return runs

    def _compare(self, runs, build_title, condition_title, figure, index, ours_key,
                 reference_key, reference_label, fmt, unit, goal=None):
        ours = [run[index] for run in runs[ours_key]]
        theirs = [run[index] for run in runs[reference_key]]
        ratios = [a / b for a, b in zip(ours, theirs)]
        median_ratio = quartiles(ratios)[0]
        self.rows.append(Row(build_title, condition_title, figure, spread(ours, fmt) + unit,
                             f"{reference_label}: " + spread(theirs, fmt) + unit,
                             spread(ratios, "{:.3f}") + "×", f"≤ {goal:.2f}×" if goal else "",
                             None if goal is None else median_ratio <= goal))

    # Start-up time, CPU time and peak memory, run by run in turn, every
    # build's programs in one rotation.
    def startup(self, condition):
        programs = {}
        for build in self.builds:
            programs |= {(build.key, "chronetta"): [build.chronetta],
                         (build.key, "same-look"): [build.same_look],
                         (build.key, "label"): [build.tool("label_window")],
                         (build.key, "bare"): [build.tool("bare_window")]}
        runs = self._startup_runs(condition, programs, self.mode["rounds"])
        labels = {"same-look": "same-look window", "label": "one-label window",
                  "bare": "bare window"}
        key = condition.key
        for build in self.builds:
            def compare(figure, index, reference, fmt, unit, goal=None):
                self._compare(runs, build.title, condition.title, figure, index,
                              (build.key, "chronetta"), (build.key, reference),
                              labels[reference], fmt, unit, goal)

            count = len(runs[(build.key, "chronetta")])
            compare(f"Start-up: exec → first window mapped ({count} runs each)", 0, "same-look",
                    "{:.1f}", " ms", STARTUP_GOAL.get(key))
            compare("Start-up: exec → first window painted", 1, "same-look", "{:.1f}", " ms")
            compare("Start-up: CPU time until painted", 3, "same-look", "{:.1f}", " ms",
                    CPU_GOAL.get(key))
            compare("Peak memory (VmHWM) once painted", 2, "same-look", "{:.2f}", " MiB",
                    MEMORY_GOAL)
            for context in ("label", "bare"):
                compare("Start-up: exec → first window mapped (context)", 0, context, "{:.1f}",
                        " ms")
            compare("Peak memory (VmHWM) once painted (context)", 2, "label", "{:.2f}", " MiB")
        if len(self.builds) == 2:
            old, new = self.builds
            for figure, index, fmt, unit in (
                    ("Start-up: exec → first window mapped (context)", 0, "{:.1f}", " ms"),
                    ("Start-up: CPU time until painted (context)", 3, "{:.1f}", " ms"),
                    ("Peak memory (VmHWM) once painted (context)", 2, "{:.2f}", " MiB")):
                self._compare(runs, self.context_title(), condition.title, figure, index,
                              (new.key, "chronetta"), (old.key, "chronetta"),
                              f"Chronetta on {old.title}", fmt, unit)

    # Start-up of a build whose accessibility bridge looks for D-Bus (GTK 3
    # always loads it): without a session bus, with a session bus that has
    # no accessibility bus, and with both, as a desktop has them.
    def buses(self, condition, build):
        rounds = self.mode["bus_rounds"]
        with tempfile.TemporaryDirectory(prefix="chronetta-bench-bus.") as folder:
            # A session bus that can start no service: the accessibility bus
            # is not there to be asked for.
            bare_config = os.path.join(folder, "bare-session.conf")
            with open(bare_config, "w") as config:
                # The policy of Debian's session bus, without its service folders.
                config.write("<busconfig><type>session</type>"
                             f"<listen>unix:dir={folder}</listen><auth>EXTERNAL</auth>"
                             "<policy context='default'>"
                             "<allow send_destination='*' eavesdrop='true'/>"
                             "<allow eavesdrop='true'/><allow own='*'/></policy></busconfig>\n")
            setups = (("no D-Bus session bus", None),
                      ("a session bus without the accessibility bus",
                       ["dbus-daemon", f"--config-file={bare_config}"]),
                      ("a session bus and the accessibility bus",
                       ["dbus-daemon", "--session"]))
            for what, daemon in setups:
                bus = None
                prefix = ["env", "-u", "DBUS_SESSION_BUS_ADDRESS", "-u", "AT_SPI_BUS_ADDRESS"]
                if daemon:
                    bus = subprocess.Popen(
                        [*daemon, "--nofork", "--nopidfile", "--print-address=1"],
                        stdout=subprocess.PIPE, stdin=subprocess.DEVNULL, text=True,
                        start_new_session=True)
                    address = bus.stdout.readline().strip()
                    if not address:
                        raise BenchError(f"{daemon[0]} gave no address")
                    prefix += [f"DBUS_SESSION_BUS_ADDRESS={address}"]
                try:
                    programs = {"chronetta": [build.chronetta], "same-look": [build.same_look]}
                    runs = self._startup_runs(condition, programs, rounds, prefix,
                                              f"{build.title} start-up with {what}")
                finally:
                    if bus is not None:
                        # The bus and what it started (the accessibility bus).
                        os.killpg(bus.pid, signal.SIGTERM)
                        bus.wait()
                for figure, index, fmt, unit in (
                        (f"Start-up with {what}: exec → first window mapped ({rounds} runs each)",
                         0, "{:.1f}", " ms"),
                        (f"Start-up with {what}: exec → first window painted", 1, "{:.1f}",
                         " ms")):
                    self._compare(runs, build.title, condition.title, figure, index, "chronetta",
                                  "same-look", "same-look window", fmt, unit)

    # Wake-ups while the first window waits, side by side.
    def idle(self, condition, build):
        seconds = self.mode["idle_s"]
        say(f"{build.title}, {condition.title}: idle, {seconds} s with the first window shown")
        ours = self.watch(condition, [build.chronetta])
        theirs = self.watch(condition, [build.same_look])
        time.sleep(1)
        before = [thread_counters(w.pid) for w in (ours, theirs)]
        repaints = in_parallel(lambda: ours.damage(seconds), lambda: theirs.damage(seconds))
        after = [thread_counters(w.pid) for w in (ours, theirs)]
        ours.quit()
        theirs.quit()
        delta = [counter_delta(b, a) for b, a in zip(before, after)]
        self.rows.append(Row(build.title, condition.title, f"Idle: wake-ups in {seconds} s",
                             str(delta[0]["voluntary"]),
                             f"same-look window: {delta[1]['voluntary']}", "—", "0",
                             delta[0]["voluntary"] == 0))
        self.rows.append(Row(build.title, condition.title, f"Idle: repaints in {seconds} s",
                             str(len(repaints[0])), f"same-look window: {len(repaints[1])}"))

    def _count(self, watched, ticks, interval_ms):
        time.sleep(1.5)  # the click's own repaints and the pointer's leaving settle
        # Counting starts and ends half an interval after a tick, so that
        # exactly `ticks` ticks fall between the two readings.
        recent = watched.damage(1.5 * interval_ms / 1000)
        if not recent:
            raise BenchError(f"{watched.name}: the stage does not tick")
        now = time.monotonic() * 1000
        begin = recent[-1][0] + interval_ms / 2
        while begin < now + 50:
            begin += interval_ms
        time.sleep((begin - now) / 1000)
        before = thread_counters(watched.pid)
        rects = watched.damage(ticks * interval_ms / 1000)
        after = thread_counters(watched.pid)
        watched.quit()
        clusters = tick_clusters(rects, interval_ms / 3)
        if not clusters:
            raise BenchError(f"{watched.name}: no tick repainted anything")
        delta = counter_delta(before, after)
        boxes = [bounding_box(cluster) for cluster in clusters]
        return dict(ticks=len(clusters), wakeups=delta["voluntary"] / len(clusters),
                    cpu_us=delta["cpu_ns"] / len(clusters) / 1000, boxes=boxes)

    # A counting stage seen from outside, against the same-look window whose
    # first bar counts on a plain GLib timeout.
    def counting(self, condition, build):
        ticks = self.mode["count_ticks"]
        interval = self.first_stage_ms
        say(f"{build.title}, {condition.title}: counting stage, {ticks} ticks of {interval} ms")
        watched = self.watch(condition, [build.chronetta])
        x = watched.left + self.start_button.centre[0]
        y = watched.top + self.start_button.centre[1]
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1", "mousemove", "0", "0"],
                       check=True)
        ours = self._count(watched, ticks, interval)
        theirs = self._count(self.watch(condition, [build.same_look, str(interval)]), ticks,
                             interval)
        bar = self.first_bar

        def area(result):
            def inside(box):
                return (box[0] >= bar[0] and box[1] >= bar[1]
                        and box[0] + box[2] <= bar[0] + bar[2]
                        and box[1] + box[3] <= bar[1] + bar[3])
            largest = max(result["boxes"], key=lambda b: b[2] * b[3])
            where = "the bar only" if all(inside(b) for b in result["boxes"]) else "more than the bar"
            return largest[2] * largest[3], f"{largest[2]}×{largest[3]} px, {where}", where

        ours_area, theirs_area = area(ours), area(theirs)
        reference = "same-look window on a GLib timeout"
        title = condition.title
        self.rows.append(Row(build.title, title,
                             f"Counting stage: wake-ups per tick ({ours['ticks']} ticks)",
                             f"{ours['wakeups']:.2f}", f"{reference}: {theirs['wakeups']:.2f}",
                             f"{ours['wakeups'] / theirs['wakeups']:.2f}×" if theirs["wakeups"] else "—",
                             "1", ours["wakeups"] <= 1 + 1 / ours["ticks"] + 1e-9))
        self.rows.append(Row(build.title, title, "Counting stage: CPU time per tick",
                             f"{ours['cpu_us']:.0f} µs",
                             f"{reference}: {theirs['cpu_us']:.0f} µs",
                             f"{ours['cpu_us'] / theirs['cpu_us']:.2f}×"))
        self.rows.append(Row(build.title, title,
                             "Counting stage: area repainted per tick (largest)",
                             ours_area[1], f"{reference}: {theirs_area[1]}",
                             f"{ours_area[0] / theirs_area[0]:.2f}×", "the bar only",
                             ours_area[2] == "the bar only"))

    # Tick punctuality of a 600 ms stage, stamped inside each program.
    def punctuality(self, condition, build):
        ticks = self.mode["late_ticks"]
        interval = self.preparation_ms
        say(f"{build.title}, {condition.title}: tick punctuality, {ticks} ticks of {interval} ms")
        timeout = ticks * interval / 1000 + 60
        runs = [
            lambda: run_tick_log(condition.prefix + [build.tool("tick_probe"), str(ticks)],
                                 timeout),
            lambda: run_tick_log(condition.prefix + [build.same_look, str(interval),
                                                     str(ticks)], timeout),
            lambda: run_tick_log(condition.prefix + [self.tool("timer_floor"),
                                                     str(interval), str(ticks)], timeout),
        ]
        # On one core the three would take turns at every tick: one at a time.
        logs = [run() for run in runs] if condition.key == "b" else in_parallel(*runs)
        ours, glib, floor = (lateness(*log, interval) for log in logs)
        self.floors[f"{condition.title}, beside {build.title}"] = floor
        reference = "same-look window on a GLib timeout"
        for name, pick, goal in (("median", lambda v: quartiles(v)[0], 0.5), ("maximum", max, 5.0)):
            a, b = pick(ours[0]), pick(glib[0])
            with_goal = condition.key in LATENESS_GOALS
            self.rows.append(Row(build.title, condition.title,
                                 f"Tick lateness, {name} ({len(ours[0])} ticks of {interval} ms)",
                                 f"{a:.3f} ms", f"{reference}: {b:.3f} ms",
                                 f"{a / b:.2f}×" if b > 0 else "—",
                                 f"≤ {goal} ms" if with_goal else "", a <= goal if with_goal else None))
        kind = "measured" if ours[2] else f"estimated from {ticks} ticks"
        self.rows.append(Row(build.title, condition.title,
                             f"Whole 100-tick {interval} ms stage: longer than "
                             f"{interval // 10} s by ({kind})",
                             f"{ours[1]:.1f} ms", f"{reference}: {glib[1]:.1f} ms",
                             f"{ours[1] / glib[1]:.2f}×" if glib[1] > 0 else "—"))

    # The headless backend.
    def headless(self):
        seconds = self.mode["headless_s"]
        say(f"headless backend: scripted interviews for {seconds} s")
        result = subprocess.run([self.tool("headless_rate"), str(seconds)], capture_output=True,
                                text=True, timeout=seconds + 60)
        if result.returncode != 0:
            raise BenchError(f"headless_rate ended with {result.returncode}: {result.stderr}")
        values = dict(line.split() for line in result.stdout.splitlines())
        rate = int(values["interviews"]) / float(values["seconds"])
        speed = int(values["virtual_ms"]) / 1000 / float(values["seconds"])
        self.rows.append(Row("headless", "all",
                             "Headless backend: whole scripted interviews per second",
                             f"{rate:,.0f}"))
        self.rows.append(Row("headless", "all",
                             "Headless backend: virtual time per second of real time",
                             f"{speed / 3600:,.0f} h"))

    def run(self):
        for key, title in CONDITIONS:
            with Condition(key, title, self.xvfb_pid) as condition:
                self.users[title] = condition.who
                if key == "a":
                    for build in self.builds:
                        self.look(condition, build)
                    self.instructions(condition)
                self.startup(condition)
                if key == "a":
                    for build in self.builds:
                        if build.key == "gtk3":
                            self.buses(condition, build)
                for build in self.builds:
                    self.idle(condition, build)
                    self.counting(condition, build)
                    self.punctuality(condition, build)
        self.headless()

    def table(self, started_load, short):
        head = ["Build", "Condition", "Figure", "Chronetta", "Reference", "Ratio", "Goal", ""]
        lines = ["| " + " | ".join(head) + " |", "|" + "---|" * len(head)]
        lines += ["| " + " | ".join(row.cells) + " |" for row in self.rows]
        met = sum(row.met == "met" for row in self.rows)
        goals = sum(row.met != "" for row in self.rows)
        cpu = next((line.split(":", 1)[1].strip() for line in open("/proc/cpuinfo")
                    if line.startswith("model name")), platform.machine())
        commit = subprocess.run(["git", "rev-parse", "--short", "HEAD"], capture_output=True,
                                text=True).stdout.strip() or "unknown"
        modules = {"gtk2": "gtk+-2.0", "gtk3": "gtk+-3.0"}
        gtk = ", ".join(f"{build.title} " + subprocess.run(
            ["pkg-config", "--modversion", modules[build.key]], capture_output=True,
            text=True).stdout.strip() for build in self.builds)
        floors = "; ".join(f"{title}: median {quartiles(floor[0])[0]:.3f} ms, maximum "
                           f"{max(floor[0]):.3f} ms" for title, floor in self.floors.items())
        users = "; ".join(f"{title}: {who}" for title, who in self.users.items())
        ratio_note = ("Ratios are the median of the run-by-run ratios (Chronetta over the "
                      "reference started right before or after it), with their interquartile range.")
        return "\n".join([
            f"Goals met: {met} of {goals}." + (" **Short run: the figures are rough.**" if short else ""),
            "",
            *lines,
            "",
            "Times and sizes: median (interquartile range). " + ratio_note,
            "",
            f"- Commit {commit}, {datetime.datetime.now().strftime('%Y-%m-%d %H:%M')}, "
            f"{gtk}, Xvfb 1920×1080×24, no window manager.",
            f"- Machine: {os.cpu_count()} × {cpu}; load average {started_load} at the start, "
            f"{' '.join(f'{v:.2f}' for v in os.getloadavg())} at the end.",
            f"- Every program ran at nice {os.nice(0)}; the measured programs ran as {users}.",
            f"- The machine's floor for tick lateness (a bare timerfd loop, no toolkit, run beside "
            f"them): {floors}.",
            "",
        ])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True, action="append",
                        help="TOOLKIT=DIR: a build on gtk2 or gtk3")
    parser.add_argument("--out", required=True)
    parser.add_argument("--xvfb-pid", required=True, type=int)
    parser.add_argument("--short", action="store_true")
    args = parser.parse_args()
    started_load = " ".join(f"{v:.2f}" for v in os.getloadavg())
    builds = []
    for given in args.build:
        toolkit, _, path = given.partition("=")
        if toolkit not in TOOLKITS or not path:
            parser.error(f"--build {given}: expected gtk2=DIR or gtk3=DIR")
        builds.append(Build(toolkit, path))
    builds.sort(key=lambda build: list(TOOLKITS).index(build.key))
    bench = Bench(builds, SHORT if args.short else FULL, args.xvfb_pid)
    try:
        bench.run()
    except (BenchError, OSError, subprocess.SubprocessError, ValueError, KeyError) as error:
        print(f"bench: the benchmark broke: {error}", file=sys.stderr)
        return 1
    text = bench.table(started_load, args.short)
    print(text)
    with open(args.out, "w") as out:
        out.write("# Chronetta beside plain GTK programs with the same look\n\n"
                  "Written by `bench/run.sh`" + (" --short" if args.short else "") +
                  "; see [README.md](README.md) for what each figure means.\n\n" + text)
    say(f"table written to {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
