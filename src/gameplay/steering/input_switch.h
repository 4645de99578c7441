#pragma once
// Chooses the steering style when the game scene starts, from the remote
// settings: tap steering, the new joystick or the default joystick.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace dh {

class Canvas;
class GameObject;
class Joystick;

class InputSwitch : public Component {
 public:
  Ref<Joystick> DefaultJoystick;
  Ref<Joystick> NewJoystick;
  Ref<GameObject> TapPanel;  // the full-screen panel carrying TapControlPanel
  Ref<Canvas> thisCanvas;    // the canvas holding them

  void Start() override;
};

}  // namespace dh
