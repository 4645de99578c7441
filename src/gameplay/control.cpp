/*
 * Sets the drill head's velocity from the steering direction on each physics step, once a head
 * body is present. It also registers itself with the game manager and stops the excavator's parts
 * from colliding with each other.
 */
#include "gameplay/control.h"

#include "flow/game_manager.h"
#include "flow/preloader.h"
#include "platform/engine/physics.h"

namespace dh {
namespace {
// The excavator's own moving parts share this layer; they never push each other.
constexpr int kExcavatorLayer = 6;
}  // namespace

glm::vec2 Control::Velocity(glm::vec2 direction, float speedKf, float speedMultiplier) {
  // A multiplier of 0.5 counts as 1, while 1.5 raises the speed by half.
  const float k = speedMultiplier > 1.0f ? speedMultiplier : 1.0f;
  return direction * speedKf * k;
}

void Control::OnEnable() {
  // Without a manager the flag stays false, so the next enable tries again.
  if (_registered) return;
  if (GameManager* manager = GameManager::Instance()) {
    manager->Control = this;
    _registered = true;
  }
}

void Control::Start() { Physics::IgnoreLayerCollision(kExcavatorLayer, kExcavatorLayer); }

void Control::SetHead(Rigidbody* body) { _head = body; }

void Control::ReplaceJoystick(MoveDirection* source) { _joy = source; }

void Control::FixedUpdate() {
  Rigidbody* head = _head.Get();
  if (!head) return;
  const glm::vec2 v =
      Velocity(_joy.Direction(), _speedKf, Preloader::ABTestConfig.MovementSpeedMultiplier);
  head->SetVelocity({v.x, v.y, 0.0f});
}

}  // namespace dh
