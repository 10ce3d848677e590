#pragma once

// The whole program on the headless backend, as a value a test can make and
// drop many times in one test body, with what the reliability tests read
// from it: a full picture of its state and a way back to a fresh interview
// from wherever a fault left it.

#include <string>

#include "support/interview_fixture.h"

namespace reliability {

class World : public testing_support::HeadlessProgram {
 public:
  // Lets virtual time run until the next tick of any timer and delivers it.
  // False when no timer is scheduled.
  bool nextTick();
  // Ticks until `timer` is no longer enabled (its bar filled), at most `limit`.
  void runUntilStopped(const ui::Timer& timer, int limit = 1000);
};

// Every observable part of the program's state, one "name value" per line:
// both windows (shown or not, every control, every timer enabled and whether
// it has a live schedule) and the four time strings. Equal pictures mean
// equal states.
std::string picture(const World& world);

// Whether `text` is a time string "HH:MM:SS" of the 24-hour clock.
bool isTimeString(const std::string& text);
// Whether a result line shows its bare prefix or the prefix and a time string.
bool isResultLine(const std::string& text, const char* prefix);

// From whatever state a fault left, uses only enabled buttons of the shown
// window, as the examiner would, and waits for counting stages, to get back
// to the first window's "Старт". False when no window is shown or the
// program is stuck.
bool backToStart(World& world);

// The shown window has no enabled button and no stage counts: the examiner
// can only close the window.
bool stuck(const World& world);

// The lines of two pictures that differ; "" when they are equal.
std::string pictureDiff(const std::string& expected, const std::string& actual);

// A whole interview from the first window's "Старт" to the full bar of the
// conversation, checking the result lines against the wall clock; returns ""
// or what went wrong.
std::string wholeInterviewFails(World& world);

}  // namespace reliability
