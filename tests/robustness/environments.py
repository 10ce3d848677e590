#!/usr/bin/env python3
"""The real program in spoiled environments: broken time-zone settings,
foreign or broken locales, no D-Bus, a home it cannot write. In each it must
start, count and show the start time that the zone settings call for.

The wall clock is frozen at 2025-12-15 10:00:00 UTC (libfaketime; the timers'
monotonic clock runs as usual), so the start line must show 10:00:00 where
the zone falls back to UTC and 13:00:00 where it is Moscow's. Its pixels are
compared with those of reference runs in a sound environment.

Usage: environments.py BINARY [CASE...]"""

import os
import sys
import tempfile
import time

from xdrive import checks, display, layout, program
from xdrive.checks import fail, note, wait_until

SANDBOX = os.path.join(os.path.dirname(os.path.abspath(__file__)), "sandbox.sh")
# Only the program gets the frozen clock, not the sandbox's scripts.
FROZEN = program.frozen_clock(1765792800)  # 2025-12-15 10:00:00 UTC
FIRST = layout.load().first
BAR = FIRST.bars()[0].name
# The start line, wide enough for the time after its prefix.
START_LINE = FIRST.control("Label20").rect[:2] + (500, FIRST.control("Label20").height)
SOUND = {"TZ": "UTC", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"}
LOCALE_VARS = ["LANG", "LANGUAGE", "LC_ALL", "LC_TIME", "LC_MESSAGES", "LC_CTYPE"]

# name: (sandbox options, environment, variables to unset, expected zone)
CASES = {
    "tz-unset-localtime-moscow": (["--localtime=Europe/Moscow"], {}, ["TZ"], "MSK"),
    "tz-garbage": ([], {"TZ": "!!garbage!!"}, [], "UTC"),
    "tz-empty": ([], {"TZ": ""}, [], "UTC"),
    "tz-missing-zone": ([], {"TZ": "Nowhere/Missing"}, [], "UTC"),
    "tz-missing-zone-file": ([], {"TZ": ":/nonexistent/zone"}, [], "UTC"),
    "localtime-missing": (["--localtime=missing"], {}, ["TZ"], "UTC"),
    "localtime-unreadable": (["--localtime=unreadable", "--no-dac-override"], {}, ["TZ"], "UTC"),
    "localtime-garbage": (["--localtime=garbage"], {}, ["TZ"], "UTC"),
    "locale-unset": ([], {"TZ": "UTC"}, LOCALE_VARS, "UTC"),
    "locale-invalid": ([], {"TZ": "UTC", "LANG": "xx_YY.BOGUS", "LC_ALL": "no_such_locale"}, [],
                       "UTC"),
    "locale-turkish": ([], {"TZ": "UTC", "LANG": "tr_TR.UTF-8", "LC_ALL": "tr_TR.UTF-8"}, [],
                       "UTC"),
    "locale-arabic": ([], {"TZ": "UTC", "LANG": "ar_EG.UTF-8", "LC_ALL": "ar_EG.UTF-8"}, [],
                      "UTC"),
    "locale-c": ([], {"TZ": "UTC", "LANG": "C", "LC_ALL": "C"}, [], "UTC"),
    "no-dbus": ([], {"TZ": "UTC"}, ["DBUS_SESSION_BUS_ADDRESS"], "UTC"),
    "dbus-dead": ([], {"TZ": "UTC", "DBUS_SESSION_BUS_ADDRESS": "unix:path=/nonexistent/bus"}, [],
                  "UTC"),
    "home-readonly": (["--home=readonly"], {"TZ": "UTC"}, [], "UTC"),
    "home-full": (["--home=full"], {"TZ": "UTC"}, [], "UTC"),
    # Neither Tahoma nor any sans face: fontconfig falls back to the one face
    # it has, a serif; or there is no font at all. The pictures differ from
    # the references then, so only the rest is checked.
    "fonts-serif-only": ([], {"TZ": "UTC", "FONTCONFIG_FILE": "{fonts}/serif-only.conf"}, [],
                         None),
    "fonts-none": ([], {"TZ": "UTC", "FONTCONFIG_FILE": "{fonts}/none.conf"}, [], None),
}
SERIF = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"
REFERENCES = {"UTC": {**SOUND}, "MSK": {**SOUND, "TZ": "Europe/Moscow"}}


def font_configs(folder):
    """fontconfig set-ups with a single serif face and with no font."""
    for name in ("serif", "empty", "cache"):
        os.mkdir(os.path.join(folder, name))
    os.symlink(SERIF, os.path.join(folder, "serif", "DejaVuSerif.ttf"))
    for conf, fonts in (("serif-only.conf", "serif"), ("none.conf", "empty")):
        with open(os.path.join(folder, conf), "w") as out:
            out.write('<?xml version="1.0"?>\n<fontconfig><dir>%s/%s</dir>'
                      '<cachedir>%s/cache</cachedir></fontconfig>\n' % (folder, fonts, folder))


def edges_clean(first):
    """Whether the window's outermost columns and rows show only the
    background: no text runs off the window's edge."""
    right = first.picture((FIRST.width - 3, 0, 3, FIRST.height))
    bottom = first.picture((0, FIRST.height - 3, FIRST.width, 3))
    return len({right[i:i + 4] for i in range(0, len(right), 4)} |
               {bottom[i:i + 4] for i in range(0, len(bottom), 4)}) == 1


def run(binary, screen, options, env, unset):
    """Starts the program, presses Старт, checks that stage 1 counts, and
    returns the picture of the start line; ends the program."""
    with program.start(binary, screen, launcher=[SANDBOX, *options, "--"], env=env, unset=unset,
                       wrapper=FROZEN) as running:
        first = display.Form(screen, FIRST)
        window = screen.window_titled(FIRST.caption)
        want = (first.left, first.top, FIRST.width, FIRST.height)
        if screen.geometry(window) != want:
            fail("the first window is at %s, expected %s" % (screen.geometry(window), want))
        if not edges_clean(first):
            fail("something is drawn on the window's right or bottom edge")
        empty = first.bar_row(BAR)
        first.press("Старт")
        if not wait_until(lambda: first.bar_fill(BAR, empty) != 0, 5):
            fail("stage 1 does not count after Старт")
        if first.bar_fill(BAR, empty) < 0:
            fail("stage 1's bar does not fill from its left end")
        picture = first.picture(START_LINE)
        running.process.terminate()
        if running.wait(5) is None:
            fail("the program did not end on SIGTERM")
        return picture, running.output()


def main():
    binary, wanted = sys.argv[1], sys.argv[2:] or list(CASES)
    failures = []
    fonts = tempfile.TemporaryDirectory()
    font_configs(fonts.name)
    with fonts, display.Display() as screen:
        references = {zone: run(binary, screen, [], env, LOCALE_VARS)[0]
                      for zone, env in REFERENCES.items()}
        if references["UTC"] == references["MSK"]:
            fail("the reference start lines do not differ: the frozen clock is not in effect")
        for name in wanted:
            options, env, unset, zone = CASES[name]
            env = {k: v.replace("{fonts}", fonts.name) for k, v in env.items()}
            started = time.monotonic()
            picture, output = run(binary, screen, options, env, unset)
            if zone is None:
                verdict = "starts and counts, nothing past the window's edges"
            elif picture == references[zone]:
                verdict = "starts and counts, start line as in %s" % zone
            else:
                verdict = "WRONG START LINE (expected as in %s)" % zone
                failures.append(name)
            note("| %s | %s | %.1f s |%s"
                   % (name, verdict, time.monotonic() - started,
                      (" output: " + output.strip().replace("\n", " / ")) if output.strip()
                      else ""))
    if failures:
        fail("wrong start line in: " + ", ".join(failures))


if __name__ == "__main__":
    checks.run(main)
