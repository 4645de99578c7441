#pragma once
// Rigid bodies, colliders, triggers and queries.
//
// The simulation runs in the wall's plane: bodies move in x and y and turn
// about z only (position z and rotation about x and y are always frozen), and
// each collider acts through its outline projected onto that plane. Two
// colliders touch only when their depth ranges (world z extents) overlap too,
// so a plane placed behind the wall never touches the blocks in front of it.
//
// A collider belongs to the nearest Rigidbody on its object or an ancestor;
// without one it is static (it never moves by itself). Adding a Rigidbody at
// run time turns the colliders below it loose. Hidden objects and disabled
// components are out of the world. Moving a transform by code teleports its
// body at the next physics step; bodies that moved write their pose back to
// their transforms after each step.
//
// Triggers: a collider with IsTrigger set detects every other collider it
// overlaps (static, kinematic or dynamic, trigger or not) whose layer collides
// with its own. After each physics step, per overlapping pair in the order the
// pairs began: OnTriggerEnter on the step the overlap begins, OnTriggerStay on
// every step it lasts (the first included), OnTriggerExit when it ends, also
// when either side is disabled or hidden (a destroyed collider ends its pairs
// without a call). Each call goes to the components of the trigger's object and
// of its rigidbody's object (argument: the other collider), then to those of
// the other side (argument: the trigger). Pairs that begin in the same step
// come in the order of the colliders' creation.
//
// Solid contacts: when two solid colliders begin touching (at least one of
// them on a dynamic body, as contacts need), OnCollisionEnter goes to both
// sides after the trigger calls of that step, once per pair of colliders,
// the older collider's side first.

#include <cstdint>
#include <limits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/physics_base.h"
#include "platform/engine/ray.h"

namespace dh {

class Rigidbody;

enum class ForceMode : uint8_t {
  Force,           // continuous, scaled by 1 / mass (applied over the next step)
  Acceleration,    // continuous, ignores the mass
  Impulse,         // instant velocity change of impulse / mass
  VelocityChange,  // instant velocity change, ignores the mass
};

enum class RigidbodyConstraints : uint8_t {
  None = 0,
  FreezePositionX = 1 << 1,
  FreezePositionY = 1 << 2,
  FreezePositionZ = 1 << 3,
  FreezeRotationX = 1 << 4,
  FreezeRotationY = 1 << 5,
  FreezeRotationZ = 1 << 6,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<uint8_t>(set) & static_cast<uint8_t>(flag)) == static_cast<uint8_t>(flag);
}

// A body simulated by the physics world (mass in kg). Defaults: gravity on,
// dynamic.
class Rigidbody final : public BodyBase {
 public:
  ~Rigidbody() override;
  bool IsKinematic() const { return _kinematic; }
  // A kinematic body moves only by MovePosition/MoveRotation (velocity and
  // forces are ignored), pushes dynamic bodies and is not pushed.
  void SetKinematic(bool kinematic);
  bool UseGravity() const { return _useGravity; }
  void SetUseGravity(bool use);
  RigidbodyConstraints Constraints() const { return _constraints; }
  void SetConstraints(RigidbodyConstraints constraints);

  // World velocity (z is always 0) and angular velocity in radians per second
  // (only z turns). Zero while the body is out of the world.
  glm::vec3 Velocity() const;
  void SetVelocity(const glm::vec3& velocity);
  glm::vec3 AngularVelocity() const;
  void SetAngularVelocity(const glm::vec3& radiansPerSecond);

  // Force modes as described by ForceMode; applied at the centre of mass.
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

  // The body's world position and rotation as the simulation sees them.
  glm::vec3 Position() const;
  glm::quat Rotation() const;
  // Moves a kinematic body to the pose over the next step (it sweeps and pushes
  // what is in its way); teleports a dynamic one.
  void MovePosition(const glm::vec3& position);
  void MoveRotation(const glm::quat& rotation);

  bool IsSleeping() const;
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;
  void OnTransformChanged() override;

 private:
  friend class PhysicsWorld;
  void SettingsChanged() override;
  bool _kinematic = false;
  bool _useGravity = true;
  RigidbodyConstraints _constraints = RigidbodyConstraints::None;
};

// Base of the 3D colliders. Default friction 0.6.
class Collider : public ColliderBase {
 public:
  ~Collider() override;
  // Offset of the shape in the object's local space.
  const glm::vec3& Center() const { return _center; }
  void SetCenter(const glm::vec3& center);

  // The body this collider moves with (on its object or an ancestor), or
  // nullptr for a static collider.
  Rigidbody* AttachedRigidbody() const;

  // Where a world-space ray first enters the collider's 3D shape, within
  // maxDistance; false when it misses (or starts inside).
  virtual bool RayIntersect(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                            float& distance, glm::vec3& normal) const = 0;

  void OnEnable() override;
  void OnDisable() override;
  void OnTransformChanged() override;

 protected:
  Collider() : ColliderBase(0.6f) {}
  void ShapeChanged() override;

 private:
  friend class PhysicsWorld;
  glm::vec3 _center{0.0f};
};

// A box; in the plane its outline is the box's projected silhouette.
class BoxCollider final : public Collider {
 public:
  const glm::vec3& Size() const { return _size; }  // local size, default (1, 1, 1)
  void SetSize(const glm::vec3& size);
  bool RayIntersect(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                    float& distance, glm::vec3& normal) const override;

 private:
  glm::vec3 _size{1.0f};
};

// A sphere; its radius scales with the largest axis of the object's scale.
class SphereCollider final : public Collider {
 public:
  float Radius() const { return _radius; }  // default 0.5
  void SetRadius(float radius);
  bool RayIntersect(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                    float& distance, glm::vec3& normal) const override;

 private:
  float _radius = 0.5f;
};

// A capsule along a local axis (0 = x, 1 = y, 2 = z). Height is end to end,
// caps included; the radius scales with the larger of the other two axes.
// In the plane it is a rounded segment along the projected axis (a circle when
// the axis points along z).
class CapsuleCollider final : public Collider {
 public:
  float Radius() const { return _radius; }  // default 0.5
  void SetRadius(float radius);
  float Height() const { return _height; }  // default 2
  void SetHeight(float height);
  int Direction() const { return _direction; }  // default 1 (y)
  void SetDirection(int axis);
  bool RayIntersect(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                    float& distance, glm::vec3& normal) const override;

 private:
  float _radius = 0.5f;
  float _height = 2.0f;
  int _direction = 1;
};

struct RaycastHit {
  ::dh::Collider* Collider = nullptr;
  glm::vec3 Point{0.0f};
  glm::vec3 Normal{0.0f};
  float Distance = 0.0f;
};

enum class QueryTriggerInteraction : uint8_t { Collide, Ignore };

// What the world simulates now, for debugging tools.
struct PhysicsCounts {
  int bodies = 0;        // rigidbodies in the world
  int moving = 0;        // dynamic ones being simulated (the rest rest or are kinematic)
  int contacts = 0;      // touching pairs of solid pieces
  int triggerPairs = 0;  // colliders overlapping a trigger
};

class Physics {
 public:
  static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // The nearest collider on `layerMask` that the ray enters within
  // maxDistance, tested against the colliders' 3D shapes.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                      uint32_t layerMask = kAllLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
  // Colliders on `layerMask` that touch the sphere, in creation order. The
  // sphere acts through its circle in the plane and its depth range.
  static std::vector<Collider*> OverlapSphere(
      const glm::vec3& center, float radius, uint32_t layerMask = kAllLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

  // Collision matrix: whether colliders on layers a and b touch (default
  // yes). Applies to contacts and triggers, also to pairs already touching.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);

  static glm::vec3 Gravity();  // default (0, -9.81, 0); z is ignored
  static void SetGravity(const glm::vec3& gravity);
  // Contact solver iterations per step (default 8); fewer is cheaper and softer.
  static int DefaultSolverIterations();
  static void SetDefaultSolverIterations(int iterations);
  // Position correction iterations per step (default 3).
  static int DefaultSolverPositionIterations();
  static void SetDefaultSolverPositionIterations(int iterations);

  // What the world simulates now (all zero without one).
  static PhysicsCounts Counts();
};

}  // namespace dh
