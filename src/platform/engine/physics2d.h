#pragma once
// 2D bodies in their own world, apart from the 3D colliders: nothing here
// touches a Collider, and no 3D query sees a 2D collider. Bodies move in x and
// y and turn about z; the object's z stays as it is. Stepped with the same
// fixed step and solver settings as the 3D world.
//
// A 2D collider belongs to the Rigidbody2D on its object or an ancestor, or is
// static without one. A body that is not simulated is out of the world (no
// contacts, no motion) but keeps its settings; coins use that as their
// "free" state.

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/engine/physics_base.h"

namespace dh {

enum class RigidbodyType2D : uint8_t { Dynamic, Kinematic, Static };
enum class ForceMode2D : uint8_t { Force, Impulse };

// Defaults: dynamic, simulated, gravity scale 1.
class Rigidbody2D final : public BodyBase {
 public:
  ~Rigidbody2D() override;
  bool Simulated() const { return _simulated; }
  void SetSimulated(bool simulated);
  RigidbodyType2D BodyType() const { return _type; }
  void SetBodyType(RigidbodyType2D type);
  bool IsKinematic() const { return _type == RigidbodyType2D::Kinematic; }
  float GravityScale() const { return _gravityScale; }
  void SetGravityScale(float scale);
  bool FreezeRotation() const { return _freezeRotation; }
  void SetFreezeRotation(bool freeze);

  // Zero while not simulated.
  glm::vec2 Velocity() const;
  void SetVelocity(const glm::vec2& velocity);
  float AngularVelocity() const;  // degrees per second
  void SetAngularVelocity(float degreesPerSecond);
  void AddForce(const glm::vec2& force, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  glm::vec2 Position() const;
  float Rotation() const;  // degrees about z

  void OnEnable() override;
  void OnDisable() override;
  void OnTransformChanged() override;

 private:
  friend class PhysicsWorld2D;
  void SettingsChanged() override;
  float _gravityScale = 1.0f;
  bool _simulated = true;
  bool _freezeRotation = false;
  RigidbodyType2D _type = RigidbodyType2D::Dynamic;
};

// Base of the 2D colliders. Defaults: offset (0, 0), friction 0.4. A trigger
// takes part in no contact.
class Collider2D : public ColliderBase {
 public:
  ~Collider2D() override;
  const glm::vec2& Offset() const { return _offset; }
  void SetOffset(const glm::vec2& offset);
  Rigidbody2D* AttachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnTransformChanged() override;

 protected:
  Collider2D() : ColliderBase(0.4f) {}
  void ShapeChanged() override;

 private:
  friend class PhysicsWorld2D;
  glm::vec2 _offset{0.0f};
};

class CircleCollider2D final : public Collider2D {
 public:
  float Radius() const { return _radius; }  // default 0.5, scaled by the larger of x and y scale
  void SetRadius(float radius);

 private:
  float _radius = 0.5f;
};

class BoxCollider2D final : public Collider2D {
 public:
  const glm::vec2& Size() const { return _size; }  // default (1, 1)
  void SetSize(const glm::vec2& size);

 private:
  glm::vec2 _size{1.0f};
};

class Physics2D {
 public:
  static glm::vec2 Gravity();  // default (0, -9.81)
  static void SetGravity(const glm::vec2& gravity);
};

}  // namespace dh
