// The 3D physics components and the Physics facade: thin front ends that
// keep their settings and hand every change to the running world, which
// applies it before the next step.

#include <cmath>
#include <string>

#include "physics/physics_world.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace dh {
namespace {

// Motion is simulated in the x/y plane with spin about z, while the interface stays 3D. Component
// settings are stored first and then reported to the current world, so they survive when there is
// none; velocities, forces and torques instead go straight to the body in the backend and are
// dropped when no body can be reached. Enabling and disabling registers and removes bodies and
// colliders, with a negative handle read as not registered. Ray tests on a single collider need no
// world, since they work from its transform and stored shape. The static facade keeps nothing
// itself: it forwards to the world or returns a fallback.
PhysicsWorld* World() { return PhysicsWorld::Current(); }

// None while the rigidbody is out of the world or resting on the static cells.
physics::ReachedBody Reach(const Rigidbody* rb) {
  PhysicsWorld* world = World();
  if (!world) return {};
  // A running world may still have no body for this rigidbody, so callers test the returned value
  // as a whole before using its backend pointer.
  return {&world->Backend(), world->BodyOf(rb)};
}

// Drops z: a force of (3, 4, 5) acts as (3, 4).
glm::vec2 Flat(const glm::vec3& v) { return glm::vec2(v.x, v.y); }

// Refuses a value that is not finite, with an error line naming what and where.
bool Finite(const glm::vec3& v, const char* what, const Component* c) {
  // One bad component refuses the whole vector, even a z that the caller would drop afterwards.
  if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) return true;
  Log::Error(std::string(what) + " is not finite on " + c->GetGameObject()->Name() +
             "; it is ignored");
  return false;
}

}  // namespace

// --- Rigidbody ---

Rigidbody::~Rigidbody() {
  // The handle test limits this to a body that is still registered, so the world is not left
  // holding a pointer to a destroyed component.
  if (PhysicsWorld* world = World(); world && _handle >= 0) world->RemoveBody(this);
}

void Rigidbody::OnEnable() {
  // A body that already has a handle is not added a second time.
  if (PhysicsWorld* world = World(); world && _handle < 0) world->AddBody(this);
}

void Rigidbody::OnDisable() {
  if (PhysicsWorld* world = World()) world->RemoveBody(this);
}

void Rigidbody::OnTransformChanged() {
  if (PhysicsWorld* world = World()) world->BodyMoved(this);
}

void Rigidbody::SettingsChanged() {
  if (PhysicsWorld* world = World()) world->BodySettingsChanged(this);
}

void Rigidbody::SetKinematic(bool kinematic) {
  // Setting the same value again returns early and does not notify the world.
  if (_kinematic == kinematic) return;
  _kinematic = kinematic;
  SettingsChanged();
}

void Rigidbody::SetUseGravity(bool use) {
  _useGravity = use;
  SettingsChanged();
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
  _constraints = constraints;
  SettingsChanged();
}

glm::vec3 Rigidbody::Velocity() const {
  const physics::ReachedBody r = Reach(this);
  if (!r) return glm::vec3(0.0f);
  const glm::vec2 v = r.backend->Velocity(r.body);
  // z is always 0, because the backend velocity has only two components.
  return glm::vec3(v.x, v.y, 0.0f);
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
  const physics::ReachedBody r = Reach(this);
  // The order matters for logging: without a body, or on a kinematic one, the call returns before
  // Finite can write an error.
  if (!r || _kinematic || !Finite(velocity, "A velocity", this)) return;
  r.backend->SetVelocity(r.body, Flat(velocity));
  // Only a velocity that moves the body in the plane wakes it. Setting zero, or a vector with only
  // z, leaves a sleeping body asleep.
  if (velocity.x != 0.0f || velocity.y != 0.0f) r.backend->SetAwake(r.body, true);
}

glm::vec3 Rigidbody::AngularVelocity() const {
  const physics::ReachedBody r = Reach(this);
  return r ? glm::vec3(0.0f, 0.0f, r.backend->AngularVelocity(r.body)) : glm::vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(const glm::vec3& radiansPerSecond) {
  const physics::ReachedBody r = Reach(this);
  if (!r || _kinematic || !Finite(radiansPerSecond, "An angular velocity", this)) return;
  // Only the spin about z reaches the body; (1, 2, 0) sets its spin to 0.
  r.backend->SetAngularVelocity(r.body, radiansPerSecond.z);
  if (radiansPerSecond.z != 0.0f) r.backend->SetAwake(r.body, true);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  const physics::ReachedBody r = Reach(this);
  if (!r || _kinematic || !Finite(force, "A force", this)) return;
  const glm::vec2 f = Flat(force);
  // Force and Impulse pass the value on as it is, so heavier bodies react less. The other two
  // multiply by mass first, which cancels it out: with mass 2, an Acceleration of (0, 5) applies a
  // force of (0, 10), and a VelocityChange of (0, 5) applies an impulse of (0, 10), changing the
  // velocity by 5.
  switch (mode) {
    case ForceMode::Force: r.backend->ApplyForce(r.body, f); break;
    case ForceMode::Acceleration: r.backend->ApplyForce(r.body, r.backend->Mass(r.body) * f); break;
    case ForceMode::Impulse: r.backend->ApplyImpulse(r.body, f); break;
    case ForceMode::VelocityChange:
      r.backend->ApplyImpulse(r.body, r.backend->Mass(r.body) * f);
      break;
  }
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  const physics::ReachedBody r = Reach(this);
  if (!r || _kinematic || !Finite(torque, "A torque", this)) return;
  // Same scheme as AddForce, but with rotational inertia in place of mass: with inertia 0.5, an
  // Acceleration of 4 about z applies a torque of 2. The x and y parts are not used.
  switch (mode) {
    case ForceMode::Force: r.backend->ApplyTorque(r.body, torque.z); break;
    case ForceMode::Acceleration:
      r.backend->ApplyTorque(r.body, r.backend->Inertia(r.body) * torque.z);
      break;
    case ForceMode::Impulse: r.backend->ApplyAngularImpulse(r.body, torque.z); break;
    case ForceMode::VelocityChange:
      r.backend->ApplyAngularImpulse(r.body, r.backend->Inertia(r.body) * torque.z);
      break;
  }
}

// Reads x and y from the simulated body rather than the transform, which supplies only z, or the
// whole position when there is no body.
glm::vec3 Rigidbody::Position() const {
  const physics::ReachedBody r = Reach(this);
  if (!r) return GetTransform()->Position();
  const glm::vec2 p = r.backend->Position(r.body);
  return glm::vec3(p.x, p.y, GetTransform()->Position().z);
}

// Taken from the transform even when a body exists, unlike Position.
glm::quat Rigidbody::Rotation() const { return GetTransform()->Rotation(); }

void Rigidbody::MovePosition(const glm::vec3& position) {
  if (!Finite(position, "A target position", this)) return;
  // The null pointer marks the rotation as not given. The other pointer refers to this call's
  // argument, so the world must copy the value and not keep the address.
  if (PhysicsWorld* world = World()) world->MoveKinematic(this, &position, nullptr);
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
  // Finite takes three components, so w needs its own test.
  if (!Finite(glm::vec3(rotation.x, rotation.y, rotation.z), "A target rotation", this) ||
      !std::isfinite(rotation.w))
    return;
  if (PhysicsWorld* world = World()) world->MoveKinematic(this, nullptr, &rotation);
}

bool Rigidbody::IsSleeping() const {
  const physics::ReachedBody r = Reach(this);
  // A rigidbody without a reachable body counts as sleeping.
  return !r || !r.backend->IsAwake(r.body);
}

void Rigidbody::WakeUp() {
  if (const physics::ReachedBody r = Reach(this); r && !_kinematic)
    r.backend->SetAwake(r.body, true);
}

// --- Colliders ---

Collider::~Collider() {
  if (PhysicsWorld* world = World(); world && _handle >= 0) world->RemoveCollider(this);
}

void Collider::OnEnable() {
  // As with Rigidbody, the handle keeps a collider from being registered twice.
  if (PhysicsWorld* world = World(); world && _handle < 0) world->AddCollider(this);
}

void Collider::OnDisable() {
  if (PhysicsWorld* world = World()) world->RemoveCollider(this);
}

void Collider::OnTransformChanged() {
  if (PhysicsWorld* world = World()) world->ColliderMoved(this);
}

void Collider::ShapeChanged() {
  if (PhysicsWorld* world = World()) world->ColliderChanged(this);
}

void Collider::SetCenter(const glm::vec3& center) {
  _center = center;
  ShapeChanged();
}

Rigidbody* Collider::AttachedRigidbody() const {
  if (PhysicsWorld* world = World()) return world->OwnerOf(this);
  return nullptr;
}

void BoxCollider::SetSize(const glm::vec3& size) {
  // Negative sizes are mirrored, not refused: (-2, 1, 3) becomes (2, 1, 3).
  _size = glm::abs(size);
  ShapeChanged();
}

bool BoxCollider::RayIntersect(const glm::vec3& origin, const glm::vec3& direction,
                               float maxDistance, float& distance, glm::vec3& normal) const {
  // The box is passed with its local centre, unscaled size and full matrix, whereas the sphere and
  // capsule are converted to world space before their tests.
  return physics::RayBox(GetTransform()->LocalToWorld(), Center(), _size, origin, direction,
                         maxDistance, distance, normal);
}

void SphereCollider::SetRadius(float radius) {
  _radius = std::abs(radius);
  ShapeChanged();
}

bool SphereCollider::RayIntersect(const glm::vec3& origin, const glm::vec3& direction,
                                  float maxDistance, float& distance, glm::vec3& normal) const {
  const glm::mat4& m = GetTransform()->LocalToWorld();
  // The w of 1 makes the matrix's translation apply to the centre.
  const glm::vec3 c = glm::vec3(m * glm::vec4(Center(), 1.0f));
  return physics::RaySphere(c, physics::ScaledSphereRadius(m, _radius), origin, direction,
                            maxDistance, distance, normal);
}

void CapsuleCollider::SetRadius(float radius) {
  _radius = std::abs(radius);
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  _height = std::abs(height);
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  // Valid values are the axis indices 0 to 2. Anything else keeps the previous direction and does
  // not notify the world.
  if (axis < 0 || axis > 2) {
    Log::Error("CapsuleCollider direction must be 0, 1 or 2 (" + std::to_string(axis) + ")");
    return;
  }
  _direction = axis;
  ShapeChanged();
}

bool CapsuleCollider::RayIntersect(const glm::vec3& origin, const glm::vec3& direction,
                                   float maxDistance, float& distance, glm::vec3& normal) const {
  glm::vec3 a, b;
  float r;
  // Fills a, b and r, which hold no usable values before this call.
  physics::CapsuleWorld(GetTransform()->LocalToWorld(), Center(), _radius, _height, _direction, a,
                        b, r);
  return physics::RayCapsule(a, b, r, origin, direction, maxDistance, distance, normal);
}

// --- Physics ---

namespace {
// For calls whose request would otherwise be lost silently. It still returns null after the
// warning, so callers must test the result; the plain getters use World() and fall back without a
// warning.
PhysicsWorld* WorldOrWarn(const char* what) {
  PhysicsWorld* world = World();
  if (!world) Log::Warning(std::string(what) + ": no physics world is running");
  return world;
}
}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
  PhysicsWorld* world = WorldOrWarn("Raycast");
  // Without a world this returns false and leaves hit untouched.
  return world && world->Raycast(ray, hit, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius,
                                              uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
  PhysicsWorld* world = WorldOrWarn("OverlapSphere");
  return world ? world->OverlapSphere(center, radius, layerMask, triggers)
               : std::vector<Collider*>{};
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (PhysicsWorld* world = WorldOrWarn("IgnoreLayerCollision"))
    world->IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  PhysicsWorld* world = World();
  // Layers run from 0 to 31. A number outside that range, or no running world, reads as "not
  // ignored".
  if (!world || a < 0 || a > 31 || b < 0 || b > 31) return false;
  return !world->LayersCollide(a, b);
}

PhysicsCounts Physics::Counts() {
  const PhysicsWorld* world = World();
  return world ? world->Counts() : PhysicsCounts{};
}

glm::vec3 Physics::Gravity() {
  PhysicsWorld* world = World();
  // The fallback is also what a caller reads after SetGravity without a world, since that value is
  // not stored anywhere.
  return world ? world->Gravity() : glm::vec3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(const glm::vec3& gravity) {
  if (PhysicsWorld* world = WorldOrWarn("SetGravity")) world->SetGravity(gravity);
}

int Physics::DefaultSolverIterations() {
  PhysicsWorld* world = World();
  return world ? world->velocityIterations : 8;
}

void Physics::SetDefaultSolverIterations(int iterations) {
  // Checked before looking for a world, so a bad count is reported as an error even when none is
  // running.
  if (iterations < 1) {
    Log::Error("Solver iterations must be at least 1 (" + std::to_string(iterations) + ")");
    return;
  }
  // Written directly into the world's field; without a world the count is lost and the getter
  // keeps returning 8.
  if (PhysicsWorld* world = WorldOrWarn("SetDefaultSolverIterations"))
    world->velocityIterations = iterations;
}

int Physics::DefaultSolverPositionIterations() {
  PhysicsWorld* world = World();
  // Position iterations are a separate setting from the velocity iterations above, with their own
  // fallback of 3.
  return world ? world->positionIterations : 3;
}

void Physics::SetDefaultSolverPositionIterations(int iterations) {
  if (iterations < 1) {
    Log::Error("Position iterations must be at least 1 (" + std::to_string(iterations) + ")");
    return;
  }
  if (PhysicsWorld* world = WorldOrWarn("SetDefaultSolverPositionIterations"))
    world->positionIterations = iterations;
}

}  // namespace dh
