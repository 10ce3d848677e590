#pragma once

#include "ui/gtk_common/focus_keeper.h"
#include "ui/gtk_common/stage_voices.h"

namespace ui::gtk3 {

using gtk_common::FocusKeeper;
using gtk_common::StageVoices;

// Before gtk_init: whether GTK's accessibility bridge can reach a bus, as
// ui/session_bus.h decides and arranges; returns whether assistive
// technologies can ask.
bool prepareAccessibilityBridge();

// Whether a screen reader can reach the program's accessibles at all.
bool assistiveTechnologyCanAsk();

}  // namespace ui::gtk3
