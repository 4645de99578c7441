#pragma once
// What both physics worlds (the 3D colliders' and the 2D one) do alike with
// their records and bodies: slots of records, a queue of changed records, the
// settings a body hands its back end and the pose it shares with its
// transform.

#include <algorithm>
#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "physics/backend.h"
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

// The component's drag and mass with the given gravity scale and rotation lock.
Motion MotionOf(const BodyBase& settings, float gravityScale, bool fixedRotation);

// A piece with the collider's surface and trigger flag.
PieceDef PieceOf(const ColliderBase& collider, uint32_t user);

// A body's pose in the plane next to its transform's: the rotation the
// transform had at body angle refAngle (tilts out of the plane kept), and the
// pose last exchanged with the transform.
struct PlanarPose {
  glm::quat refRotation{1, 0, 0, 0};
  float refAngle = 0.0f;
  glm::vec2 lastPosition{0, 0};
  float lastAngle = 0.0f;

  // Moves the body to the transform's pose (waking it when dynamic), takes
  // that pose as the reference and the transform's depth as `z`. A pose that
  // is not finite is refused with an error line: the body stays where it is.
  void Teleport(Backend& backend, Body* body, const Transform& transform, float& z);
  // Whether the body left the pose last exchanged; if so takes its new one.
  bool Advance(const Backend& backend, const Body* body);
  // The transform rotation for the last pose.
  glm::quat Rotation() const;
};

}  // namespace dh::physics
