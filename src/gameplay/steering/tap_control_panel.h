#pragma once
// The full-screen touch panel of tap steering: tells TapControl when a finger
// is down.

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/pointer_events.h"

namespace dh {

class TapControl;

class TapControlPanel : public Component,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerExitHandler {
 public:
  Ref<TapControl> tapControl;  // found when the panel starts

  void Start() override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnPointerExit(const PointerEvent& event) override;
};

}  // namespace dh
