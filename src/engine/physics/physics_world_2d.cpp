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
constexpr float kDegrees = 180.0f / b2_pi;

b2Body* BodyOf(const Rigidbody2D* rb) {
  PhysicsWorld2D* world = PhysicsWorld2D::Current();
  return world ? world->BodyOf(rb) : nullptr;
}

// The collider's outline in world space (z ignored).
physics::PlanarShape Outline(const Collider2D* c) {
  const glm::mat4& m = c->GetTransform()->LocalToWorld();
  const glm::vec3 offset(c->Offset(), 0.0f);
  if (auto* box = dynamic_cast<const BoxCollider2D*>(c))
    return physics::ProjectBox(m, offset, glm::vec3(box->Size(), 0.0f));
  if (auto* circle = dynamic_cast<const CircleCollider2D*>(c)) {
    physics::PlanarShape shape = physics::ProjectSphere(m, offset, circle->Radius());
    shape.radius = std::abs(circle->Radius()) *
                   std::max(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])));
    return shape;
  }
  return {};
}

}  // namespace

PhysicsWorld2D::PhysicsWorld2D() : _world(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))) {
  g_world2D = this;
}

PhysicsWorld2D::~PhysicsWorld2D() {
  if (g_world2D == this) g_world2D = nullptr;
}

PhysicsWorld2D* PhysicsWorld2D::Current() { return g_world2D; }

// --- Bodies ---

void PhysicsWorld2D::AddBody(Rigidbody2D* rb) {
  const int32_t index = physics::TakeSlot(_bodies, _freeBodies);
  BodyRecord& record = _bodies[static_cast<size_t>(index)];
  record.rb = rb;
  rb->_handle = index;
  b2BodyDef def;
  def.userData.pointer = static_cast<uintptr_t>(index);
  record.body = _world->CreateBody(&def);
  SyncToTransform(record);
  ApplySettings(record);
  _liveBodies.push_back(index);
  for (Collider2D* c : rb->GetGameObject()->GetComponentsInChildren<Collider2D>())
    if (c->_handle >= 0) MarkDirty(c->_handle);
}

void PhysicsWorld2D::RemoveBody(Rigidbody2D* rb) {
  const int32_t index = rb->_handle;
  if (index < 0) return;
  for (ColliderRecord& c : _colliders) {
    if (c.body != index) continue;
    c.fixture = nullptr;  // freed with the body
    c.host = nullptr;
    c.body = -1;
    if (c.collider) MarkDirty(c.collider->_handle);
  }
  _world->DestroyBody(_bodies[static_cast<size_t>(index)].body);
  std::erase(_liveBodies, index);
  _bodies[static_cast<size_t>(index)] = BodyRecord{};
  _freeBodies.push_back(index);
  rb->_handle = -1;
}

b2Body* PhysicsWorld2D::BodyOf(const Rigidbody2D* rb) const {
  return rb->_handle >= 0 ? _bodies[static_cast<size_t>(rb->_handle)].body : nullptr;
}

void PhysicsWorld2D::BodySettingsChanged(Rigidbody2D* rb) {
  if (rb->_handle >= 0) ApplySettings(_bodies[static_cast<size_t>(rb->_handle)]);
}

void PhysicsWorld2D::ApplySettings(BodyRecord& record) {
  const Rigidbody2D* rb = record.rb;
  b2Body* body = record.body;
  const b2BodyType type = rb->BodyType() == RigidbodyType2D::Static      ? b2_staticBody
                          : rb->BodyType() == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                                         : b2_dynamicBody;
  if (body->GetType() != type) body->SetType(type);
  if (body->IsEnabled() != rb->Simulated()) body->SetEnabled(rb->Simulated());
  physics::ApplySettings(body, *rb, rb->GravityScale(), rb->FreezeRotation());
}

void PhysicsWorld2D::ResetMass(int32_t body) {
  if (body < 0) return;
  const BodyRecord& record = _bodies[static_cast<size_t>(body)];
  physics::SetMass(record.body, record.rb->Mass());
}

void PhysicsWorld2D::BodyMoved(Rigidbody2D* rb) {
  const int32_t index = rb->_handle;
  if (index < 0 || index == _writingBody) return;
  physics::Enqueue(_bodies[static_cast<size_t>(index)].poseDirty, index, _movedBodies);
}

void PhysicsWorld2D::SyncToTransform(BodyRecord& record) {
  record.poseDirty = false;
  record.pose.Teleport(record.body, *record.rb->GetTransform());
}

void PhysicsWorld2D::WriteBack(BodyRecord& record) {
  if (!record.pose.Advance(*record.body)) return;
  Transform* t = record.rb->GetTransform();
  const b2Vec2 p = record.pose.lastPosition;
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
  return rb ? rb->_handle : -1;
}

// --- Colliders ---

void PhysicsWorld2D::AddCollider(Collider2D* c) {
  const int32_t index = physics::TakeSlot(_colliders, _freeColliders);
  _colliders[static_cast<size_t>(index)].collider = c;
  c->_handle = index;
  MarkDirty(index);
}

void PhysicsWorld2D::RemoveCollider(Collider2D* c) {
  const int32_t index = c->_handle;
  if (index < 0) return;
  ColliderRecord& record = _colliders[static_cast<size_t>(index)];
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

void PhysicsWorld2D::Detach(ColliderRecord& record) {
  if (!record.host) return;
  if (record.body < 0)
    _world->DestroyBody(record.host);  // its own static body
  else if (record.fixture)
    record.host->DestroyFixture(record.fixture);
  record.host = nullptr;
  record.fixture = nullptr;
  record.body = -1;
}

void PhysicsWorld2D::Rebuild(int32_t index) {
  ColliderRecord& record = _colliders[static_cast<size_t>(index)];
  record.dirty = false;
  if (!record.collider) return;
  const int32_t oldOwner = record.body;
  Detach(record);
  ResetMass(oldOwner);

  const Collider2D* c = record.collider;
  const int32_t owner = FindOwner(c);
  b2Body* host;
  if (owner >= 0) {
    host = _bodies[static_cast<size_t>(owner)].body;
  } else {
    b2BodyDef def;
    def.type = b2_staticBody;
    host = _world->CreateBody(&def);
  }
  const physics::PlanarShape shape = physics::ToBodyFrame(Outline(c), host->GetTransform());
  b2FixtureDef def = physics::SurfaceDef(*c, 0);
  b2PolygonShape polygon;
  b2CircleShape circle;
  if (shape.kind == physics::PlanarShape::Kind::Polygon) {
    polygon.Set(shape.points.data(), shape.count);
    def.shape = &polygon;
  } else {
    circle.m_p =
        shape.kind == physics::PlanarShape::Kind::Circle ? shape.a : 0.5f * (shape.a + shape.b);
    circle.m_radius = std::max(shape.radius, b2_linearSlop);
    def.shape = &circle;
  }
  record.host = host;
  record.body = owner;
  record.fixture = host->CreateFixture(&def);
  ResetMass(owner);
}

void PhysicsWorld2D::Flush() {
  std::vector<int32_t> moved;
  moved.swap(_movedBodies);
  for (int32_t index : moved) {
    BodyRecord& record = _bodies[static_cast<size_t>(index)];
    if (record.rb && record.poseDirty) SyncToTransform(record);
  }
  std::vector<int32_t> dirty;
  dirty.swap(_dirtyColliders);
  for (int32_t index : dirty)
    if (_colliders[static_cast<size_t>(index)].dirty) Rebuild(index);
}

void PhysicsWorld2D::Step(float dt, int velocityIterations, int positionIterations) {
  Flush();
  if (_liveBodies.empty()) return;
  _world->Step(dt, velocityIterations, positionIterations);
  for (int32_t index : _liveBodies) {
    BodyRecord& record = _bodies[static_cast<size_t>(index)];
    if (record.body->IsEnabled() && record.body->IsAwake()) WriteBack(record);
  }
}

// --- Components ---

Rigidbody2D::~Rigidbody2D() {
  if (PhysicsWorld2D* world = PhysicsWorld2D::Current(); world && _handle >= 0)
    world->RemoveBody(this);
}
void Rigidbody2D::OnEnable() {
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
  const b2Body* body = BodyOf(this);
  if (!body || !_simulated) return glm::vec2(0.0f);
  return glm::vec2(body->GetLinearVelocity().x, body->GetLinearVelocity().y);
}
void Rigidbody2D::SetVelocity(const glm::vec2& velocity) {
  if (b2Body* body = BodyOf(this)) body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}
float Rigidbody2D::AngularVelocity() const {
  const b2Body* body = BodyOf(this);
  return body && _simulated ? body->GetAngularVelocity() * kDegrees : 0.0f;
}
void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (b2Body* body = BodyOf(this)) body->SetAngularVelocity(degreesPerSecond / kDegrees);
}
void Rigidbody2D::AddForce(const glm::vec2& force, ForceMode2D mode) {
  b2Body* body = BodyOf(this);
  if (!body || !_simulated) return;
  if (mode == ForceMode2D::Force)
    body->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
  else
    body->ApplyLinearImpulseToCenter(b2Vec2(force.x, force.y), true);
}
void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  b2Body* body = BodyOf(this);
  if (!body || !_simulated) return;
  if (mode == ForceMode2D::Force)
    body->ApplyTorque(torque, true);
  else
    body->ApplyAngularImpulse(torque, true);
}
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
  _radius = std::abs(radius);
  ShapeChanged();
}
void BoxCollider2D::SetSize(const glm::vec2& size) {
  _size = glm::abs(size);
  ShapeChanged();
}

glm::vec2 Physics2D::Gravity() {
  PhysicsWorld2D* world = PhysicsWorld2D::Current();
  if (!world) return glm::vec2(0.0f, -9.81f);
  return glm::vec2(world->Box2D().GetGravity().x, world->Box2D().GetGravity().y);
}
void Physics2D::SetGravity(const glm::vec2& gravity) {
  PhysicsWorld2D* world = PhysicsWorld2D::Current();
  if (!world) {
    Log::Warning("Physics2D.SetGravity: no physics world is running");
    return;
  }
  world->Box2D().SetGravity(b2Vec2(gravity.x, gravity.y));
}

}  // namespace dh
