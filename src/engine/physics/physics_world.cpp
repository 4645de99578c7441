/*
 * Keeps colliders and rigidbodies in line with a planar physics back end. Changes reported by
 * components are mostly just queued by index, and Flush later turns the queues into moved bodies
 * and rebuilt pieces. A step flushes first, turns kinematic targets into velocities, runs the back
 * end, writes poses back to the transforms, and only then gathers and delivers events. Colliders
 * without a live body stand on static host bodies, shared per grid cell when a cell size is set. A
 * kinematic body that holds still gives up its back-end body, and its colliders join those hosts
 * until it is woken.
 */
#include "physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace dh {
namespace {
// The world made last. A destroyed world clears this only if it still points to itself, so a newer
// world stays current.
PhysicsWorld* g_world = nullptr;

// Steps a kinematic body holds still before it rests on the static cells.
constexpr int kStillStepsBeforeRest = 10;
constexpr float kPi = 3.14159265359f;

physics::PlanarShape ProjectCollider(const Collider* c) {
  const glm::mat4& m = c->GetTransform()->LocalToWorld();
  if (auto* box = dynamic_cast<const BoxCollider*>(c))
    return physics::ProjectBox(m, box->Center(), box->Size());
  if (auto* sphere = dynamic_cast<const SphereCollider*>(c))
    return physics::ProjectSphere(m, sphere->Center(), sphere->Radius());
  if (auto* capsule = dynamic_cast<const CapsuleCollider*>(c))
    return physics::ProjectCapsule(m, capsule->Center(), capsule->Radius(), capsule->Height(),
                                   capsule->Direction());
  return {};
}

// Used just to choose a static cell, so the plain average of the corners is enough. A polygon
// needs at least one point, since the sum is divided by the count.
glm::vec2 ShapeCentre(const physics::PlanarShape& shape) {
  if (shape.kind != physics::PlanarShape::Kind::Polygon) return 0.5f * (shape.a + shape.b);
  glm::vec2 sum(0, 0);
  for (int i = 0; i < shape.count; ++i) sum += shape.points[i];
  return (1.0f / static_cast<float>(shape.count)) * sum;
}

}  // namespace

PhysicsWorld::PhysicsWorld() : PhysicsWorld(Settings{}) {}

PhysicsWorld::PhysicsWorld(Settings settings)
    : _settings(settings), _backend(physics::MakeBackend(settings.backend, this)) {
  g_world = this;
}

PhysicsWorld::~PhysicsWorld() {
  if (g_world == this) g_world = nullptr;
}

// Contacts: solid colliders on layers that collide, with overlapping depth.
bool PhysicsWorld::ShouldCollide(uint32_t a, uint32_t b) {
  // Depth ranges that only touch count as overlapping: 0 to 2 against 2 to 3 passes both
  // comparisons.
  const ColliderRecord& x = _colliders[a];
  const ColliderRecord& y = _colliders[b];
  return LayersCollide(x.layer, y.layer) && x.shape.zMin <= y.shape.zMax &&
         y.shape.zMin <= x.shape.zMax;
}

// Solid contacts that begin during a step, kept for delivery after it (no
// back end lets its world change from inside its step).
void PhysicsWorld::ContactBegan(uint32_t a, uint32_t b) {
  const auto x = static_cast<int32_t>(a);
  const auto y = static_cast<int32_t>(b);
  // KeepTouching stored this pair before its pieces were made anew, so the contact continues an
  // old one and must not raise a second OnCollisionEnter.
  if (_stillTouching.contains(physics::PairKey(x, y))) return;
  _contactsBegun.emplace_back(x, y);
}

PhysicsWorld* PhysicsWorld::Current() { return g_world; }

// --- Records ---

void PhysicsWorld::FreeCollider(int32_t index) {
  _colliders[static_cast<size_t>(index)] = ColliderRecord{};
  _freeColliders.push_back(index);
}

void PhysicsWorld::MarkDirty(int32_t index) {
  physics::Enqueue(_colliders[static_cast<size_t>(index)].dirty, index, _dirtyColliders);
}

void PhysicsWorld::AddToLayer(int32_t index) {
  ColliderRecord& record = _colliders[static_cast<size_t>(index)];
  auto& list = _byLayer[record.layer];
  record.layerIndex = static_cast<int32_t>(list.size());
  list.push_back(index);
}

void PhysicsWorld::RemoveFromLayer(int32_t index) {
  ColliderRecord& record = _colliders[static_cast<size_t>(index)];
  auto& list = _byLayer[record.layer];
  // The last entry fills the gap, so removal needs no search but does not keep the order. Removing
  // 4 from [4, 7, 9] leaves [9, 7], and collider 9 gets layerIndex 0.
  const int32_t moved = list.back();
  list[static_cast<size_t>(record.layerIndex)] = moved;
  _colliders[static_cast<size_t>(moved)].layerIndex = record.layerIndex;
  list.pop_back();
  // Cleared last, because the moved entry may be this same record, whose index was written again
  // two lines up.
  record.layerIndex = -1;
}

// --- Bodies ---

void PhysicsWorld::AddBody(Rigidbody* rb) {
  const int32_t index = physics::TakeSlot(_bodies, _freeBodies);
  BodyRecord& record = _bodies[static_cast<size_t>(index)];
  record.rb = rb;
  // FindOwner reads this handle when the colliders queued below are rebuilt, which is how they
  // find their way to the new body.
  rb->_handle = index;
  CreateBody(index);
  // The colliders below now move with this body.
  for (Collider* c : rb->GetGameObject()->GetComponentsInChildren<Collider>())
    if (c->_handle >= 0) MarkDirty(c->_handle);
}

// A Box2D body at the transform's pose, with the component's settings.
void PhysicsWorld::CreateBody(int32_t index) {
  BodyRecord& record = _bodies[static_cast<size_t>(index)];
  const Rigidbody* rb = record.rb;
  physics::BodyDef def;
  def.type = rb->IsKinematic() ? physics::BodyType::Kinematic : physics::BodyType::Dynamic;
  def.awake = !rb->IsKinematic();  // a still kinematic body sleeps until moved
  def.user = static_cast<uint32_t>(index);
  record.body = _backend->CreateBody(def);
  record.pose.Teleport(*_backend, record.body, *rb->GetTransform(), record.z);
  record.poseDirty = false;
  record.stillSteps = 0;
  // record.body must be set by now: for a dynamic body without one, ApplyBodySettings would call
  // Wake and come back here.
  ApplyBodySettings(record);
  // A body is listed here while it has a back-end body; Rest and RemoveBody take it out again.
  _liveBodies.push_back(index);
}

// The still kinematic body leaves the back end, which would otherwise walk it
// every step; its colliders join the static cells where they stand.
void PhysicsWorld::Rest(int32_t index) {
  BodyRecord& record = _bodies[static_cast<size_t>(index)];
  // Must come before the body is destroyed, as its contacts are read from it. The -1 keeps those
  // of all its colliders.
  KeepTouching(record.body, -1);
  _backend->DestroyBody(record.body);  // frees the pieces
  record.body = nullptr;
  std::erase(_liveBodies, index);
  for (int32_t c : record.colliders) {
    ColliderRecord& cr = _colliders[static_cast<size_t>(c)];
    // These pieces went with the body, so the pointers are dropped here; with host null,
    // DetachPieces will not try to destroy them a second time.
    std::fill(std::begin(cr.pieces), std::end(cr.pieces), nullptr);
    cr.host = nullptr;
    // The owner now has no back-end body, so the rebuild takes the world-frame shape and a static
    // host, while cr.body can go on naming the owner.
    RebuildCollider(c);
  }
}

// A resting body that is moved or turns dynamic gets its Box2D body back.
void PhysicsWorld::Wake(int32_t index) {
  // The body comes first, so that RebuildCollider finds it and moves the pieces over from their
  // static hosts.
  CreateBody(index);
  for (int32_t c : _bodies[static_cast<size_t>(index)].colliders) {
    if (physics::Body* host = _colliders[static_cast<size_t>(c)].host) KeepTouching(host, c);
    RebuildCollider(c);
  }
}

// Remembers the touching contacts of the body's pieces (or those of one
// collider on it), which are about to be made anew on another host, and wakes
// the bodies on their other side so that they are made in the next step.
void PhysicsWorld::KeepTouching(physics::Body* body, int32_t collider) {
  _backend->EachTouching(body, [&](uint32_t userA, uint32_t userB, physics::Body* other) {
    const auto a = static_cast<int32_t>(userA);
    const auto b = static_cast<int32_t>(userB);
    // A static host can carry many colliders. When asked about collider 7, a contact between 3 and
    // 9 is passed over and one between 7 and 9 is kept.
    if (collider >= 0 && a != collider && b != collider) return;
    _stillTouching.insert(physics::PairKey(a, b));
    if (_backend->Type(other) == physics::BodyType::Dynamic) _backend->SetAwake(other, true);
  });
}

void PhysicsWorld::RemoveBody(Rigidbody* rb) {
  const int32_t index = rb->_handle;
  if (index < 0) return;
  BodyRecord& record = _bodies[static_cast<size_t>(index)];
  // The back end frees the pieces with the body; the colliders find a new home
  // (or leave the world themselves, when their object is going away too).
  // Those of a resting body stay on their cells.
  for (int32_t c : record.colliders) {
    ColliderRecord& cr = _colliders[static_cast<size_t>(c)];
    // A resting body has no back-end body, and its colliders' pieces belong to static hosts. Their
    // pointers must stay, or DetachPieces could not free them later.
    if (record.body) {
      std::fill(std::begin(cr.pieces), std::end(cr.pieces), nullptr);
      cr.host = nullptr;
    }
    cr.body = -1;
    MarkDirty(c);
  }
  if (record.body) {
    _backend->DestroyBody(record.body);
    std::erase(_liveBodies, index);
  }
  // An index still waiting in _dirtyBodies then finds no rb, and Flush passes over it.
  record = BodyRecord{};
  _freeBodies.push_back(index);
  rb->_handle = -1;
}

// Null both for a rigidbody outside the world and for a resting one, so callers must expect it.
physics::Body* PhysicsWorld::BodyOf(const Rigidbody* rb) const {
  return rb->_handle >= 0 ? _bodies[static_cast<size_t>(rb->_handle)].body : nullptr;
}

void PhysicsWorld::BodySettingsChanged(Rigidbody* rb) {
  if (rb->_handle >= 0) ApplyBodySettings(_bodies[static_cast<size_t>(rb->_handle)]);
}

void PhysicsWorld::ApplyBodySettings(BodyRecord& record) {
  const Rigidbody* rb = record.rb;
  if (!record.body) {
    // A resting body takes its settings when it wakes.
    if (!rb->IsKinematic()) Wake(rb->_handle);
    // Nothing is left to do: Wake has applied the settings through CreateBody, and a body that is
    // still kinematic goes on resting.
    return;
  }
  physics::Body* body = record.body;
  const auto type = rb->IsKinematic() ? physics::BodyType::Kinematic : physics::BodyType::Dynamic;
  if (_backend->Type(body) != type) {
    _backend->SetType(body, type);
    if (type == physics::BodyType::Kinematic) _backend->SetAwake(body, false);
  }
  // A frozen axis holds the place the body had when its settings were last applied; AfterStep puts
  // it back there.
  record.frozenPosition = _backend->Position(body);
  _backend->SetMotion(
      body,
      physics::MotionOf(*rb, rb->UseGravity() ? 1.0f : 0.0f,
                        HasConstraint(rb->Constraints(), RigidbodyConstraints::FreezeRotationZ)));
}

void PhysicsWorld::BodyMoved(Rigidbody* rb) {
  const int32_t index = rb->_handle;
  // While WriteBack sets the transform, the change is the body's own. Taking it for a move by code
  // would teleport the body at the next Flush.
  if (index < 0 || index == _writingBody) return;
  BodyRecord& record = _bodies[static_cast<size_t>(index)];
  // dirty tells that the index is queued, poseDirty that the transform is ahead of the body. If
  // Wake runs in between, it clears only poseDirty, and Flush skips the entry.
  record.poseDirty = true;
  physics::Enqueue(record.dirty, index, _dirtyBodies);
}

// Needs a live back-end body; Flush wakes a resting one instead.
void PhysicsWorld::SyncBodyToTransform(BodyRecord& record) {
  record.poseDirty = false;
  record.stillSteps = 0;
  record.pose.Teleport(*_backend, record.body, *record.rb->GetTransform(), record.z);
  record.frozenPosition = record.pose.lastPosition;
  // A move of the transform overrides a target set earlier by MoveKinematic.
  record.hasTarget = false;
}

void PhysicsWorld::MoveKinematic(Rigidbody* rb, const glm::vec3* position,
                                 const glm::quat* rotation) {
  if (rb->_handle < 0) return;
  BodyRecord& record = _bodies[static_cast<size_t>(rb->_handle)];
  // Wake replaces record.body, so the pointer is read only after it.
  if (!record.body) Wake(rb->_handle);
  physics::Body* body = record.body;
  // The first call since the last step starts from the present pose, so a call with only a
  // position keeps the angle. Later calls change just the part they are given.
  if (!record.hasTarget) {
    record.targetPosition = _backend->Position(body);
    record.targetAngle = _backend->Angle(body);
  }
  if (position) record.targetPosition = glm::vec2(position->x, position->y);
  if (rotation) {
    const float angle = _backend->Angle(body);
    const float delta = physics::PlanarAngle(*rotation) - angle;
    // Turns the short way round. From angle 3.0 to a wanted -3.0 the difference is -6.0, which the
    // remainder makes about 0.28, so the target is about 3.28 and not most of a turn backwards.
    record.targetAngle = angle + std::remainder(delta, 2.0f * kPi);
  }
  if (_backend->Type(body) == physics::BodyType::Dynamic) {
    // A dynamic body is teleported; its transform follows after the step.
    _backend->SetTransform(body, record.targetPosition, record.targetAngle);
    _backend->SetAwake(body, true);
    // Without this, AfterStep would pull a frozen axis back to where it was before the teleport.
    record.frozenPosition = record.targetPosition;
    return;
  }
  record.hasTarget = true;
}

// --- Colliders ---

void PhysicsWorld::AddCollider(Collider* c) {
  const int32_t index = physics::TakeSlot(_colliders, _freeColliders);
  ColliderRecord& record = _colliders[static_cast<size_t>(index)];
  record.collider = c;
  record.layer = c->GetGameObject()->Layer();
  c->_handle = index;
  // Joins the layer list at once, although pieces wait for Flush, because UpdateLayer and
  // RemoveCollider rely on a valid layerIndex.
  AddToLayer(index);
  MarkDirty(index);
}

void PhysicsWorld::RemoveCollider(Collider* c) {
  const int32_t index = c->_handle;
  if (index < 0) return;
  // Pairs name colliders by slot, so they must end before the slot is freed; otherwise the next
  // collider in it would inherit them.
  EndPairsOf(index);
  ColliderRecord& record = _colliders[static_cast<size_t>(index)];
  DetachPieces(record);
  if (record.body >= 0) {
    BodyRecord& body = _bodies[static_cast<size_t>(record.body)];
    std::erase(body.colliders, index);
    ResetMass(body);
  }
  if (record.triggerIndex >= 0) {
    const int32_t moved = _triggers.back();
    _triggers[static_cast<size_t>(record.triggerIndex)] = moved;
    _colliders[static_cast<size_t>(moved)].triggerIndex = record.triggerIndex;
    _triggers.pop_back();
  }
  RemoveFromLayer(index);
  FreeCollider(index);
  c->_handle = -1;
}

void PhysicsWorld::ColliderChanged(Collider* c) {
  if (c->_handle < 0) return;
  // Forces new pieces even when the outline comes out the same, since a change that does not show
  // in the outline would otherwise be taken for none.
  _colliders[static_cast<size_t>(c->_handle)].forceRebuild = true;
  MarkDirty(c->_handle);
}

void PhysicsWorld::ColliderMoved(Collider* c) {
  const int32_t index = c->_handle;
  if (index < 0) return;
  const ColliderRecord& record = _colliders[static_cast<size_t>(index)];
  // A collider riding on the body being written keeps its shape in the body's frame, so there is
  // nothing to rebuild.
  if (_writingBody >= 0 && record.body == _writingBody) return;  // our own write-back
  MarkDirty(index);
}

void PhysicsWorld::LayerChanged(GameObject* go) {
  for (const auto& component : go->Components())
    if (auto* c = dynamic_cast<Collider*>(component.get()); c && c->_handle >= 0)
      MarkDirty(c->_handle);
}

// Gives -1 also when the nearest rigidbody is not in the world; the collider is then treated as
// static.
int32_t PhysicsWorld::FindOwner(const Collider* c) const {
  const Rigidbody* rb = OwnerOf(c);
  return rb ? rb->_handle : -1;
}

Rigidbody* PhysicsWorld::OwnerOf(const Collider* c) const {
  return physics::NearestBody<Rigidbody>(c->GetGameObject());
}

physics::Body* PhysicsWorld::StaticHost(const physics::PlanarShape& shape, int64_t& cell) {
  if (_settings.staticCellSize > 0) {
    const glm::vec2 c = ShapeCentre(shape);
    // Rounds down, not toward zero, so cells keep their size across the origin. With size 10, a
    // centre at (25, -3) falls in cell (2, -1).
    const auto cx = static_cast<int64_t>(std::floor(c.x / _settings.staticCellSize));
    const auto cy = static_cast<int64_t>(std::floor(c.y / _settings.staticCellSize));
    // The mask keeps the sign bits of a negative cy out of the upper half, which belongs to cx.
    cell = (cx << 32) ^ (cy & 0xFFFFFFFF);
  } else {
    cell = (int64_t{1} << 62) + ++_soloHosts;  // a body of its own
  }
  Host& host = _hosts[cell];
  if (!host.body)
    host.body = _backend->CreateBody({.type = physics::BodyType::Static, .user = UINT32_MAX});
  return host.body;
}

void PhysicsWorld::DetachPieces(ColliderRecord& record) {
  // A collider without a host has nothing to free, as after Rest has cleared it.
  if (!record.host) return;
  for (physics::Piece*& piece : record.pieces) {
    if (piece) _backend->DestroyPiece(record.host, piece);
    piece = nullptr;
  }
  if (record.onCell) {
    auto it = _hosts.find(record.cell);
    // The last collider to leave takes the static body and its map entry with it, so no pointer to
    // that host may be kept across this call.
    if (it != _hosts.end() && --it->second.colliders == 0) {
      _backend->DestroyBody(it->second.body);
      _hosts.erase(it);
    }
  }
  record.host = nullptr;
  record.onCell = false;
}

void PhysicsWorld::AttachPieces(int32_t index, const physics::PlanarShape& shape,
                                physics::Body* host, bool onCell) {
  ColliderRecord& record = _colliders[static_cast<size_t>(index)];
  const int count = _backend->AddPieces(
      host, shape, physics::PieceOf(*record.collider, static_cast<uint32_t>(index)), record.pieces);
  record.host = host;
  // A shape that gave no pieces is not counted on its cell. DetachPieces counts down only when
  // onCell is set, so both sides must agree. record.cell has to be set before this call.
  record.onCell = onCell && count > 0;
  if (record.onCell) ++_hosts[record.cell].colliders;
}

// The place in _triggers matters beyond removal: when two triggers meet, QueryTrigger records the
// pair for the one listed first.
void PhysicsWorld::UpdateTriggerList(int32_t index, bool trigger) {
  ColliderRecord& record = _colliders[static_cast<size_t>(index)];
  if (trigger && record.triggerIndex < 0) {
    record.triggerIndex = static_cast<int32_t>(_triggers.size());
    _triggers.push_back(index);
  } else if (!trigger && record.triggerIndex >= 0) {
    const int32_t moved = _triggers.back();
    _triggers[static_cast<size_t>(record.triggerIndex)] = moved;
    _colliders[static_cast<size_t>(moved)].triggerIndex = record.triggerIndex;
    _triggers.pop_back();
    record.triggerIndex = -1;
  }
}

bool PhysicsWorld::UpdateLayer(int32_t index, int layer) {
  ColliderRecord& record = _colliders[static_cast<size_t>(index)];
  if (layer == record.layer) return false;
  // Must run before record.layer changes, since it uses that field to find the list to remove
  // from.
  RemoveFromLayer(index);
  record.layer = layer;
  AddToLayer(index);
  return true;
}

// Brings one collider's trigger entry, layer, owner and pieces up to date. It compares the new
// state with what was built last and makes new pieces only if they differ; Flush, Rest and Wake
// all rely on it.
void PhysicsWorld::RebuildCollider(int32_t index) {
  ColliderRecord& record = _colliders[static_cast<size_t>(index)];
  record.dirty = false;
  Collider* c = record.collider;
  if (!c) return;

  const bool trigger = c->IsTrigger();
  UpdateTriggerList(index, trigger);
  const bool layerChanged = UpdateLayer(index, c->GetGameObject()->Layer());

  // Shape in the frame of the body it belongs to (static: the world frame).
  const physics::PlanarShape world = ProjectCollider(c);
  const int32_t owner = FindOwner(c);
  // An owner at rest gives null here, so its colliders are treated like static ones but still keep
  // their owner.
  physics::Body* ownerBody = owner >= 0 ? _bodies[static_cast<size_t>(owner)].body : nullptr;
  // In the body's frame the shape stays the same wherever the body goes, which lets the check
  // below spare a rebuild.
  const physics::PlanarShape local =
      ownerBody ? physics::ToBodyFrame(world, _backend->Frame(ownerBody)) : world;
  const bool sameHost = ownerBody ? record.host == ownerBody : record.host && record.onCell;
  const bool unchanged = sameHost && owner == record.body && record.pieces[0] &&
                         record.builtAsTrigger == trigger && !record.forceRebuild &&
                         physics::SameShape(local, record.shape);
  record.forceRebuild = false;
  if (unchanged) {
    // The pieces can stay, but contacts are filtered by layer, so the back end has to judge them
    // again.
    if (layerChanged)
      for (physics::Piece* piece : record.pieces)
        if (piece) _backend->Refilter(piece);
    return;
  }
  const int32_t oldOwner = record.body;
  DetachPieces(record);  // may free the old cell's host: pick the new one after
  if (oldOwner != owner && oldOwner >= 0) {
    BodyRecord& old = _bodies[static_cast<size_t>(oldOwner)];
    std::erase(old.colliders, index);
    ResetMass(old);
  }
  int64_t cell = record.cell;
  physics::Body* host = nullptr;
  // A shape of kind None gets no host and no pieces, yet the record keeps its owner and layer and
  // can be built later.
  if (world.kind != physics::PlanarShape::Kind::None)
    host = ownerBody ? ownerBody : StaticHost(world, cell);
  record.body = owner;
  record.cell = cell;
  record.shape = local;
  record.builtAsTrigger = trigger;
  if (host) AttachPieces(index, local, host, !ownerBody);
  if (owner >= 0) {
    BodyRecord& body = _bodies[static_cast<size_t>(owner)];
    // Only a new owner adds the index; adding it at each rebuild would list the collider twice.
    if (oldOwner != owner) body.colliders.push_back(index);
    ResetMass(body);
  }
}

void PhysicsWorld::Flush() {
  // Work queued during a pass lands in the emptied member vectors and is handled by the next
  // round, so the lists being walked do not change.
  while (!_dirtyBodies.empty() || !_dirtyColliders.empty()) {
    std::vector<int32_t> bodies, colliders;
    bodies.swap(_dirtyBodies);
    colliders.swap(_dirtyColliders);
    // Bodies go first: the colliders' shapes are then taken relative to bodies that already stand
    // at their transforms.
    for (int32_t index : bodies) {
      BodyRecord& record = _bodies[static_cast<size_t>(index)];
      record.dirty = false;
      if (!record.rb || !record.poseDirty) continue;
      if (record.body)
        SyncBodyToTransform(record);
      else
        Wake(index);  // moved by code: one that keeps moving keeps its contacts
    }
    // The flag is checked again because Wake may have rebuilt the collider already, or its slot
    // may have been freed since it was queued.
    for (int32_t index : colliders)
      if (_colliders[static_cast<size_t>(index)].dirty) RebuildCollider(index);
  }
}

// --- Step ---

void PhysicsWorld::Step(float dt) {
  Flush();
  BeforeStep(dt);
  _backend->Step(dt, velocityIterations, positionIterations);
  _stillTouching.clear();  // the contacts they continue began in this step
  AfterStep();
  // Comes after AfterStep, so overlaps are tested with frozen axes corrected and resting colliders
  // already on their static hosts.
  FindTriggerOverlaps();
  CollectCollisions();
  Dispatch();
}

void PhysicsWorld::BeforeStep(float dt) {
  for (int32_t index : _liveBodies) {
    BodyRecord& record = _bodies[static_cast<size_t>(index)];
    if (!record.hasTarget) continue;
    physics::Body* body = record.body;
    // The speed that covers the distance in exactly one step: from 1.0 to 1.5 with dt 0.02 gives
    // 25 units per second. dt must not be zero.
    _backend->SetVelocity(body, (1.0f / dt) * (record.targetPosition - _backend->Position(body)));
    _backend->SetAngularVelocity(body, (record.targetAngle - _backend->Angle(body)) / dt);
    _backend->SetAwake(body, true);
  }
}

void PhysicsWorld::AfterStep() {
  // Collected first and rested after the loop, because Rest erases from _liveBodies while it is
  // being walked here.
  std::vector<int32_t> resting;
  for (int32_t index : _liveBodies) {
    BodyRecord& record = _bodies[static_cast<size_t>(index)];
    physics::Body* body = record.body;
    // The target's step is over. Without zeroing the velocities, the kinematic body would drift on
    // past its target in the next step.
    if (record.hasTarget) {
      record.hasTarget = false;
      record.stillSteps = 0;
      _backend->SetVelocity(body, glm::vec2(0, 0));
      _backend->SetAngularVelocity(body, 0);
    } else if (_backend->Type(body) == physics::BodyType::Kinematic &&
               ++record.stillSteps >= kStillStepsBeforeRest) {
      resting.push_back(index);
    }
    // A sleeping body has no new pose to write, but its still steps were counted above.
    if (!_backend->IsAwake(body)) continue;
    const RigidbodyConstraints constraints = record.rb->Constraints();
    const bool freezeX = HasConstraint(constraints, RigidbodyConstraints::FreezePositionX);
    const bool freezeY = HasConstraint(constraints, RigidbodyConstraints::FreezePositionY);
    // Frozen axes are corrected after the step. A body frozen at x 3 and pushed to 3.2 is set back
    // to 3 with no speed along x, while y stays as computed.
    if (freezeX || freezeY) {
      glm::vec2 p = _backend->Position(body), v = _backend->Velocity(body);
      if (freezeX) p.x = record.frozenPosition.x, v.x = 0;
      if (freezeY) p.y = record.frozenPosition.y, v.y = 0;
      _backend->SetTransform(body, p, _backend->Angle(body));
      _backend->SetVelocity(body, v);
    }
    WriteBack(record);
  }
  for (int32_t index : resting) Rest(index);
}

void PhysicsWorld::WriteBack(BodyRecord& record) {
  if (!record.pose.Advance(*_backend, record.body)) return;
  const glm::vec2 p = record.pose.lastPosition;
  // Stays set until the poses below are settled, so that BodyMoved and ColliderMoved ignore the
  // changes made here.
  _writingBody = record.rb->_handle;
  Transform* t = record.rb->GetTransform();
  // The plane carries no depth, so z comes from the record.
  t->SetPositionAndRotation(glm::vec3(p.x, p.y, record.z), record.pose.Rotation());
  // Settle the new poses now: a transform whose world pose is stale hears no
  // further change, and the next move by code must reach us.
  t->LocalToWorld();
  for (int32_t c : record.colliders)
    _colliders[static_cast<size_t>(c)].collider->GetTransform()->LocalToWorld();
  _writingBody = -1;
}

// --- Settings ---

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  // Each layer has one bit in a 32-bit mask, so shifts outside 0 to 31 must be refused.
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Log::Error("IgnoreLayerCollision: layer out of range (" + std::to_string(a) + ", " +
               std::to_string(b) + ")");
    return;
  }
  if (ignore) {
    // Both masks are kept alike: ignoring 2 and 5 sets bit 5 in mask 2 and bit 2 in mask 5, so
    // either order of the layers gives the same answer.
    _ignoredLayers[a] |= 1u << b;
    _ignoredLayers[b] |= 1u << a;
  } else {
    _ignoredLayers[a] &= ~(1u << b);
    _ignoredLayers[b] &= ~(1u << a);
  }
  // Pairs already touching are judged again at the next step. Every contact
  // has a moving side, so refiltering the moving bodies' pieces covers all.
  for (const ColliderRecord& record : _colliders)
    if (record.host && !record.onCell)
      for (physics::Piece* piece : record.pieces)
        if (piece) _backend->Refilter(piece);
}

glm::vec3 PhysicsWorld::Gravity() const {
  const glm::vec2 g = _backend->Gravity();
  return glm::vec3(g.x, g.y, 0.0f);
}

// The z part is dropped: setting (0, -9.81, 5) reads back as (0, -9.81, 0).
void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
  _backend->SetGravity(glm::vec2(gravity.x, gravity.y));
}

PhysicsCounts PhysicsWorld::Counts() const {
  PhysicsCounts counts;
  // Resting bodies are left out, as they are not in _liveBodies. The moving count takes in every
  // live body that is not kinematic, even one asleep.
  counts.bodies = static_cast<int>(_liveBodies.size());
  for (int32_t index : _liveBodies) {
    const BodyRecord& record = _bodies[static_cast<size_t>(index)];
    // A body resting on the cells has no back-end body until it is woken.
    if (record.body && !record.rb->IsKinematic()) ++counts.moving;
  }
  counts.contacts = _backend->ContactCount();
  counts.triggerPairs = static_cast<int>(_pairs.size());
  return counts;
}

}  // namespace dh
