/*
 * Reads the direction source on each physics step and writes the head's velocity from it. Enabling
 * registers this component with the game controller, which is how SceneDirection finds it.
 */
#include "gameplay/steering/control.h"

#include "kernel/game_controller.h"
#include "kernel/physics_layers.h"
#include "kernel/remote_config.h"
#include "platform/engine/physics.h"

namespace dh {

glm::vec2 Control::Velocity(glm::vec2 direction, float speedKf, float speedMultiplier) {
  // Multipliers of 1 or less count as 1. Direction (0.6, 0.8) with factor 2 gives (1.2, 1.6) at
  // multiplier 0.5, and (1.8, 2.4) at 1.5.
  const float k = speedMultiplier > 1.0f ? speedMultiplier : 1.0f;
  return direction * speedKf * k;
}

void Control::OnEnable() {
  if (_registered) return;
  if (GameController* controller = GameController::Current()) {
    controller->Control = this;
    _registered = true;
  }
}

// The excavator's own moving parts never push each other.
void Control::Start() { Physics::IgnoreLayerCollision(layers::kExcavator, layers::kExcavator); }

glm::vec2 Control::SceneDirection() {
  const GameController* controller = GameController::Current();
  const Control* control = controller ? controller->Control.Get() : nullptr;
  return control ? control->Direction() : glm::vec2(0.0f);
}

void Control::SetHead(Rigidbody* body) { _head = body; }

void Control::ReplaceJoystick(MoveDirection* source) { _joy = source; }

void Control::FixedUpdate() {
  Rigidbody* head = _head.Get();
  if (!head) return;
  // Without a source the direction is (0, 0), so the head is stopped instead of drifting on.
  const glm::vec2 v =
      Velocity(_joy.Direction(), _speedKf, RemoteConfig::ABTestConfig.MovementSpeedMultiplier);
  head->SetVelocity({v.x, v.y, 0.0f});
}

}  // namespace dh
