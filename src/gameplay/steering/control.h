#pragma once
// The steering controller: every physics step it turns the current
// direction source into the drill head's velocity. It owns the source; the
// fuel gauge and the machine hum read it here.

#include "platform/engine/component.h"
#include "platform/engine/joystick.h"
#include "platform/engine/move_direction.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/rect_transform.h"  // joystick.h reads its rectangles inline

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
  // The direction source: a joystick, the tap steering, or any other
  // MoveDirection (the autoplay bot steers through one of its own).
  void ReplaceJoystick(MoveDirection* source);
  MoveDirection* Joystick() const { return _joy.Get(); }
  // The source's direction now; (0, 0) without a source.
  glm::vec2 Direction() const { return _joy.Direction(); }
  // The direction of the scene's steering controller (the one registered
  // with the game controller); (0, 0) when there is none.
  static glm::vec2 SceneDirection();

  // Head velocity for a direction: the remote speed multiplier only ever
  // speeds the head up.
  static glm::vec2 Velocity(glm::vec2 direction, float speedKf, float speedMultiplier);

 private:
  MoveDirectionRef _joy;  // a destroyed source reads as no input
  bool _registered = false;
};

}  // namespace dh
