#pragma once
// The steering controller: every physics step it turns the current
// direction source into the drill head's velocity.

#include "platform/engine/component.h"
#include "platform/engine/move_direction.h"
#include "platform/engine/object.h"

namespace dh {

class Rigidbody;

class Control : public Component {
 public:
  Ref<Rigidbody> _head;   // the drill head's body
  float _speedKf = 1.0f;  // speed factor

  void OnEnable() override;
  void Start() override;
  void FixedUpdate() override;

  void SetHead(Rigidbody* body);
  // The direction source (a joystick or the tap steering); it must be a component.
  void ReplaceJoystick(MoveDirection* source);
  MoveDirection* Joystick() const;

  // Head velocity for a direction: the remote speed multiplier only ever
  // speeds the head up.
  static glm::vec2 Velocity(glm::vec2 direction, float speedKf, float speedMultiplier);

 private:
  MoveDirection* _joy = nullptr;
  Ref<Component> _joyOwner;  // the component behind _joy, so a destroyed one reads as absent
  bool _registered = false;
};

}  // namespace dh
