#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/backend.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/progress_bar.h"
#include "ui/timer.h"

namespace ui {

class Application;

// A top-level window with a fixed single border and a fixed client area.
// Created hidden; centred each time it goes from hidden to shown.
class Form : public Object {
 public:
  Form(Application& app, std::string name, std::string caption, int clientWidth = 800,
       int clientHeight = 600);
  ~Form() override;

  Application& app() const { return app_; }
  const std::string& caption() const { return caption_; }
  int clientWidth() const { return clientWidth_; }
  int clientHeight() const { return clientHeight_; }
  bool visible() const { return visible_; }

  void show();
  void hide();
  // The title bar's close control or the window manager's close command.
  void closeByUser();

  // A label with a click handler is built clickable: the backend makes its
  // widget take clicks and show the hand pointer.
  Label& addLabel(std::string name, Rect rect, Font font, std::string caption,
                  Handler onClick = {});
  Button& addButton(std::string name, Rect rect, Font font, std::string caption, bool enabled,
                    int tabOrder);
  ProgressBar& addProgressBar(std::string name, Rect rect, int tabOrder);
  Timer& addTimer(std::string name, unsigned intervalMs);
  // Called once the whole description is applied.
  void finishBuilding() { peer_->finishBuilding(); }

  const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }
  const std::vector<std::unique_ptr<Timer>>& timers() const { return timers_; }
  Control* findControl(const std::string& name) const;
  Timer* findTimer(const std::string& name) const;
  // Enabled-or-not buttons in tab-order sequence (the keyboard's focus chain).
  std::vector<Button*> tabChain() const;

  FormPeer& peer() const { return *peer_; }

 private:
  Application& app_;
  std::string caption_;
  int clientWidth_;
  int clientHeight_;
  bool visible_ = false;
  std::vector<std::unique_ptr<Control>> controls_;
  std::vector<std::unique_ptr<Timer>> timers_;
  std::unique_ptr<FormPeer> peer_;
};

// Where a window of the given size lands, centred on a screen or monitor
// area: integer division truncating toward zero.
struct Placement {
  int left;
  int top;
};
Placement centredOn(int areaLeft, int areaTop, int areaWidth, int areaHeight, int width,
                    int height);

}  // namespace ui
