// Trigger overlaps. Physics libraries make contacts only where a dynamic body
// takes part, which would blind a kinematic or static trigger to the static
// wall, so each trigger asks the back end for its overlaps itself after every
// step. The pairs found are kept in the order they began; callbacks are
// delivered after the step, never from inside the back end.

#include <algorithm>

#include "physics/physics_world.h"
#include "platform/engine/game_object.h"

namespace dh {
namespace {

using physics::PairKey;

physics::Bounds PiecesBounds(const physics::Backend& backend, physics::Piece* const* pieces) {
  physics::Bounds box = backend.BoundsOf(pieces[0]);
  for (int i = 1; i < physics::kMaxPieces && pieces[i]; ++i) {
    const physics::Bounds more = backend.BoundsOf(pieces[i]);
    box.lower = glm::min(box.lower, more.lower);
    box.upper = glm::max(box.upper, more.upper);
  }
  return box;
}

}  // namespace

void PhysicsWorld::FindTriggerOverlaps() {
  ++_stepSerial;
  const size_t firstNew = _pairs.size();
  for (size_t i = 0; i < _triggers.size(); ++i) QueryTrigger(_triggers[i]);
  // Pairs that begin in the same step are ordered by the colliders' age, not
  // by the broad phase's tree order, so callbacks come in a stable order.
  std::sort(_pairs.begin() + static_cast<std::ptrdiff_t>(firstNew), _pairs.end(),
            [this](const TriggerPair& a, const TriggerPair& b) {
              const auto age = [this](int32_t c) {
                return _colliders[static_cast<size_t>(c)].collider->CreationOrder();
              };
              return age(a.trigger) != age(b.trigger) ? age(a.trigger) < age(b.trigger)
                                                      : age(a.other) < age(b.other);
            });
  for (size_t i = firstNew; i < _pairs.size(); ++i)
    _pairIndex[_pairs[i].key] = static_cast<uint32_t>(i);

  // Walk the pairs in the order they began: enter and stay for those seen this
  // step, exit for the others.
  size_t kept = 0;
  for (size_t i = 0; i < _pairs.size(); ++i) {
    TriggerPair& pair = _pairs[i];
    if (pair.lastSeen != _stepSerial) {
      _events.push_back({EventKind::Exit, pair.triggerRef, pair.otherRef});
      _pairIndex.erase(pair.key);
      continue;
    }
    if (!pair.entered) {
      pair.entered = true;
      _events.push_back({EventKind::Enter, pair.triggerRef, pair.otherRef});
    }
    _events.push_back({EventKind::Stay, pair.triggerRef, pair.otherRef});
    if (kept != i) {
      _pairs[kept] = std::move(pair);
      _pairIndex[_pairs[kept].key] = static_cast<uint32_t>(kept);
    }
    ++kept;
  }
  _pairs.resize(kept);
}

void PhysicsWorld::QueryTrigger(int32_t trigger) {
  ColliderRecord& self = _colliders[static_cast<size_t>(trigger)];
  // A trigger on a layer that collides with none (a plane kept for ray casts
  // only) would walk every piece under it to find nothing.
  if (!self.pieces[0] || _ignoredLayers[self.layer] == ~0u) return;
  const uint32_t mark = ++_queryMark;
  self.queryMark = mark;
  _backend->QueryBounds(PiecesBounds(*_backend, self.pieces), [&](physics::Piece* piece) {
    const auto index = static_cast<int32_t>(_backend->UserOf(piece));
    ColliderRecord& other = _colliders[static_cast<size_t>(index)];
    if (other.queryMark == mark) return true;
    // Two triggers meet once: in the query of the one listed first.
    const bool skip = (self.body >= 0 && other.body == self.body) ||
                      !LayersCollide(self.layer, other.layer) ||
                      self.shape.zMin > other.shape.zMax || other.shape.zMin > self.shape.zMax ||
                      (other.triggerIndex >= 0 && other.triggerIndex < self.triggerIndex);
    if (skip) {
      other.queryMark = mark;
      return true;
    }
    for (physics::Piece* mine : self.pieces) {
      if (!mine) break;
      if (!_backend->Overlap(mine, piece)) continue;
      other.queryMark = mark;
      RecordPair(trigger, index);
      break;
    }
    return true;
  });
}

void PhysicsWorld::RecordPair(int32_t trigger, int32_t other) {
  const uint64_t key = PairKey(trigger, other);
  auto [it, inserted] = _pairIndex.try_emplace(key, static_cast<uint32_t>(_pairs.size()));
  if (!inserted) {
    _pairs[it->second].lastSeen = _stepSerial;
    return;
  }
  _pairs.push_back({trigger, other, _colliders[static_cast<size_t>(trigger)].collider,
                    _colliders[static_cast<size_t>(other)].collider, key, _stepSerial, false});
}

// Solid contacts begun in the step: one OnCollisionEnter per pair of colliders
// (a capsule's pieces may each begin touching the same block), the older
// collider's first, whichever side the back end named first.
void PhysicsWorld::CollectCollisions() {
  std::vector<uint64_t> seen;
  for (auto [a, b] : _contactsBegun) {
    const uint64_t key = PairKey(a, b);
    if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
    seen.push_back(key);
    Collider* x = _colliders[static_cast<size_t>(a)].collider;
    Collider* y = _colliders[static_cast<size_t>(b)].collider;
    if (y->CreationOrder() < x->CreationOrder()) std::swap(x, y);
    _events.push_back({EventKind::Collision, x, y});
  }
  _contactsBegun.clear();
}

void PhysicsWorld::EndPairsOf(int32_t collider) {
  size_t kept = 0;
  bool moved = false;
  for (size_t i = 0; i < _pairs.size(); ++i) {
    TriggerPair& pair = _pairs[i];
    if (pair.trigger == collider || pair.other == collider) {
      if (pair.entered) _pendingExits.push_back({EventKind::Exit, pair.triggerRef, pair.otherRef});
      _pairIndex.erase(pair.key);
      moved = true;
      continue;
    }
    if (moved) {
      _pairs[kept] = std::move(pair);
      _pairIndex[_pairs[kept].key] = static_cast<uint32_t>(kept);
    }
    ++kept;
  }
  _pairs.resize(kept);
}

void PhysicsWorld::Dispatch() {
  if (_dispatching) return;
  _dispatching = true;
  // Exits of colliders that left the world since the last step come first.
  std::vector<TriggerEvent> events;
  events.swap(_pendingExits);
  events.insert(events.end(), _events.begin(), _events.end());
  _events.clear();
  // Callbacks may hide colliders; their exits follow in the same round.
  for (int round = 0; round < 8 && !events.empty(); ++round) {
    for (const TriggerEvent& event : events) {
      Collider* trigger = event.trigger.Get();
      Collider* other = event.other.Get();
      if (!trigger || !other) continue;  // destroyed: its pairs end silently
      if (event.kind != EventKind::Exit && (!trigger->InWorld() || !other->InWorld())) continue;
      Deliver(event.kind, trigger, other);
      Deliver(event.kind, other, trigger);
    }
    events.clear();
    events.swap(_pendingExits);
  }
  _pendingExits.insert(_pendingExits.end(), events.begin(), events.end());
  _dispatching = false;
}

// To the components of the collider's object and of its rigidbody's object.
void PhysicsWorld::Deliver(EventKind kind, Collider* self, Collider* other) {
  void (Component::*callback)(Collider*) = kind == EventKind::Enter  ? &Component::OnTriggerEnter
                                           : kind == EventKind::Stay ? &Component::OnTriggerStay
                                           : kind == EventKind::Collision
                                               ? &Component::OnCollisionEnter
                                               : &Component::OnTriggerExit;
  GameObject* first = self->GetGameObject();
  Rigidbody* rb = self->AttachedRigidbody();
  GameObject* second = rb ? rb->GetGameObject() : nullptr;
  for (GameObject* go : {first, second == first ? nullptr : second}) {
    if (!go || !go->ActiveInHierarchy() || go->IsDestroyPending()) continue;
    // Index loop: a callback may add components.
    for (size_t i = 0; i < go->Components().size(); ++i) {
      Component* c = go->Components()[i].get();
      if (!c->IsDestroyPending()) (c->*callback)(other);
    }
  }
}

}  // namespace dh
