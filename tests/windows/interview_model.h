#pragma once

// A model of the two windows' control flow: what each window looks like in
// each of its states, and which events move it from state to state.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "windows/source.h"
#include "windows/source2.h"

namespace interview_model {

// Everything the states are told apart by, read from both windows.
struct Snapshot {
  bool shown1 = false;
  bool shown2 = false;
  std::array<bool, 6> buttons1{};     // Form1 Button1..Button6
  std::array<bool, 5> buttons2{};     // Form2 Button1..Button5
  std::array<bool, 7> timers{};       // Form1 Timer1..4, then Form2 Timer1..3
  std::array<int, 7> bars{};          // Form1 ProgressBar1..4, then Form2 ProgressBar1..3
  std::array<std::string, 3> lines1;  // Form1 Label20, Label21, Label23
  std::array<std::string, 3> lines2;  // Form2 Label20, Label21, Label23

  static Snapshot of(const TForm1& form1, const TForm2& form2);
  std::string describe() const;
};

// The time strings a correct run must show, kept by the test as the events
// happen: the first window's "Старт" and the two ends.
struct ExpectedTimes {
  std::string start;
  std::string stop1;
  std::string stop2;
};

// The state of each window, or "?" when its controls match no state.
std::string classifyForm1(const Snapshot& s, const ExpectedTimes& times);
std::string classifyForm2(const Snapshot& s, const ExpectedTimes& times);

// Events are named after their control: "F1.Button3" is a click on the first
// window's Button3, "F2.Timer1" a tick of the second window's Timer1.
struct Transition {
  const char* from;
  const char* event;
  const char* to;
};

extern const std::vector<Transition> kForm1Transitions;
extern const std::vector<Transition> kForm2Transitions;

// Whether (from, event, to) is allowed for a window whose events start with
// `ownPrefix`: a row of its table, or an event of the other window for which
// the table has no row and which leaves the state as it was.
bool allowed(const std::vector<Transition>& table, const std::string& ownPrefix,
             const std::string& from, const std::string& event, const std::string& to);

// "HH:MM:SS" of a wall-clock reading in seconds (UTC), and the forward time
// of day from one time string to another.
std::string timeOfDay(std::int64_t seconds);
std::string forwardDuration(const std::string& start, const std::string& stop);

}  // namespace interview_model
