"""A whole interview with the keyboard alone: Tab, Space and Enter only.

From "Старт" in the first window through every "Далее", the hand-over to the
second window, its stages and "Стоп" to the end message, closed with Enter,
and "Заново" back to the first window. After every key the test reads through
AT-SPI which buttons are enabled and which control has the focus: the focus
must never stay on a button that the key press has just disabled, and never
go to "Стоп" by itself.

Usage: keyboard_interview_test.py PROGRAM
"""

import sys

import pyatspi

from xdrive import atspi as p
from xdrive import checks, display, layout, program

END_MESSAGE = "Собеседование окончено!"
# Each bar is named after the heading right above it; the conversation's bar
# has the same heading as the monologue's answer, and the section heading in
# front tells them apart. Named as their labels read, without the colon.
SECOND_BARS = [
    "Подготовка к монологическому ответу",
    "3.1. МОНОЛОГ Ответ по плану выбранного варианта",
    "3.2. БЕСЕДА С УЧАСТНИКОМ Ответ по плану выбранного варианта",
]
SECOND_SECTIONS = "3.1. МОНОЛОГ; 3.2. БЕСЕДА С УЧАСТНИКОМ"
# "Старт", where the second window opens, tells what it holds.
SECOND_DESCRIPTIONS = [SECOND_SECTIONS, "", ""] + [
    f"{stage}: 0:00 из {length}" for stage, length in
    zip(["Подготовка к монологическому ответу", "3.1. МОНОЛОГ. Ответ по плану выбранного варианта"],
        ["1:00", "3:00"])]
LINK = "link"  # the footer link has the focus, no button
BAR = "bar"  # a stage bar has the focus


def state(window):
    names = [b.name for b in p.buttons(window)]
    enabled = [i for i, b in enumerate(p.buttons(window)) if p.has(b, p.ENABLED)]
    focused = [i for i, b in enumerate(p.buttons(window)) if p.has(b, p.FOCUSED)]
    focused += [LINK for link in p.links(window) if p.has(link, p.FOCUSED)]
    focused += [f"{BAR} {i}" for i, bar in enumerate(p.bars(window)) if p.has(bar, p.FOCUSED)]
    return names, enabled, focused


class Examiner:
    def __init__(self, screen):
        self.screen = screen

    def keys(self, *names):
        self.screen.keys(*names)

    def expect(self, window, keys, enabled, focused, what):
        """Presses `keys`, then waits until exactly the buttons at the indexes
        `enabled` are enabled and the button at `focused` (or LINK) has the
        focus."""
        self.keys(*keys)
        if not checks.wait_until(lambda: state(window)[1:] == (enabled, [focused]), 5):
            names, actual_enabled, actual_focused = state(window)
            checks.fail(f"{what}: enabled {actual_enabled}, focused {actual_focused}; expected "
                        f"enabled {enabled}, focused {focused} (buttons {names})")
        print(f"ok: {what}", flush=True)


def interview(examiner, app, windows):
    expect = examiner.expect
    first = p.shown_frame(app, windows.first.caption)
    # First window buttons, in tree order: Старт 0, Стоп 1, Далее 2..5.
    expect(first, [], [0], 0, "Старт has the focus at start-up")
    expect(first, ["space"], [1, 2], 2, "Space on Старт: the focus moves on to the first Далее")
    expect(first, ["Tab"], [1, 2], LINK, "Tab goes on to the footer link")
    expect(first, ["Tab"], [1, 2], 1, "Tab wraps round to Стоп")
    expect(first, ["Tab"], [1, 2], 2, "Tab comes back to the first Далее")
    expect(first, ["space"], [1, 3], 3, "Space: the focus follows to the next Далее")
    expect(first, ["Return"], [1, 4], 4, "Enter works like Space")
    expect(first, ["space"], [1, 5], 5, "Space: the last Далее of the first window")

    # The hand-over. Second window buttons: Старт 0, Стоп 1, Заново 2, Далее 3, 4.
    examiner.keys("space")
    second = p.shown_frame(app, windows.second.caption)
    names = [bar.name for bar in p.bars(second)]
    checks.expect(names == SECOND_BARS,
                  f"the second window's bars are named {names}, expected {SECOND_BARS}")
    descriptions = [b.description for b in p.buttons(second)]
    checks.expect(descriptions == SECOND_DESCRIPTIONS, f"the second window's buttons are "
                  f"described as {descriptions}, expected {SECOND_DESCRIPTIONS}")
    expect(second, [], [0], 0, "the second window opens with the focus on Старт")
    expect(second, ["Tab"], [0], LINK, "Tab from Старт reaches the footer link")
    expect(second, ["Tab"], [0], 0, "and Tab comes back to Старт")
    expect(second, ["space"], [1, 3], 3, "Space on Старт: the focus moves on to Далее")
    expect(second, ["space"], [1, 4], 4, "Space: the next Далее")
    checks.expect(second.description == "",
                  f"the second window is described as {second.description!r}")
    # The conversation has no Далее: its bar takes the focus, where the
    # screen reader names the stage and Space does nothing, never Стоп.
    conversation = f"{BAR} 2"
    expect(second, ["space"], [1], conversation,
           "Space on the last Далее: the focus moves on to the conversation's bar")
    expect(second, ["space"], [1], conversation, "a second Space there does nothing")
    expect(second, ["Return"], [1], conversation, "nor does Enter")
    checks.expect(not p.shown(app, pyatspi.ROLE_ALERT), "a key on the bar ended the interview")
    expect(second, ["Tab"], [1], 1, "Tab from the bar reaches Стоп")

    examiner.keys("space")
    alert = p.wait_for("the end message box", lambda: p.shown(app, pyatspi.ROLE_ALERT))[0]
    texts = [label.name for label in p.labels(alert)]
    checks.expect(END_MESSAGE in texts, f"the box reads {texts}, expected {END_MESSAGE!r}")
    print("ok: Space on Стоп shows the end message", flush=True)
    examiner.keys("Return")
    p.wait_for("Enter to close the box", lambda: not p.shown(app, pyatspi.ROLE_ALERT))
    expect(second, [], [2], 2, "after the box the focus is on Заново")
    end_line = p.label_starting(second, "Время окончания")
    checks.expect(end_line is not None and end_line.rstrip().endswith(tuple("0123456789")),
                  f"no end time in the second window: {end_line!r}")

    examiner.keys("space")
    first = p.shown_frame(app, windows.first.caption)
    expect(first, [], [0], 0, "Заново: the first window is back with the focus on Старт")
    print("all checks passed", flush=True)


def main(binary):
    with display.Display() as screen, p.Session(screen), \
            program.start(binary, screen, env=p.PROGRAM_ENV, unset=p.PROGRAM_UNSET):
        interview(Examiner(screen), p.application(), layout.load())


if __name__ == "__main__":
    checks.run(main, sys.argv[1])
