/*
 * Turns the controls of both windows into named states and says which events may lead from one
 * state to another. A snapshot is read from the forms, each classifier matches it against the
 * expected times and returns a state name or "?", and the name is then looked up in that window's
 * transition table. The classifiers and the tables share nothing but the spelling of these names,
 * so a state renamed in one place must be renamed in the other. The expected times have to be
 * brought up to date before classifying, because the result lines are compared with them word for
 * word.
 */
#include "interview_model.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "clock/interview_clock.h"

namespace interview_model {

namespace {

using interview::kDurationPrefix;
using interview::kEndPrefix;
using interview::kStartPrefix;

// Which result lines a window shows.
enum class Lines { Bare, StartOnly, Result, Other };

// Sorts a window's start, end and duration lines. With the last two bare, the first decides
// between Bare and StartOnly. Otherwise all three must fit: start 22:30:00 and stop 22:35:30
// demand the duration 00:05:30. Any other mix is Other, which no state accepts.
Lines linesOf(const std::array<std::string, 3>& lines, const std::string& start,
              const std::string& stop) {
  const std::string bare[3] = {kStartPrefix, kEndPrefix, kDurationPrefix};
  // Without the test for an empty start, the bare prefix would count as a start line that carries
  // a time.
  const bool startLine = !start.empty() && lines[0] == kStartPrefix + start;
  if (lines[1] == bare[1] && lines[2] == bare[2]) {
    if (lines[0] == bare[0]) return Lines::Bare;
    if (startLine) return Lines::StartOnly;
    return Lines::Other;
  }
  // The checks for empty times must come before forwardDuration, which throws when it parses an
  // empty string.
  if (startLine && !stop.empty() && lines[1] == kEndPrefix + stop &&
      lines[2] == kDurationPrefix + forwardDuration(start, stop)) {
    return Lines::Result;
  }
  return Lines::Other;
}

// Index of the one true flag in [first, last), -1 for none, -2 for several.
template <std::size_t N>
int onlyOn(const std::array<bool, N>& flags, std::size_t first, std::size_t last) {
  // The result counts from `first`, not from the start of the array: for timers 4 to 6, a lone
  // flag at index 6 gives 2. Several flags give -2, which matches neither "none" nor a stage, so
  // such a snapshot falls through to "?".
  int found = -1;
  for (std::size_t i = first; i < last; ++i) {
    if (!flags[i]) continue;
    if (found != -1) return -2;
    found = static_cast<int>(i - first);
  }
  return found;
}

// An empty range counts as all zero. The first window's last stage relies on this, as it asks
// about bars 4 to 4.
bool allZero(const std::array<int, 7>& bars, std::size_t first, std::size_t last) {
  return std::all_of(bars.begin() + static_cast<long>(first),
                     bars.begin() + static_cast<long>(last), [](int bar) { return bar == 0; });
}

}  // namespace

// Copies the values, so a snapshot taken before an event can be compared with one taken after it.
// The order inside the arrays matters: timers and bars share their indices, the first window's at
// 0 to 3 and the second's at 4 to 6, and the classifiers pick them by number.
Snapshot Snapshot::of(const TForm1& f1, const TForm2& f2) {
  Snapshot s;
  s.shown1 = f1.visible();
  s.shown2 = f2.visible();
  s.buttons1 = {f1.Button1->enabled(), f1.Button2->enabled(), f1.Button3->enabled(),
                f1.Button4->enabled(), f1.Button5->enabled(), f1.Button6->enabled()};
  s.buttons2 = {f2.Button1->enabled(), f2.Button2->enabled(), f2.Button3->enabled(),
                f2.Button4->enabled(), f2.Button5->enabled()};
  s.timers = {f1.Timer1->enabled(), f1.Timer2->enabled(), f1.Timer3->enabled(),
              f1.Timer4->enabled(), f2.Timer1->enabled(), f2.Timer2->enabled(),
              f2.Timer3->enabled()};
  s.bars = {f1.ProgressBar1->position(), f1.ProgressBar2->position(), f1.ProgressBar3->position(),
            f1.ProgressBar4->position(), f2.ProgressBar1->position(), f2.ProgressBar2->position(),
            f2.ProgressBar3->position()};
  s.lines1 = {f1.Label20->caption(), f1.Label21->caption(), f1.Label23->caption()};
  s.lines2 = {f2.Label20->caption(), f2.Label21->caption(), f2.Label23->caption()};
  return s;
}

// Text for failure messages. Flags are written as digits in array order, so the first window when
// idle shows buttons1 as 100000.
std::string Snapshot::describe() const {
  std::ostringstream out;
  auto flags = [&out](const auto& array) {
    for (bool on : array) out << (on ? '1' : '0');
  };
  out << "shown " << shown1 << shown2 << ", buttons1 ";
  flags(buttons1);
  out << ", buttons2 ";
  flags(buttons2);
  out << ", timers ";
  flags(timers);
  out << ", bars";
  for (int bar : bars) out << ' ' << bar;
  for (const auto& line : lines1) out << "\n  form1: " << line;
  for (const auto& line : lines2) out << "\n  form2: " << line;
  return out.str();
}

// Names the first window's state. Idle and Stopped have the same controls and differ only in their
// result lines; Idle and "Reset while hidden" differ only in whether the window is shown.
std::string classifyForm1(const Snapshot& s, const ExpectedTimes& times) {
  const bool start = s.buttons1[0];
  const bool stop = s.buttons1[1];
  const int next = onlyOn(s.buttons1, 2, 6);  // stage of the enabled "Далее"
  const int timer = onlyOn(s.timers, 0, 4);
  const Lines lines = linesOf(s.lines1, times.start, times.stop1);
  // What a window at rest looks like: only "Старт" enabled of the six buttons, no timer running
  // and the four bars empty.
  const bool idleControls = start && !stop && next == -1 && timer == -1 && allZero(s.bars, 0, 4);

  if (s.shown1) {
    if (idleControls && lines == Lines::Bare) return "Idle";
    if (idleControls && lines == Lines::Result) return "Stopped";
    // Past this line an interview is under way, which needs "Стоп", exactly one "Далее" and a
    // start line alone. A negative `next` covers both no button and several.
    if (start || !stop || next < 0 || lines != Lines::StartOnly) return "?";
    const auto stage = static_cast<std::size_t>(next);
    // Only later stages must have empty bars. Earlier bars may hold any value, since a stage cut
    // short keeps its bar.
    if (!allZero(s.bars, stage + 1, 4)) return "?";
    const std::string number = std::to_string(next + 1);
    // With the second "Далее" enabled, timer 1 running and its bar at 40, the state is "Running
    // 2"; with no timer and the bar at 100 it is "Full 2". A full bar whose timer still runs is no
    // state.
    if (timer == next && s.bars[stage] < 100) return "Running " + number;
    if (timer == -1 && s.bars[stage] == 100) return "Full " + number;
    return "?";
  }
  // The bars are not looked at here, because the stages keep their bars after the hand-over until
  // the interview ends.
  if (!start && stop && next == -1 && timer == -1 && lines == Lines::StartOnly)
    return "Handed over";
  if (idleControls && lines == Lines::Bare) return "Reset while hidden";
  return "?";
}

// Names the second window's state. Its start line is checked against the first window's start
// time, as the interview has a single start. Unlike the first window, a stage has one name whether
// its bar is still filling or already full.
std::string classifyForm2(const Snapshot& s, const ExpectedTimes& times) {
  const auto& b = s.buttons2;  // Button1 "Заново", Button2 "Стоп", Button3 "Старт", 4, 5 "Далее"
  const bool again = b[0], stop = b[1], start = b[2], next1 = b[3], next2 = b[4];
  const int timer = onlyOn(s.timers, 4, 7);
  const Lines lines = linesOf(s.lines2, times.start, times.stop2);
  const bool quiet = !stop && !next1 && !next2 && timer == -1 && allZero(s.bars, 4, 7);
  // Both count while the window is hidden: the first window's "Старт" writes the start time here
  // too, and a "Стоп" there does not take it back.
  const bool bareOrStart = lines == Lines::Bare || lines == Lines::StartOnly;

  if (!s.shown2) {
    // The two hidden states differ in which button was left enabled: "Старт" before any hand-over,
    // "Заново" after an interview has ended.
    if (quiet && start && !again && bareOrStart) return "Hidden before the first hand-over";
    if (quiet && !start && again && bareOrStart) return "Hidden after Заново";
    return "?";
  }
  if (quiet && start && !again && lines == Lines::StartOnly) return "Ready";
  if (quiet && !start && again && lines == Lines::Result) return "Ended";
  if (start || !stop || again || lines != Lines::StartOnly) return "?";
  // A stage counts while its timer runs and waits once its bar is full.
  auto counting = [&](int stage) {
    // The second window's bars begin at index 4, so stage 1 reads bar 5.
    const int bar = s.bars[static_cast<std::size_t>(4 + stage)];
    return (timer == stage && bar < 100) || (timer == -1 && bar == 100);
  };
  if (next1 && !next2 && counting(0) && allZero(s.bars, 5, 7)) return "Preparing";
  if (!next1 && next2 && counting(1) && s.bars[6] == 0) return "Answering";
  // A full bar is not accepted here, unlike in the two stages before: the tick that fills this one
  // ends the interview, so the next state is already "Ended".
  if (!next1 && !next2 && timer == 2 && s.bars[6] < 100) return "Conversing";
  return "?";
}

// clang-format off
const std::vector<Transition> kForm1Transitions = {
  {"Idle",               "F1.Button1", "Running 1"},
  {"Stopped",            "F1.Button1", "Running 1"},
  {"Running 1",          "F1.Timer1",  "Running 1"},
  {"Running 1",          "F1.Timer1",  "Full 1"},
  {"Running 2",          "F1.Timer2",  "Running 2"},
  {"Running 2",          "F1.Timer2",  "Full 2"},
  {"Running 3",          "F1.Timer3",  "Running 3"},
  {"Running 3",          "F1.Timer3",  "Full 3"},
  {"Running 4",          "F1.Timer4",  "Running 4"},
  {"Running 4",          "F1.Timer4",  "Full 4"},
  {"Running 1",          "F1.Button3", "Running 2"},
  {"Full 1",             "F1.Button3", "Running 2"},
  {"Running 2",          "F1.Button4", "Running 3"},
  {"Full 2",             "F1.Button4", "Running 3"},
  {"Running 3",          "F1.Button5", "Running 4"},
  {"Full 3",             "F1.Button5", "Running 4"},
  {"Running 4",          "F1.Button6", "Handed over"},
  {"Full 4",             "F1.Button6", "Handed over"},
  {"Running 1",          "F1.Button2", "Stopped"},
  {"Full 1",             "F1.Button2", "Stopped"},
  {"Running 2",          "F1.Button2", "Stopped"},
  {"Full 2",             "F1.Button2", "Stopped"},
  {"Running 3",          "F1.Button2", "Stopped"},
  {"Full 3",             "F1.Button2", "Stopped"},
  {"Running 4",          "F1.Button2", "Stopped"},
  {"Full 4",             "F1.Button2", "Stopped"},
  {"Handed over",        "F2.Timer3",  "Handed over"},
  {"Handed over",        "F2.Timer3",  "Reset while hidden"},
  {"Handed over",        "F2.Button2", "Reset while hidden"},
  {"Reset while hidden", "F2.Button1", "Idle"},
};

// The "F1.Button1" rows keep the state, so allowed() would accept these steps without them.
// Listed, they must also be taken by the random walk, which checks that each row is reached.
const std::vector<Transition> kForm2Transitions = {
  {"Hidden before the first hand-over", "F1.Button1", "Hidden before the first hand-over"},
  {"Hidden after Заново",               "F1.Button1", "Hidden after Заново"},
  {"Hidden before the first hand-over", "F1.Button6", "Ready"},
  {"Hidden after Заново",               "F1.Button6", "Ready"},
  {"Ready",                             "F2.Button3", "Preparing"},
  {"Preparing",                         "F2.Timer1",  "Preparing"},
  {"Preparing",                         "F2.Button4", "Answering"},
  {"Answering",                         "F2.Timer2",  "Answering"},
  {"Answering",                         "F2.Button5", "Conversing"},
  {"Conversing",                        "F2.Timer3",  "Conversing"},
  {"Conversing",                        "F2.Timer3",  "Ended"},
  {"Preparing",                         "F2.Button2", "Ended"},
  {"Answering",                         "F2.Button2", "Ended"},
  {"Conversing",                        "F2.Button2", "Ended"},
  {"Ended",                             "F2.Button1", "Hidden after Заново"},
};
// clang-format on

bool allowed(const std::vector<Transition>& table, const std::string& ownPrefix,
             const std::string& from, const std::string& event, const std::string& to) {
  // A state and event may have several rows: a tick of Timer1 leaves "Running 1" as it is or leads
  // to "Full 1". The search therefore goes on after a row with another target, and remembers that
  // a row was there.
  bool anyRow = false;
  for (const Transition& row : table) {
    if (row.from != from || row.event != event) continue;
    anyRow = true;
    if (row.to == to) return true;
  }
  // An event of the window's own always needs a row, even if it changes nothing. "F2.Button3" has
  // no row for the first window, so "Handed over" may only stay "Handed over".
  return !anyRow && event.rfind(ownPrefix, 0) != 0 && from == to;
}

std::string timeOfDay(std::int64_t seconds) {
  // In C++ the remainder of a negative number is negative or zero, so a day is added and the
  // remainder taken again: -1 becomes 86399, shown as 23:59:59, and 90000 becomes 01:00:00.
  const std::int64_t s = (seconds % 86400 + 86400) % 86400;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(s / 3600),
                static_cast<int>(s / 60 % 60), static_cast<int>(s % 60));
  return text;
}

// Wraps over midnight through timeOfDay: from 23:50:00 to 00:10:00 the difference is 600 - 85800 =
// -85200, which becomes 1200 seconds, or 00:20:00. Whole days are lost, so equal times give
// 00:00:00. Both strings must have two digits in each field, as the fields are cut at fixed
// positions.
std::string forwardDuration(const std::string& start, const std::string& stop) {
  auto seconds = [](const std::string& t) {
    return std::stoi(t.substr(0, 2)) * 3600 + std::stoi(t.substr(3, 2)) * 60 +
           std::stoi(t.substr(6, 2));
  };
  return timeOfDay(seconds(stop) - seconds(start));
}

}  // namespace interview_model
