#pragma once
// What both Box2D worlds (the 3D colliders' and the 2D one) do alike with
// their records and bodies: slots of records, a queue of changed records, a
// body's mass and settings, a fixture's surface and the pose a body shares
// with its transform.

#include <algorithm>
#include <cstdint>
#include <vector>

#include <box2d/box2d.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/game_object.h"
#include "platform/engine/physics_base.h"

namespace dh::physics {

// A fresh record in a free slot of `records`, or in a new one at the end.
template <class Record>
int32_t TakeSlot(std::vector<Record>& records, std::vector<int32_t>& freeSlots) {
  if (freeSlots.empty()) {
    records.emplace_back();
    return static_cast<int32_t>(records.size() - 1);
  }
  const int32_t index = freeSlots.back();
  freeSlots.pop_back();
  records[static_cast<size_t>(index)] = Record{};
  return index;
}

// Puts record `index` on `queue` once, until its `queued` flag is cleared.
inline void Enqueue(bool& queued, int32_t index, std::vector<int32_t>& queue) {
  if (queued) return;
  queued = true;
  queue.push_back(index);
}

// One key for the unordered pair of records a and b.
inline uint64_t PairKey(int32_t a, int32_t b) {
  const auto lo = static_cast<uint64_t>(std::min(a, b));
  const auto hi = static_cast<uint64_t>(std::max(a, b));
  return (lo << 32) | hi;
}

// The nearest body in the world on the object or one of its ancestors.
template <class Body>
Body* NearestBody(GameObject* go) {
  for (; go; go = go->Parent())
    for (const auto& component : go->Components())
      if (auto* body = dynamic_cast<Body*>(component.get()); body && body->InWorld()) return body;
  return nullptr;
}

// Gives a dynamic body the mass as set, centred and spread like its solid
// fixtures (without any, the inertia of a unit cube); keeps its velocity.
void SetMass(b2Body* body, float mass);

// Drag, gravity and rotation lock of the component, then its mass.
void ApplySettings(b2Body* body, const BodyBase& settings, float gravityScale, bool fixedRotation);

// A fixture with the collider's surface and trigger flag and no density
// (bodies get their mass from SetMass).
b2FixtureDef SurfaceDef(const ColliderBase& collider, uintptr_t userData);

// A body's pose in the plane next to its transform's: the rotation the
// transform had at body angle refAngle (tilts out of the plane kept), and the
// pose last exchanged with the transform.
struct PlanarPose {
  glm::quat refRotation{1, 0, 0, 0};
  float refAngle = 0.0f;
  b2Vec2 lastPosition{0, 0};
  float lastAngle = 0.0f;

  // Moves the body to the transform's pose (waking it when dynamic) and takes
  // that pose as the reference; returns the transform's z.
  float Teleport(b2Body* body, const Transform& transform);
  // Whether the body left the pose last exchanged; if so takes its new one.
  bool Advance(const b2Body& body);
  // The transform rotation for the last pose.
  glm::quat Rotation() const;
};

}  // namespace dh::physics
