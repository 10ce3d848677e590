"""The first window as a screen reader reads it, at start-up and after "Старт".

Every control with its caption, "Старт" described by the window's section
headings, each stage bar named after its stage heading with its value 0..100
and described by its time, each "Далее" described by the stage it ends and
that time, the footer as a link to the site, which buttons are enabled, and
the message box that ends the interview, read out as an alert named by its
message and the three result lines.

Usage: first_window_test.py PROGRAM    (SITE_ADDRESS: the site's address)
"""

import os
import sys

import pyatspi

from xdrive import atspi as p
from xdrive import checks, display, layout, program

HEADINGS = [
    "Подготовка к чтению вслух. Чтение текста про себя:",
    "Чтение текста вслух:",
    "Подготовка к пересказу текста:",
    "Задание по тексту. Пересказ. Ответ на вопрос:",
]
# A heading names its stage without the colon that leads to the bar.
STAGES = [h.rstrip(":") for h in HEADINGS]
BUTTONS = ["Старт", "Стоп", "Далее", "Далее", "Далее", "Далее"]
# Each stage's time: elapsed of its length, in the scale marks' terms.
TIMES = ["0:00 из 2:00", "0:00 из 2:00", "0:00 из 2:00", "0:00 из 3:00"]
SECTIONS = "1. ЧТЕНИЕ ТЕКСТА; 2. ВЫПОЛНЕНИЕ ЗАДАНИЯ ПО ТЕКСТУ"
# "Старт", where the window opens, tells what the window holds.
DESCRIPTIONS = [SECTIONS, ""] + [f"{stage}: {time}" for stage, time in zip(STAGES, TIMES)]
LABELS = [
    "1. ЧТЕНИЕ ТЕКСТА",
    "Предложить обучающемуся познакомиться с текстом для чтения вслух",
    HEADINGS[0], "00:00", "1:00", "2:00",
    HEADINGS[1], "00:00", "1:00", "2:00",
    HEADINGS[2], "00:00", "1:00", "2:00",
    "2. ВЫПОЛНЕНИЕ ЗАДАНИЯ ПО ТЕКСТУ",
    HEADINGS[3], "00:00", "1:00", "2:00", "3:00",
    "Время начала ответа обучающегося: ",
    "Время окончания ответа обучающегося: ",
    "Длительность ответа обучающегося: ",
]
END_MESSAGE = "Собеседование окончено!"
RESULT_PREFIXES = ["Время начала ответа обучающегося: ", "Время окончания ответа обучающегося: ",
                   "Длительность ответа обучающегося: "]


def bar_report(window):
    return [(bar.name, p.value(bar)) for bar in p.bars(window)]


def main(binary):
    with display.Display() as screen, p.Session(screen), \
            program.start(binary, screen, env=p.PROGRAM_ENV, unset=p.PROGRAM_UNSET) as running:
        status = read(p.application(), layout.load().first.caption)
        if status:
            print("--- the program's output:\n" + running.output(), flush=True)
        return status


def read(app, title):
    f = checks.Checks()
    window = p.shown_frame(app, title)

    # At start-up.
    f.equal([b.name for b in p.buttons(window)], BUTTONS, "buttons")
    f.equal([l.name for l in p.labels(window)][:-1], LABELS, "labels")
    f.check(p.labels(window)[-1].name.startswith("© 2022 "), "the footer label's caption")
    f.equal(bar_report(window), [(s, (0.0, 0.0, 100.0)) for s in STAGES], "bars at start-up")
    for bar, heading in zip(p.bars(window), HEADINGS):
        targets = [r.getTarget(0).name for r in bar.getRelationSet()
                   if r.getRelationType() == pyatspi.RELATION_LABELLED_BY]
        f.equal(targets, [heading], f"the label of bar {bar.name!r}")
    f.equal([b.description for b in p.buttons(window)], DESCRIPTIONS, "button descriptions")
    f.equal([b.description for b in p.bars(window)], TIMES, "bar descriptions")
    # Not the window as well: a screen reader would say it twice.
    f.equal(window.description, "", "the window's description")
    links = p.links(window)
    if f.equal(len(links), 1, "links"):
        link = links[0]
        f.check(link.name.startswith("© 2022 "), f"the link's name: {link.name!r}")
        f.equal(p.link_address(link), os.environ["SITE_ADDRESS"], "the link's address")
        f.equal(p.action_names(link), ["click"], "the link's actions")
        f.check(p.has(link, pyatspi.STATE_FOCUSABLE), "the link takes the keyboard focus")
    f.equal(p.enabled_captions(window), ["Старт"], "enabled buttons at start-up")
    focused = p.focused_button(window)
    f.equal(focused and focused.name, "Старт", "focused button at start-up")

    # After "Старт": the first stage runs.
    start = p.buttons(window)[0]
    p.press(start)
    p.wait_for("the first Далее to be enabled",
               lambda: p.enabled_captions(window) == ["Стоп", "Далее"])
    f.check(not p.has(start, p.ENABLED), "Старт is reported disabled after the start")
    start_line = p.wait_for("the start time", lambda: p.label_starting(window, "Время начала"))
    f.check(len(start_line) == len("Время начала ответа обучающегося: ") + 8,
            f"start line with a time: {start_line!r}")
    first = p.bars(window)[0]
    p.wait_for("the first bar to advance", lambda: p.value(first)[0] >= 1, timeout=5)
    f.equal([v[1:] for _, v in bar_report(window)], [(0.0, 100.0)] * 4, "bar ranges")
    f.equal([v[0] for _, v in bar_report(window)[1:]], [0.0] * 3, "values of the waiting bars")
    focused = p.focused_button(window)
    f.check(focused is not None and p.has(focused, p.ENABLED),
            "the focus moved from Старт on to an enabled button")

    # "Стоп": the end message is an alert a screen reader reads out.
    p.press(p.buttons(window)[1])
    alert = p.wait_for("the end message box", lambda: p.shown(app, pyatspi.ROLE_ALERT))[0]
    f.check(END_MESSAGE in [l.name for l in p.labels(alert)],
            f"the alert reads {END_MESSAGE!r}: {[l.name for l in p.labels(alert)]}")
    # Named by its message and the result lines, which a screen reader
    # speaks as the box opens; described by nothing, or they would come twice.
    message, *lines = alert.name.split("\n")
    f.equal(message, END_MESSAGE, "the first line of the alert's name")
    f.equal([line[:len(prefix)] for line, prefix in zip(lines, RESULT_PREFIXES)],
            RESULT_PREFIXES, f"the alert is named by the result lines: {lines}")
    f.equal(alert.description, "", "the alert's description")
    f.check(all(len(line) == len(prefix) + 8 for line, prefix in zip(lines, RESULT_PREFIXES)),
            f"each result line with its time: {lines}")
    ok = p.buttons(alert)
    f.check(len(ok) == 1 and p.has(ok[0], p.ENABLED), "the alert has one enabled button")
    p.press(ok[0])
    p.wait_for("the box to close", lambda: not p.shown(app, pyatspi.ROLE_ALERT))
    f.equal(p.enabled_captions(window), ["Старт"], "enabled buttons after Стоп")
    f.equal([v[0] for _, v in bar_report(window)], [0.0] * 4, "bars after Стоп")
    return f.status()


if __name__ == "__main__":
    checks.run(main, sys.argv[1])
