#pragma once

#include "ui/gtk_common/focus_keeper.h"
#include "ui/gtk_common/stage_voices.h"

namespace ui::gtk {

using gtk_common::FocusKeeper;
using gtk_common::StageVoices;

// Whether the accessibility modules are loaded, so that a screen reader can
// ask for the widgets' accessibles at all.
bool assistiveTechnologyCanAsk();

}  // namespace ui::gtk
