#pragma once

namespace ui::gtk_common {

// The widget name of every form's window: the forms' own styles (GTK+ 2's rc
// styles of the design's surfaces, GTK 3's CSS) are bound to it.
inline constexpr const char* kFormWidgetName = "chronetta-form";

}  // namespace ui::gtk_common
