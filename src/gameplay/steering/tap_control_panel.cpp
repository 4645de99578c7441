/*
 * Turns touch events into TapControl's flags: the first touch sets valid for good, while lifting
 * the finger or sliding off the panel ends the press, which stops the aiming but keeps the last
 * target.
 */
#include "gameplay/steering/tap_control_panel.h"

#include "gameplay/steering/tap_control.h"
#include "platform/engine/engine.h"

namespace dh {

void TapControlPanel::Start() { tapControl = FindObjectOfType<TapControl>(); }

void TapControlPanel::OnPointerDown(const PointerEvent&) {
  TapControl* tap = tapControl.Get();
  if (!tap) return;
  tap->valid = true;
  tap->pressed = true;
}

void TapControlPanel::OnPointerUp(const PointerEvent&) {
  if (TapControl* tap = tapControl.Get()) tap->pressed = false;
}

void TapControlPanel::OnPointerExit(const PointerEvent&) {
  if (TapControl* tap = tapControl.Get()) tap->pressed = false;
}

}  // namespace dh
