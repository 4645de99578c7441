// Settings both worlds' bodies and colliders keep alike; each change goes to
// the component's own world through SettingsChanged / ShapeChanged.

#include "platform/engine/physics_base.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace dh {

void BodyBase::SetMass(float mass) {
  if (!(mass > 0.0f) || !std::isfinite(mass)) {
    Log::Error("Body mass must be above 0 (" + std::to_string(mass) + ") on " +
               GetGameObject()->Name());
    return;
  }
  _mass = mass;
  SettingsChanged();
}

void BodyBase::SetDrag(float drag) {
  _drag = std::max(0.0f, drag);
  SettingsChanged();
}

void BodyBase::SetAngularDrag(float drag) {
  _angularDrag = std::max(0.0f, drag);
  SettingsChanged();
}

void ColliderBase::SetTrigger(bool trigger) {
  if (_trigger == trigger) return;
  _trigger = trigger;
  ShapeChanged();
}

void ColliderBase::SetFriction(float friction) {
  _friction = std::max(0.0f, friction);
  ShapeChanged();
}

void ColliderBase::SetBounciness(float bounciness) {
  _bounciness = std::clamp(bounciness, 0.0f, 1.0f);
  ShapeChanged();
}

}  // namespace dh
