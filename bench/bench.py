#!/usr/bin/env python3
"""Measures Chronetta against the floor of what GTK+ 2 can do and prints a
table (figure, Chronetta, reference, ratio, goal); bench/run.sh builds the
programs, starts a private X display and calls this.

Usage: bench.py --build DIR --out FILE [--short]
"""

import argparse
import datetime
import os
import platform
import subprocess
import sys
import time

from measure import (BenchError, Watched, bounding_box, counter_delta, in_parallel, lateness,
                     quartiles, run_tick_log, thread_counters, tick_clusters, vm_hwm_kib)

# Where Chronetta's first window has "Старт" and its first bar (client pixels).
START_BUTTON = (616, 16, 75, 33)
FIRST_BAR = (32, 128, 664, 20)
FIRST_STAGE_MS = 1200
PREPARATION_31_MS = 600

FULL = dict(warmup=3, rounds=25, idle_s=60, count_ticks=20, late_ticks=100, headless_s=5)
SHORT = dict(warmup=1, rounds=3, idle_s=5, count_ticks=4, late_ticks=10, headless_s=1)


def say(text):
    print(f"bench: {text}", file=sys.stderr, flush=True)


class Row:
    def __init__(self, figure, ours, reference="—", ratio="—", goal="", met=None):
        self.cells = [figure, ours, reference, ratio, goal,
                      "" if met is None else ("met" if met else "**missed**")]


def spread(values, fmt):
    median, q1, q3 = quartiles(values)
    return f"{fmt.format(median)} ({fmt.format(q1)}–{fmt.format(q3)})"


class Bench:
    def __init__(self, build, mode):
        self.mode = mode
        self.tool = lambda name: os.path.join(build, "bench", name)
        self.chronetta = os.path.join(build, "bin", "chronetta")
        self.rows = []

    def watch(self, argv):
        return Watched(self.tool("xprobe"), argv)

    # 1 and 2: start-up time and peak memory, run by run in turn.
    def startup(self):
        programs = {"chronetta": [self.chronetta], "label": [self.tool("label_window")],
                    "bare": [self.tool("bare_window")]}
        names = list(programs)
        runs = {name: [] for name in names}
        total = self.mode["warmup"] + self.mode["rounds"]
        for round_index in range(total):
            say(f"start-up and memory, round {round_index + 1} of {total}"
                f"{' (warm-up)' if round_index < self.mode['warmup'] else ''}")
            shift = round_index % len(names)
            for name in names[shift:] + names[:shift]:
                watched = self.watch(programs[name])
                hwm = vm_hwm_kib(watched.pid)
                cpu_ms = watched.quit()  # nothing runs after the paint: CPU until painted
                if round_index >= self.mode["warmup"]:
                    runs[name].append((watched.map_ms, watched.painted_ms, hwm / 1024, cpu_ms))

        def compare(figure, index, reference, fmt, unit, goal=None):
            ours = [run[index] for run in runs["chronetta"]]
            theirs = [run[index] for run in runs[reference]]
            ratios = [a / b for a, b in zip(ours, theirs)]
            median_ratio = quartiles(ratios)[0]
            label = {"label": "one-label window", "bare": "bare window"}[reference]
            self.rows.append(Row(figure, spread(ours, fmt) + unit,
                                 f"{label}: " + spread(theirs, fmt) + unit,
                                 spread(ratios, "{:.2f}") + "×",
                                 f"≤ {goal:.2f}× one-label" if goal else "",
                                 None if goal is None else median_ratio <= goal))

        count = len(runs["chronetta"])
        compare(f"1. Start-up: exec → first window mapped ({count} runs each)", 0, "label",
                "{:.1f}", " ms", 1.15)
        compare("1. Start-up: exec → first window mapped", 0, "bare", "{:.1f}", " ms")
        compare("1. Start-up: exec → first window painted", 1, "label", "{:.1f}", " ms")
        compare("1. Start-up: CPU time until painted (all threads)", 3, "label", "{:.1f}", " ms")
        compare("2. Peak memory (VmHWM) once the first window is shown", 2, "label", "{:.2f}",
                " MiB", 1.15)
        compare("2. Peak memory (VmHWM) once the first window is shown", 2, "bare", "{:.2f}",
                " MiB")

    # 3: wake-ups while the first window waits, Chronetta and the label window side by side.
    def idle(self):
        seconds = self.mode["idle_s"]
        say(f"idle: {seconds} s with the first window shown")
        ours, theirs = self.watch([self.chronetta]), self.watch([self.tool("label_window")])
        time.sleep(1)
        before = [thread_counters(w.pid) for w in (ours, theirs)]
        repaints = in_parallel(lambda: ours.damage(seconds), lambda: theirs.damage(seconds))
        after = [thread_counters(w.pid) for w in (ours, theirs)]
        ours.quit()
        theirs.quit()
        delta = [counter_delta(b, a) for b, a in zip(before, after)]
        self.rows.append(Row(f"3. Idle: wake-ups in {seconds} s (all threads)",
                             str(delta[0]["voluntary"]),
                             f"one-label window: {delta[1]['voluntary']}", "—", "0",
                             delta[0]["voluntary"] == 0))
        self.rows.append(Row(f"3. Idle: repaints in {seconds} s", str(len(repaints[0])),
                             f"one-label window: {len(repaints[1])}"))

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

    # 4: a counting stage seen from outside; the reference is a bare bar on a GLib timeout.
    def counting(self):
        ticks = self.mode["count_ticks"]
        say(f"counting stage: {ticks} ticks of {FIRST_STAGE_MS} ms")
        watched = self.watch([self.chronetta])
        x = watched.left + START_BUTTON[0] + START_BUTTON[2] // 2
        y = watched.top + START_BUTTON[1] + START_BUTTON[3] // 2
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1", "mousemove", "0", "0"],
                       check=True)
        ours = self._count(watched, ticks, FIRST_STAGE_MS)
        theirs = self._count(self.watch([self.tool("bar_window"), str(FIRST_STAGE_MS)]), ticks,
                             FIRST_STAGE_MS)

        def area(result):
            def inside(box):
                return (box[0] >= FIRST_BAR[0] and box[1] >= FIRST_BAR[1]
                        and box[0] + box[2] <= FIRST_BAR[0] + FIRST_BAR[2]
                        and box[1] + box[3] <= FIRST_BAR[1] + FIRST_BAR[3])
            largest = max(result["boxes"], key=lambda b: b[2] * b[3])
            where = "the bar only" if all(inside(b) for b in result["boxes"]) else "more than the bar"
            return largest[2] * largest[3], f"{largest[2]}×{largest[3]} px, {where}", where

        ours_area, theirs_area = area(ours), area(theirs)
        reference = f"bar on a GLib timeout"
        self.rows.append(Row(f"4. Counting stage: wake-ups per tick ({ours['ticks']} ticks)",
                             f"{ours['wakeups']:.2f}", f"{reference}: {theirs['wakeups']:.2f}",
                             f"{ours['wakeups'] / theirs['wakeups']:.2f}×" if theirs["wakeups"] else "—",
                             "1", ours["wakeups"] <= 1 + 1 / ours["ticks"] + 1e-9))
        self.rows.append(Row("4. Counting stage: CPU time per tick", f"{ours['cpu_us']:.0f} µs",
                             f"{reference}: {theirs['cpu_us']:.0f} µs",
                             f"{ours['cpu_us'] / theirs['cpu_us']:.2f}×"))
        self.rows.append(Row("4. Counting stage: area repainted per tick (largest)", ours_area[1],
                             f"{reference}: {theirs_area[1]}",
                             f"{ours_area[0] / theirs_area[0]:.2f}×", "the bar only",
                             ours_area[2] == "the bar only"))

    # 5: tick punctuality of a 600 ms stage, measured inside each program, all three at once.
    def punctuality(self):
        ticks = self.mode["late_ticks"]
        say(f"tick punctuality: {ticks} ticks of {PREPARATION_31_MS} ms")
        timeout = ticks * PREPARATION_31_MS / 1000 + 60
        logs = in_parallel(
            lambda: run_tick_log([self.tool("tick_probe"), str(ticks)], timeout),
            lambda: run_tick_log([self.tool("bar_window"), str(PREPARATION_31_MS), str(ticks)],
                                 timeout),
            lambda: run_tick_log([self.tool("timer_floor"), str(PREPARATION_31_MS), str(ticks)],
                                 timeout))
        ours, glib, floor = (lateness(*log, PREPARATION_31_MS) for log in logs)
        reference = "plain GLib timeout"
        self.floor = floor
        for name, pick, goal in (("median", lambda v: quartiles(v)[0], 0.5), ("maximum", max, 5.0)):
            a, b = pick(ours[0]), pick(glib[0])
            self.rows.append(Row(f"5. Tick lateness, {name} ({len(ours[0])} ticks of 600 ms)",
                                 f"{a:.3f} ms", f"{reference}: {b:.3f} ms",
                                 f"{a / b:.2f}×" if b > 0 else "—", f"≤ {goal} ms", a <= goal))
        kind = "measured" if ours[2] else f"estimated from {ticks} ticks"
        self.rows.append(Row(f"5. Whole 100-tick 600 ms stage: longer than 60 s by ({kind})",
                             f"{ours[1]:.1f} ms", f"{reference}: {glib[1]:.1f} ms",
                             f"{ours[1] / glib[1]:.2f}×" if glib[1] > 0 else "—"))

    # 6: the headless backend.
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
        self.rows.append(Row("6. Headless backend: whole scripted interviews per second",
                             f"{rate:,.0f}"))
        self.rows.append(Row("6. Headless backend: virtual time per second of real time",
                             f"{speed / 3600:,.0f} h"))

    def table(self, started_load, short):
        head = ["Figure", "Chronetta", "Reference", "Ratio", "Goal", ""]
        lines = ["| " + " | ".join(head) + " |", "|" + "---|" * len(head)]
        lines += ["| " + " | ".join(row.cells) + " |" for row in self.rows]
        met = sum(row.cells[5] == "met" for row in self.rows)
        goals = sum(row.cells[5] != "" for row in self.rows)
        floor_median, floor_max = quartiles(self.floor[0])[0], max(self.floor[0])
        cpu = next((line.split(":", 1)[1].strip() for line in open("/proc/cpuinfo")
                    if line.startswith("model name")), platform.machine())
        commit = subprocess.run(["git", "rev-parse", "--short", "HEAD"], capture_output=True,
                                text=True).stdout.strip() or "unknown"
        gtk = subprocess.run(["pkg-config", "--modversion", "gtk+-2.0"], capture_output=True,
                             text=True).stdout.strip()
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
            f"GTK+ {gtk}, Xvfb 1920×1080×24, no window manager.",
            f"- Machine: {os.cpu_count()} × {cpu}; load average {started_load} at the start, "
            f"{' '.join(f'{v:.2f}' for v in os.getloadavg())} at the end.",
            f"- The X server and the measured programs ran at nice {os.nice(0)}"
            f"{' (the highest priority, to keep other work on the machine out of the figures)' if os.nice(0) < 0 else ''}.",
            f"- This machine's floor for tick lateness while it ran (a bare timerfd loop, no "
            f"toolkit): median {floor_median:.3f} ms, maximum {floor_max:.3f} ms.",
            "",
        ])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--short", action="store_true")
    args = parser.parse_args()
    started_load = " ".join(f"{v:.2f}" for v in os.getloadavg())
    bench = Bench(args.build, SHORT if args.short else FULL)
    try:
        bench.startup()
        bench.idle()
        bench.counting()
        bench.punctuality()
        bench.headless()
    except (BenchError, OSError, subprocess.SubprocessError, ValueError, KeyError) as error:
        print(f"bench: the benchmark broke: {error}", file=sys.stderr)
        return 1
    text = bench.table(started_load, args.short)
    print(text)
    with open(args.out, "w") as out:
        out.write("# Chronetta against the floor of GTK+ 2\n\n"
                  "Written by `bench/run.sh`" + (" --short" if args.short else "") +
                  "; see [README.md](README.md) for what each figure means.\n\n" + text)
    say(f"table written to {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
