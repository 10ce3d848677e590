"""What a blind examiner hears: Orca itself reads a whole interview that is
driven by keys alone, and its transcript is checked.

Orca runs on the test's display and D-Bus session with speech-dispatcher on
a null audio device (xdrive.orca); every utterance is taken from its debug
log. The interview: "Старт", the first window's stages one after another,
the hand-over, the monologue's preparation waited out to its end, the
answer, the conversation, a stray second Space, "Стоп" reached by Tab, and
the end box, on a desktop with a window manager (openbox), as an examiner
has one. Checked: each stage is heard by its heading as it starts, with its
time; the time comes again as it runs; a bar running out is heard; the
second window says once what it holds; after the last "Далее" the focus is
not on "Стоп", a second Space ends nothing and "where am I" (keypad Enter)
tells the time; the end box reads its message and the three result lines;
each bar's heading is heard once. Takes about 80 s, most of it the
monologue's one-minute preparation.

Written for every Orca that Debian 11 to 13 carry (3.38, 43, 48), as
tests/packaging/orca_root_test.sh runs it in each.

Usage: orca_interview_test.py PROGRAM
"""

import os
import re
import shutil
import sys

from xdrive import atspi as p
from xdrive import checks, display, program
from xdrive.orca import ScreenReader

FIRST_STAGES = [
    ("Подготовка к чтению вслух. Чтение текста про себя", "2:00"),
    ("Чтение текста вслух", "2:00"),
    ("Подготовка к пересказу текста", "2:00"),
    ("Задание по тексту. Пересказ. Ответ на вопрос", "3:00"),
]
PREPARATION = "Подготовка к монологическому ответу"
ANSWER = "3.1. МОНОЛОГ. Ответ по плану выбранного варианта"
CONVERSATION_HEADING = "Ответ по плану выбранного варианта"
SECTIONS = "3.1. МОНОЛОГ; 3.2. БЕСЕДА С УЧАСТНИКОМ"
WINDOW_MANAGER = ["openbox", "--sm-disable"]
# A button's role as Orca names it: "push button" up to Orca 43, "button" since.
BUTTON = "(?:push )?button"
END_MESSAGE = "Собеседование окончено!"
RESULTS = [r"Время начала ответа обучающегося: \d\d:\d\d:\d\d",
           r"Время окончания ответа обучающегося: \d\d:\d\d:\d\d",
           r"Длительность ответа обучающегося: \d\d:\d\d:\d\d"]


def status(stage, elapsed, length):
    return re.escape(f"{stage}: {elapsed} из {length}")


class Examiner:
    def __init__(self, screen, reader):
        self.screen, self.reader = screen, reader

    def press(self, key, what):
        """Presses `key`; returns the mark from which Orca's answer to it runs."""
        self.reader.quiet(0.3)
        since = self.reader.mark()
        self.screen.keys(key)
        checks.note(f"key {key}: {what}")
        return since

    def hears(self, what, pattern, since, timeout=10.0):
        text = self.reader.wait_said(what, pattern, since, timeout)
        checks.note(f"ok: Orca says {what}: {text!r}")
        return text


def interview(examiner, reader):
    hears, press = examiner.hears, examiner.press
    if not reader.wait_until_said("^Старт " + BUTTON, 0, timeout=8):
        # Orca can miss the first focus when it was still making itself
        # known to the accessibility bus: Tab to the link and on round to it.
        checks.note("Orca missed the window's first focus; Tab and back")
        examiner.screen.keys("Tab", "Tab")
    hears("Старт at start-up", "^Старт " + BUTTON, 0, timeout=8)

    # The first window: each stage by its heading as it starts, with its time.
    since = press("space", "Старт")
    stage, length = FIRST_STAGES[0]
    hears("the first stage as it starts", status(stage, "0:00", length), since)
    hears("the time as the stage runs", status(stage, "0:10", length), since, timeout=15)
    for stage, length in FIRST_STAGES[1:]:
        since = press("space", "Далее")
        hears(f"the stage {stage!r} as it starts", status(stage, "0:00", length), since)

    # The hand-over: the second window says what it holds, once.
    since = press("space", "the last Далее of the first window")
    hears("Старт in the second window", "^Старт " + BUTTON, since)
    hears("the second window's sections", "^" + re.escape(SECTIONS), since)
    reader.quiet(1.0)
    said = reader.said(since)
    checks.expect(sum(SECTIONS in s for s in said) == 1, f"the sections not once in {said}")

    # The monologue's preparation, waited out: its end is heard.
    since = press("space", "Старт")
    hears("the preparation as it starts", status(PREPARATION, "0:00", "1:00"), since)
    hears("the preparation running out",
          status(PREPARATION, "1:00", "1:00") + ", время вышло", since, timeout=75)

    since = press("space", "Далее")
    answer = hears("the monologue's answer as it starts", status(ANSWER, "0:00", "3:00"), since)
    checks.expect(answer.count(CONVERSATION_HEADING) == 1, f"the heading twice in {answer!r}")

    # The conversation has no Далее: its bar takes the focus and names it.
    since = press("space", "the last Далее")
    bar = hears("the conversation as it starts", r"^3\.2\. БЕСЕДА С УЧАСТНИКОМ", since)
    checks.expect(bar.count(CONVERSATION_HEADING) == 1, f"the heading twice in {bar!r}")
    # Orca 48 says it in the same breath, Orca 43 after it.
    hears("the conversation's time", r"(^|\. )0:00 из 3:00", since)
    said = reader.said(since)
    checks.expect(not any(s.startswith("Стоп") for s in said),
                  f"the focus went to Стоп after the last Далее: {said}")

    since = press("space", "a second Space, as after every stage")
    reader.quiet(1.5)
    said = reader.said(since)
    checks.expect(not any("alert" in s or "Собеседование" in s for s in said),
                  f"a second Space ended the interview: {said}")
    checks.note(f"ok: a second Space ends nothing: {said}")

    # "Where am I" on the bar, where a key that reaches the program does
    # nothing: Orca 48 lets keypad Enter through to the focused control too.
    since = press("KP_Enter", "where am I")
    hears("the time on where am I", r"0:\d\d из 3:00", since)

    since = press("Tab", "Tab")
    hears("Стоп reached by Tab", "^Стоп " + BUTTON, since)
    since = press("space", "Стоп")
    # The box's message and the result lines, after the role, once.
    end = reader.wait_said_together(
        "the end box", r"\balert\W+" + r"\s+".join([re.escape(END_MESSAGE)] + RESULTS), since)
    checks.note(f"ok: the end box reads {end!r}")
    reader.quiet(1.0)
    said = "\n".join(reader.said(since))
    checks.expect(said.count(END_MESSAGE) == 1 and said.count("Время начала") == 1,
                  f"the end box read twice: {reader.said(since)}")


def main(binary):
    if shutil.which(WINDOW_MANAGER[0]) is None:
        checks.skip(f"{WINDOW_MANAGER[0]} is not installed (scripts/deps.sh installs it)")
    with display.Display() as screen:
        screen.start_window_manager(WINDOW_MANAGER)
        with p.Session(screen), ScreenReader(screen) as reader:
            listen(binary, screen, reader)
    print("all checks passed", flush=True)


def listen(binary, screen, reader):
    """The interview; Orca's transcript printed whatever the outcome, and its
    whole debug log on a failure, to see what it made of the events."""
    try:
        with program.start(binary, screen, env=p.PROGRAM_ENV, unset=p.PROGRAM_UNSET):
            interview(Examiner(screen, reader), reader)
    except checks.Failure:
        log = os.path.abspath("orca-debug.log")
        reader.save_log(log)
        print(f"--- Orca's debug log: {log}", flush=True)
        raise
    finally:
        print("--- what Orca said:", flush=True)
        for utterance in reader.utterances:
            print("  " + utterance.text.replace("\n", "\n  "), flush=True)

if __name__ == "__main__":
    checks.run(main, sys.argv[1])
