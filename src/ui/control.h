#pragma once

#include <functional>
#include <string>

#include "ui/style.h"

namespace ui {

class Form;

// Anything that can raise an event: the sender handlers receive.
class Object {
 public:
  explicit Object(std::string name) : name_(std::move(name)) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

using Handler = std::function<void(Object* sender)>;

struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// A visible control placed at fixed pixels in its form.
class Control : public Object {
 public:
  Control(Form& owner, std::string name, Rect rect, Font font)
      : Object(std::move(name)), owner_(owner), rect_(rect), font_(std::move(font)) {}

  Form& owner() const { return owner_; }
  const Rect& rect() const { return rect_; }
  const Font& font() const { return font_; }

 private:
  Form& owner_;
  Rect rect_;
  Font font_;
};

}  // namespace ui
