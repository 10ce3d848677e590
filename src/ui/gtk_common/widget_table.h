#pragma once

#include <string>

typedef struct _GtkWidget GtkWidget;

namespace ui::gtk_common {

// What the code both ports share needs of a form's peer: its window and the
// widget that stands for each named control.
class WidgetTable {
 public:
  virtual GtkWidget* window() const = 0;
  virtual GtkWidget* widgetOf(const std::string& name) const = 0;

 protected:
  ~WidgetTable() = default;
};

}  // namespace ui::gtk_common
