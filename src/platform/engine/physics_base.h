#pragma once
// What the bodies and colliders of both physics worlds (the 3D colliders' and
// the 2D one) have in common: the settings Box2D takes as they stand, and the
// record that ties a component to its world while it is in it.

#include <cstdint>

#include "platform/engine/component.h"

namespace dh {

// Base of Rigidbody and Rigidbody2D. Defaults: mass 1, drag 0, angular drag 0.05.
class BodyBase : public Component {
 public:
  float Mass() const { return _mass; }
  void SetMass(float mass);  // values at or below 0 are refused (logged)
  float Drag() const { return _drag; }
  void SetDrag(float drag);  // negative values count as 0
  float AngularDrag() const { return _angularDrag; }
  void SetAngularDrag(float drag);
  // Whether the body currently takes part in the simulation.
  bool InWorld() const { return _handle >= 0; }

 protected:
  // A setting changed: the world applies it to the body.
  virtual void SettingsChanged() = 0;
  int32_t _handle = -1;  // the world's record while in the world

 private:
  float _mass = 1.0f;
  float _drag = 0.0f;
  float _angularDrag = 0.05f;
};

// Base of Collider and Collider2D: trigger flag and surface. Bounciness
// defaults to 0; friction to what the kind of collider passes in.
class ColliderBase : public Component {
 public:
  bool IsTrigger() const { return _trigger; }
  void SetTrigger(bool trigger);
  float Friction() const { return _friction; }
  void SetFriction(float friction);  // negative values count as 0
  float Bounciness() const { return _bounciness; }
  void SetBounciness(float bounciness);  // clamped to [0, 1]
  // Whether the collider currently takes part in the simulation.
  bool InWorld() const { return _handle >= 0; }

 protected:
  explicit ColliderBase(float friction) : _friction(friction) {}
  // Shape, surface or trigger flag changed: the world rebuilds the collider.
  virtual void ShapeChanged() = 0;
  int32_t _handle = -1;

 private:
  float _friction;
  float _bounciness = 0.0f;
  bool _trigger = false;
};

}  // namespace dh
