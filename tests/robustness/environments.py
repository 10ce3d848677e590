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

import xharness as h

FROZEN = {
    "LD_PRELOAD": h.FAKETIME_LIB,
    "FAKETIME_FMT": "%s",  # seconds since the epoch: no zone in the way
    "FAKETIME": "1765792800",
    "FAKETIME_DONT_FAKE_MONOTONIC": "1",
    "FAKETIME_DISABLE_SHM": "1",
}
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


def edges_clean(xv):
    """Whether the window's outermost columns and rows show only the
    background: no text runs off the window's edge."""
    right = xv.window_picture((h.WINDOW_W - 3, 0, 3, h.WINDOW_H))
    bottom = xv.window_picture((0, h.WINDOW_H - 3, h.WINDOW_W, 3))
    return len({right[i:i + 4] for i in range(0, len(right), 4)} |
               {bottom[i:i + 4] for i in range(0, len(bottom), 4)}) == 1


def run(binary, xv, options, env, unset):
    """Starts the program, presses Старт, checks that stage 1 counts, and
    returns the picture of the start line; ends the program."""
    # Only the program gets the frozen clock, not the sandbox's scripts.
    frozen = ["env"] + ["%s=%s" % item for item in FROZEN.items()]
    program = h.start_and_wait(binary, xv, sandbox_options=options, env=env, unset=unset,
                               wrapper=frozen)
    try:
        window = xv.window_titled(h.TITLE1)
        if xv.geometry(window) != (h.WINDOW_LEFT, h.WINDOW_TOP, h.WINDOW_W, h.WINDOW_H):
            h.fail("the first window is at %s" % (xv.geometry(window),))
        if not edges_clean(xv):
            h.fail("something is drawn on the window's right or bottom edge")
        empty = h.bar_row(xv, h.FORM1_BARS[0])
        xv.click(h.WINDOW_LEFT + h.FORM1_START[0], h.WINDOW_TOP + h.FORM1_START[1])
        if not h.wait_until(lambda: h.bar_fill(xv, h.FORM1_BARS[0], empty) != 0, 5):
            h.fail("stage 1 does not count after Старт")
        if h.bar_fill(xv, h.FORM1_BARS[0], empty) < 0:
            h.fail("stage 1's bar does not fill from its left end")
        picture = xv.window_picture(h.START_LINE)
        program.process.terminate()
        if program.wait(5) is None:
            h.fail("the program did not end on SIGTERM")
        return picture, program.output()
    finally:
        program.kill()


def main():
    binary, wanted = sys.argv[1], sys.argv[2:] or list(CASES)
    failures = []
    fonts = tempfile.TemporaryDirectory()
    font_configs(fonts.name)
    with fonts, h.Xvfb() as xv:
        references = {zone: run(binary, xv, [], env, LOCALE_VARS)[0]
                      for zone, env in REFERENCES.items()}
        if references["UTC"] == references["MSK"]:
            h.fail("the reference start lines do not differ: the frozen clock is not in effect")
        for name in wanted:
            options, env, unset, zone = CASES[name]
            env = {k: v.replace("{fonts}", fonts.name) for k, v in env.items()}
            started = time.monotonic()
            picture, output = run(binary, xv, options, env, unset)
            if zone is None:
                verdict = "starts and counts, nothing past the window's edges"
            elif picture == references[zone]:
                verdict = "starts and counts, start line as in %s" % zone
            else:
                verdict = "WRONG START LINE (expected as in %s)" % zone
                failures.append(name)
            h.note("| %s | %s | %.1f s |%s"
                   % (name, verdict, time.monotonic() - started,
                      (" output: " + output.strip().replace("\n", " / ")) if output.strip()
                      else ""))
    if failures:
        h.fail("wrong start line in: " + ", ".join(failures))


if __name__ == "__main__":
    main()
