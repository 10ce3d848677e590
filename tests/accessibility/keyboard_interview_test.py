"""A whole interview with the keyboard alone: Tab, Space and Enter only.

From "Старт" in the first window through every "Далее", the hand-over to the
second window, its stages and "Стоп" to the end message, closed with Enter,
and "Заново" back to the first window. After every key the test reads through
AT-SPI which buttons are enabled and which one has the focus: the focus must
never stay on a button that the key press has just disabled.
"""

import sys

import pyatspi

import atspi_probe as p

FIRST = "Хронетта - версия 1.22.12.29"
SECOND = "Хронетта - версия 1.22.2.9"
END_MESSAGE = "Собеседование окончено!"
# Each bar is named after the heading right above it; the conversation's bar
# has the same heading as the monologue's answer, and the part tells them apart.
SECOND_BARS = [
    "Подготовка к монологическому ответу",
    "3.1. МОНОЛОГ. Ответ по плану выбранного варианта",
    "3.2. БЕСЕДА С УЧАСТНИКОМ. Ответ по плану выбранного варианта",
]
SECOND_DESCRIPTIONS = ["", "", ""] + ["Завершает этап: " + bar for bar in SECOND_BARS[:2]]
LINK = "link"  # the footer link has the focus, no button


def state(window):
    names = [b.name for b in p.buttons(window)]
    enabled = [i for i, b in enumerate(p.buttons(window)) if p.has(b, p.ENABLED)]
    focused = [i for i, b in enumerate(p.buttons(window)) if p.has(b, p.FOCUSED)]
    focused += [LINK for link in p.links(window) if p.has(link, p.FOCUSED)]
    return names, enabled, focused


def expect(window, keys, enabled, focused, what):
    """Presses `keys`, then waits until exactly the buttons at the indexes
    `enabled` are enabled and the button at `focused` (or LINK) has the focus."""
    if keys:
        p.key(*keys)
    try:
        p.wait_for(what, lambda: state(window)[1:] == (enabled, [focused]), timeout=5)
    except TimeoutError:
        names, actual_enabled, actual_focused = state(window)
        raise AssertionError(
            f"{what}: enabled {actual_enabled}, focused {actual_focused}; expected enabled "
            f"{enabled}, focused {focused} (buttons {names})") from None
    print(f"ok: {what}", flush=True)


def main():
    app = p.application()
    first = p.shown_frame(app, FIRST)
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
    p.key("space")
    second = p.shown_frame(app, SECOND)
    names = [bar.name for bar in p.bars(second)]
    if names != SECOND_BARS:
        raise AssertionError(f"the second window's bars are named {names}, expected {SECOND_BARS}")
    descriptions = [b.description for b in p.buttons(second)]
    if descriptions != SECOND_DESCRIPTIONS:
        raise AssertionError(f"the second window's buttons are described as {descriptions}, "
                             f"expected {SECOND_DESCRIPTIONS}")
    expect(second, [], [0], 0, "the second window opens with the focus on Старт")
    expect(second, ["Tab"], [0], LINK, "Tab from Старт reaches the footer link")
    expect(second, ["Tab"], [0], 0, "and Tab comes back to Старт")
    expect(second, ["space"], [1, 3], 3, "Space on Старт: the focus moves on to Далее")
    expect(second, ["space"], [1, 4], 4, "Space: the next Далее")
    expect(second, ["space"], [1], 1, "Space on the last Далее: the focus moves on to Стоп")

    p.key("space")
    alert = p.wait_for("the end message box", lambda: p.shown(app, pyatspi.ROLE_ALERT))[0]
    texts = [label.name for label in p.labels(alert)]
    if END_MESSAGE not in texts:
        raise AssertionError(f"the box reads {texts}, expected {END_MESSAGE!r}")
    print("ok: Space on Стоп shows the end message", flush=True)
    p.key("Return")
    p.wait_for("Enter to close the box", lambda: not p.shown(app, pyatspi.ROLE_ALERT))
    expect(second, [], [2], 2, "after the box the focus is on Заново")
    end_line = p.label_starting(second, "Время окончания")
    if end_line is None or not end_line.rstrip().endswith(tuple("0123456789")):
        raise AssertionError(f"no end time in the second window: {end_line!r}")

    p.key("space")
    first = p.shown_frame(app, FIRST)
    expect(first, [], [0], 0, "Заново: the first window is back with the focus on Старт")
    print("all checks passed", flush=True)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (AssertionError, TimeoutError) as error:
        print("FAIL:", error, flush=True)
        sys.exit(1)
