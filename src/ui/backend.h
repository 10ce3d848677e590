#pragma once

#include <memory>
#include <string>

namespace ui {

class Form;
class Label;
class Button;
class ProgressBar;
class Timer;

// What a backend does for each control kind. The portable control keeps the
// state; its peer only shows it.
class FormPeer {
 public:
  virtual ~FormPeer() = default;
  virtual void show() = 0;  // centre, map, raise
  virtual void hide() = 0;
  // Every control of the form exists now (focus chain, sizes).
  virtual void finishBuilding() {}
};

class LabelPeer {
 public:
  virtual ~LabelPeer() = default;
  virtual void showCaption(const std::string& caption) = 0;
  // The label became a link to `address` (see Label::setLinkAddress).
  virtual void showLink(const std::string& /*address*/) {}
};

class ButtonPeer {
 public:
  virtual ~ButtonPeer() = default;
  virtual void showEnabled(bool enabled) = 0;
};

class ProgressBarPeer {
 public:
  virtual ~ProgressBarPeer() = default;
  virtual void showPosition(int position, int min, int max) = 0;
};

class TimerPeer {
 public:
  virtual ~TimerPeer() = default;
  // Starts a fresh schedule: first tick one interval from now, each further
  // tick one interval after the previous delivery. Throws ui::Error when no
  // schedule can be made.
  virtual void start(unsigned intervalMs) = 0;
  virtual void stop() = 0;
};

enum class BoxKind { Information, Error };
enum class BoxAnswer { Ok, Cancel };  // closing a box counts as Cancel

class Backend {
 public:
  virtual ~Backend() = default;

  virtual std::unique_ptr<FormPeer> makeForm(Form& form) = 0;
  virtual std::unique_ptr<LabelPeer> makeLabel(Label& label) = 0;
  virtual std::unique_ptr<ButtonPeer> makeButton(Button& button) = 0;
  virtual std::unique_ptr<ProgressBarPeer> makeProgressBar(ProgressBar& bar) = 0;
  virtual std::unique_ptr<TimerPeer> makeTimer(Timer& timer) = 0;

  // A modal box; the loop keeps delivering ticks while it is open. `text`
  // has its line breaks normalised to LF already. `description`, when not
  // empty, is what assistive technologies read after the text (the box's
  // accessible name is then the text followed by it).
  virtual BoxAnswer showBox(BoxKind kind, const std::string& title, const std::string& text,
                            const std::string& description) = 0;

  // Runs the event loop until quit().
  virtual void run() = 0;
  virtual void quit() = 0;

  // Ends the program at once with exit status 0, from any depth of nesting.
  [[noreturn]] virtual void terminate() = 0;
};

}  // namespace ui
