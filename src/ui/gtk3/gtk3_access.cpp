/*
 * Keeps the bus check's answer for later callers; it reads false until
 * prepareAccessibilityBridge() has run.
 */
#include "ui/gtk3/gtk3_access.h"

#include "ui/accessibility_bus.h"
#include "ui/session_bus.h"

namespace ui::gtk3 {

namespace {

bool canAsk = false;

}  // namespace

bool prepareAccessibilityBridge() {
  return canAsk = ui::prepareAccessibilityBridge(lookUpAccessibilityBus);
}

bool assistiveTechnologyCanAsk() {
  return canAsk;
}

}  // namespace ui::gtk3
