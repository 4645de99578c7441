/*
 * Ties Rigidbody2D and Collider2D components to bodies and pieces in a planar physics back end.
 * Each registered component holds the index of its record in _handle, or -1 when it is not
 * registered, and its callbacks and setters reach the world through one global pointer. Collider
 * changes and moves made by code are queued and applied by Flush at the start of Step, while body
 * settings, velocities and forces go to the back end at once. After the simulation, enabled and
 * awake bodies write their pose to their transforms. _writingBody marks the body being written, so
 * that the resulting transform callbacks are not taken for new moves.
 */
#include "physics/physics_world_2d.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "physics/planar_shapes.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace dh {
namespace {

PhysicsWorld2D* g_world2D = nullptr;
// Degrees per radian, about 57.3: the components speak degrees and the back end radians, so values
// are multiplied on the way out and divided on the way in.
constexpr float kDegrees = 180.0f / 3.14159265359f;

// Without a world the result is empty, and for an unregistered rigidbody its body is null, so
// callers test it before use.
physics::ReachedBody Reach(const Rigidbody2D* rb) {
  PhysicsWorld2D* world = PhysicsWorld2D::Current();
  if (!world) return {};
  return {&world->Backend(), world->BodyOf(rb)};
}

// Callers with a single number pass it as x with y = 0. A NaN or an infinity is logged and refused
// before it can reach the solver.
bool Finite(const glm::vec2& v, const char* what, const Component* c) {
  if (std::isfinite(v.x) && std::isfinite(v.y)) return true;
  Log::Error(std::string(what) + " is not finite on " + c->GetGameObject()->Name() +
             "; it is ignored");
  return false;
}

// The collider's outline in world space (z ignored).
physics::PlanarShape Outline(const Collider2D* c) {
  const glm::mat4& m = c->GetTransform()->LocalToWorld();
  const glm::vec3 offset(c->Offset(), 0.0f);
  if (auto* box = dynamic_cast<const BoxCollider2D*>(c))
    return physics::ProjectBox(m, offset, glm::vec3(box->Size(), 0.0f));
  if (auto* circle = dynamic_cast<const CircleCollider2D*>(c)) {
    physics::PlanarShape shape = physics::ProjectSphere(m, offset, circle->Radius());
    // Replaces the projected radius so that only the x and y axes scale the circle: radius 0.5
    // under scale (2, 3, 10) gives 0.5 * 3 = 1.5, and the z scale has no say.
    shape.radius = std::abs(circle->Radius()) *
                   std::max(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])));
    return shape;
  }
  return {};
}

}  // namespace

PhysicsWorld2D::PhysicsWorld2D(PhysicsBackend backend)
    : _backend(physics::MakeBackend(backend, nullptr)) {
  g_world2D = this;
}

PhysicsWorld2D::~PhysicsWorld2D() {
  // Another world may have become the current one since; its pointer must survive this destructor.
  if (g_world2D == this) g_world2D = nullptr;
}

PhysicsWorld2D* PhysicsWorld2D::Current() { return g_world2D; }

// --- Bodies ---

void PhysicsWorld2D::AddBody(Rigidbody2D* rb) {
  const int32_t index = physics::TakeSlot(_bodies, _freeBodies);
  BodyRecord& record = _bodies[static_cast<size_t>(index)];
  record.rb = rb;
  // The same index goes to the back end as the body's user value.
  rb->_handle = index;
  record.body = _backend->CreateBody({.user = static_cast<uint32_t>(index)});
  SyncToTransform(record);
  ApplySettings(record);
  _liveBodies.push_back(index);
  // Colliders registered earlier may stand on static bodies or belong to a rigidbody further up;
  // the next Flush looks up their owner again.
  for (Collider2D* c : rb->GetGameObject()->GetComponentsInChildren<Collider2D>())
    if (c->_handle >= 0) MarkDirty(c->_handle);
}

void PhysicsWorld2D::RemoveBody(Rigidbody2D* rb) {
  const int32_t index = rb->_handle;
  if (index < 0) return;
  // Must finish before the slot is freed: a record still naming this index would attach itself to
  // whichever body takes the slot next. With host cleared, the later Detach returns early instead
  // of destroying a piece that went with the body.
  for (ColliderRecord& c : _colliders) {
    if (c.body != index) continue;
    c.piece = nullptr;  // freed with the body
    c.host = nullptr;
    c.body = -1;
    if (c.collider) MarkDirty(c.collider->_handle);
  }
  _backend->DestroyBody(_bodies[static_cast<size_t>(index)].body);
  std::erase(_liveBodies, index);
  // The blank record has no rb, so an entry for it still waiting in _movedBodies is skipped by
  // Flush.
  _bodies[static_cast<size_t>(index)] = BodyRecord{};
  _freeBodies.push_back(index);
  rb->_handle = -1;
}

physics::Body* PhysicsWorld2D::BodyOf(const Rigidbody2D* rb) const {
  return rb->_handle >= 0 ? _bodies[static_cast<size_t>(rb->_handle)].body : nullptr;
}

void PhysicsWorld2D::BodySettingsChanged(Rigidbody2D* rb) {
  if (rb->_handle >= 0) ApplySettings(_bodies[static_cast<size_t>(rb->_handle)]);
}

// Takes effect without waiting for Flush, and passes on the full set of settings whichever one
// changed.
void PhysicsWorld2D::ApplySettings(BodyRecord& record) {
  const Rigidbody2D* rb = record.rb;
  physics::Body* body = record.body;
  const physics::BodyType type =
      rb->BodyType() == RigidbodyType2D::Static      ? physics::BodyType::Static
      : rb->BodyType() == RigidbodyType2D::Kinematic ? physics::BodyType::Kinematic
                                                     : physics::BodyType::Dynamic;
  if (_backend->Type(body) != type) _backend->SetType(body, type);
  _backend->SetEnabled(body, rb->Simulated());
  _backend->SetMotion(body, physics::MotionOf(*rb, rb->GravityScale(), rb->FreezeRotation()));
}

// Called whenever a body gains or loses a piece, so that its mass stays the rigidbody's Mass()
// whatever its colliders are. A negative index stands for a static collider, which has no
// rigidbody to take a mass from.
void PhysicsWorld2D::ResetMass(int32_t body) {
  if (body < 0) return;
  const BodyRecord& record = _bodies[static_cast<size_t>(body)];
  _backend->ResetMass(record.body, record.rb->Mass());
}

void PhysicsWorld2D::BodyMoved(Rigidbody2D* rb) {
  const int32_t index = rb->_handle;
  // A pose the solver has just produced must not be queued, or the next Flush would teleport the
  // body to it.
  if (index < 0 || index == _writingBody) return;
  physics::Enqueue(_bodies[static_cast<size_t>(index)].poseDirty, index, _movedBodies);
}

void PhysicsWorld2D::SyncToTransform(BodyRecord& record) {
  record.poseDirty = false;
  float z = 0.0f;  // the object's own z stays as it is
  record.pose.Teleport(*_backend, record.body, *record.rb->GetTransform(), z);
}

void PhysicsWorld2D::WriteBack(BodyRecord& record) {
  // When Advance reports no change the transform is left alone, and no callbacks run.
  if (!record.pose.Advance(*_backend, record.body)) return;
  Transform* t = record.rb->GetTransform();
  const glm::vec2 p = record.pose.lastPosition;
  // Has to cover both transform calls below, since BodyMoved and the colliders' OnTransformChanged
  // compare against it.
  _writingBody = record.rb->_handle;
  t->SetPositionAndRotation(glm::vec3(p.x, p.y, t->Position().z), record.pose.Rotation());
  t->LocalToWorld();  // settle the new pose, so the next change by code is heard
  _writingBody = -1;
}

Rigidbody2D* PhysicsWorld2D::OwnerOf(const Collider2D* c) const {
  return physics::NearestBody<Rigidbody2D>(c->GetGameObject());
}

int32_t PhysicsWorld2D::FindOwner(const Collider2D* c) const {
  const Rigidbody2D* rb = physics::NearestBody<Rigidbody2D>(c->GetGameObject());
  // A rigidbody that is found but not registered also yields -1, so its colliders are built as
  // static ones.
  return rb ? rb->_handle : -1;
}

// --- Colliders ---

void PhysicsWorld2D::AddCollider(Collider2D* c) {
  const int32_t index = physics::TakeSlot(_colliders, _freeColliders);
  _colliders[static_cast<size_t>(index)].collider = c;
  c->_handle = index;
  // No back-end object exists yet; the first Flush after this builds it.
  MarkDirty(index);
}

void PhysicsWorld2D::RemoveCollider(Collider2D* c) {
  const int32_t index = c->_handle;
  if (index < 0) return;
  ColliderRecord& record = _colliders[static_cast<size_t>(index)];
  // Read before Detach, which resets the field to -1; the owner's mass is set again afterwards.
  const int32_t owner = record.body;
  Detach(record);
  ResetMass(owner);
  record = ColliderRecord{};
  _freeColliders.push_back(index);
  c->_handle = -1;
}

void PhysicsWorld2D::ColliderChanged(Collider2D* c) {
  if (c->_handle >= 0) MarkDirty(c->_handle);
}

void PhysicsWorld2D::MarkDirty(int32_t index) {
  physics::Enqueue(_colliders[static_cast<size_t>(index)].dirty, index, _dirtyColliders);
}

// A collider without an owner has a host of its own, so the whole body is destroyed. Otherwise the
// host belongs to a rigidbody and only the piece goes. A null host means nothing is built.
void PhysicsWorld2D::Detach(ColliderRecord& record) {
  if (!record.host) return;
  if (record.body < 0)
    _backend->DestroyBody(record.host);  // its own static body
  else if (record.piece)
    _backend->DestroyPiece(record.host, record.piece);
  record.host = nullptr;
  record.piece = nullptr;
  record.body = -1;
}

void PhysicsWorld2D::Rebuild(int32_t index) {
  ColliderRecord& record = _colliders[static_cast<size_t>(index)];
  record.dirty = false;
  if (!record.collider) return;
  const int32_t oldOwner = record.body;
  Detach(record);
  // The collider may be about to join another body, so the old owner's mass is settled here and
  // the new owner's at the end.
  ResetMass(oldOwner);

  const Collider2D* c = record.collider;
  const int32_t owner = FindOwner(c);
  physics::Body* host = owner >= 0 ? _bodies[static_cast<size_t>(owner)].body
                                   : _backend->CreateBody({.type = physics::BodyType::Static});
  // The outline is in world space but pieces are stored relative to their host, so the host must
  // already stand at its transform's pose.
  physics::PlanarShape shape = physics::ToBodyFrame(Outline(c), _backend->Frame(host));
  if (shape.kind != physics::PlanarShape::Kind::Polygon) {
    // A circle, or a box seen as a sliver: a circle where it stands.
    if (shape.kind == physics::PlanarShape::Kind::Capsule) shape.a = 0.5f * (shape.a + shape.b);
    shape.kind = physics::PlanarShape::Kind::Circle;
    // A radius of 0 is raised to kLinearSlop, so the circle never has zero size.
    shape.radius = std::max(shape.radius, physics::kLinearSlop);
  }
  physics::Piece* pieces[physics::kMaxPieces] = {};
  _backend->AddPieces(host, shape, physics::PieceOf(*c, 0), pieces);
  record.host = host;
  record.body = owner;
  record.piece = pieces[0];
  ResetMass(owner);
}

void PhysicsWorld2D::Flush() {
  std::vector<int32_t> moved;
  // Swapping the list out lets anything queued during the loop wait for the next Flush instead of
  // growing the vector being walked. Bodies go before colliders because Rebuild measures shapes
  // against the body's frame.
  moved.swap(_movedBodies);
  for (int32_t index : moved) {
    BodyRecord& record = _bodies[static_cast<size_t>(index)];
    // Skips entries whose body was removed or has been synced since it was queued.
    if (record.rb && record.poseDirty) SyncToTransform(record);
  }
  std::vector<int32_t> dirty;
  dirty.swap(_dirtyColliders);
  for (int32_t index : dirty)
    if (_colliders[static_cast<size_t>(index)].dirty) Rebuild(index);
}

void PhysicsWorld2D::Step(float dt, int velocityIterations, int positionIterations) {
  Flush();
  // Without bodies nothing can move. Flush has already run, so static colliders are still kept up
  // to date.
  if (_liveBodies.empty()) return;
  _backend->Step(dt, velocityIterations, positionIterations);
  for (int32_t index : _liveBodies) {
    BodyRecord& record = _bodies[static_cast<size_t>(index)];
    // Sleeping and disabled bodies are not moved by the solver, so their transforms need no write.
    if (_backend->IsEnabled(record.body) && _backend->IsAwake(record.body)) WriteBack(record);
  }
}

// --- Components ---

Rigidbody2D::~Rigidbody2D() {
  // Covers destruction while still registered, which would leave the record pointing at a dead
  // component.
  if (PhysicsWorld2D* world = PhysicsWorld2D::Current(); world && _handle >= 0)
    world->RemoveBody(this);
}
void Rigidbody2D::OnEnable() {
  // The handle test keeps a second call from registering the component twice.
  if (PhysicsWorld2D* world = PhysicsWorld2D::Current(); world && _handle < 0) world->AddBody(this);
}
void Rigidbody2D::OnDisable() {
  if (PhysicsWorld2D* world = PhysicsWorld2D::Current()) world->RemoveBody(this);
}
void Rigidbody2D::OnTransformChanged() {
  if (PhysicsWorld2D* world = PhysicsWorld2D::Current()) world->BodyMoved(this);
}

void Rigidbody2D::SettingsChanged() {
  if (PhysicsWorld2D* world = PhysicsWorld2D::Current()) world->BodySettingsChanged(this);
}

void Rigidbody2D::SetSimulated(bool simulated) {
  if (_simulated == simulated) return;
  _simulated = simulated;
  SettingsChanged();
}
void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  _type = type;
  SettingsChanged();
}
void Rigidbody2D::SetGravityScale(float scale) {
  _gravityScale = scale;
  SettingsChanged();
}
void Rigidbody2D::SetFreezeRotation(bool freeze) {
  _freezeRotation = freeze;
  SettingsChanged();
}

glm::vec2 Rigidbody2D::Velocity() const {
  const physics::ReachedBody r = Reach(this);
  // Reads as zero while not simulated; the setter below has no such condition.
  if (!r || !_simulated) return glm::vec2(0.0f);
  return r.backend->Velocity(r.body);
}
void Rigidbody2D::SetVelocity(const glm::vec2& velocity) {
  if (const physics::ReachedBody r = Reach(this); r && Finite(velocity, "A velocity", this))
    r.backend->SetVelocity(r.body, velocity);
}
float Rigidbody2D::AngularVelocity() const {
  const physics::ReachedBody r = Reach(this);
  return r && _simulated ? r.backend->AngularVelocity(r.body) * kDegrees : 0.0f;
}
void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (const physics::ReachedBody r = Reach(this);
      r && Finite(glm::vec2(degreesPerSecond, 0.0f), "An angular velocity", this))
    r.backend->SetAngularVelocity(r.body, degreesPerSecond / kDegrees);
}
void Rigidbody2D::AddForce(const glm::vec2& force, ForceMode2D mode) {
  const physics::ReachedBody r = Reach(this);
  if (!r || !_simulated || !Finite(force, "A force", this)) return;
  // A force acts over the coming step, while an impulse changes the velocity at once.
  if (mode == ForceMode2D::Force)
    r.backend->ApplyForce(r.body, force);
  else
    r.backend->ApplyImpulse(r.body, force);
}
void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  const physics::ReachedBody r = Reach(this);
  if (!r || !_simulated || !Finite(glm::vec2(torque, 0.0f), "A torque", this)) return;
  if (mode == ForceMode2D::Force)
    r.backend->ApplyTorque(r.body, torque);
  else
    r.backend->ApplyAngularImpulse(r.body, torque);
}
// Read from the transform and not from the back end, so a move made by code shows before the next
// Flush applies it.
glm::vec2 Rigidbody2D::Position() const {
  const glm::vec3 p = GetTransform()->Position();
  return glm::vec2(p.x, p.y);
}
float Rigidbody2D::Rotation() const {
  return physics::PlanarAngle(GetTransform()->Rotation()) * kDegrees;
}

Collider2D::~Collider2D() {
  if (PhysicsWorld2D* world = PhysicsWorld2D::Current(); world && _handle >= 0)
    world->RemoveCollider(this);
}
void Collider2D::OnEnable() {
  if (PhysicsWorld2D* world = PhysicsWorld2D::Current(); world && _handle < 0)
    world->AddCollider(this);
}
void Collider2D::OnDisable() {
  if (PhysicsWorld2D* world = PhysicsWorld2D::Current()) world->RemoveCollider(this);
}
void Collider2D::OnTransformChanged() {
  PhysicsWorld2D* world = PhysicsWorld2D::Current();
  if (!world || _handle < 0) return;
  // A collider riding its own body moves with it; anything else is rebuilt.
  const int32_t owner = world->_colliders[static_cast<size_t>(_handle)].body;
  // The test for owner >= 0 matters: static colliders have owner -1 and _writingBody is also -1
  // outside a write-back, so without it their moves would be dropped.
  if (owner >= 0 && owner == world->_writingBody) return;
  world->ColliderChanged(this);
}
void Collider2D::ShapeChanged() {
  if (PhysicsWorld2D* world = PhysicsWorld2D::Current()) world->ColliderChanged(this);
}
void Collider2D::SetOffset(const glm::vec2& offset) {
  _offset = offset;
  ShapeChanged();
}
Rigidbody2D* Collider2D::AttachedRigidbody() const {
  PhysicsWorld2D* world = PhysicsWorld2D::Current();
  return world ? world->OwnerOf(this) : nullptr;
}
void CircleCollider2D::SetRadius(float radius) {
  // The sign is dropped, so -2 is stored as 2; BoxCollider2D::SetSize does the same for each side.
  _radius = std::abs(radius);
  ShapeChanged();
}
void BoxCollider2D::SetSize(const glm::vec2& size) {
  _size = glm::abs(size);
  ShapeChanged();
}

glm::vec2 Physics2D::Gravity() {
  PhysicsWorld2D* world = PhysicsWorld2D::Current();
  // Without a world this falls back to a fixed default, whereas SetGravity then warns and discards
  // its value.
  return world ? world->Backend().Gravity() : glm::vec2(0.0f, -9.81f);
}
void Physics2D::SetGravity(const glm::vec2& gravity) {
  PhysicsWorld2D* world = PhysicsWorld2D::Current();
  if (!world) {
    Log::Warning("Physics2D.SetGravity: no physics world is running");
    return;
  }
  world->Backend().SetGravity(gravity);
}

}  // namespace dh
