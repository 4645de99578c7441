#pragma once
// The full-screen touch panel of tap steering: tells TapControl when a finger
// is down.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace dh {

class TapControl;

class TapControlPanel : public Component {
 public:
  Ref<TapControl> tapControl;  // found when the panel starts

  void Start() override;
  void OnPointerDown();
  void OnPointerUp();
  void OnPointerExit();
};

}  // namespace dh
