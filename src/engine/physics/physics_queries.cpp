// Ray and sphere queries. Both first narrow the search with the back end over
// the query's outline in the plane (a ray walks its shadow, looking no
// farther than its nearest hit so far where the back end allows), then test
// the candidates exactly: a ray against the colliders' true 3D shapes, a
// sphere against their planar outlines and depth ranges (the same test
// contacts use).

#include <algorithm>

#include "physics/physics_world.h"

namespace dh {
namespace {

// How far along the plane a ray without a length is followed: no collider
// keeps a useful position farther out in single precision.
constexpr float kWorldReach = 1e6f;

// Collects the collider records behind the pieces in an area, once each.
std::vector<int32_t> Candidates(const physics::Backend& backend, const physics::Bounds& box) {
  std::vector<int32_t> found;
  backend.QueryBounds(box, [&](physics::Piece* piece) {
    found.push_back(static_cast<int32_t>(backend.UserOf(piece)));
    return true;
  });
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

}  // namespace

bool PhysicsWorld::Accepts(const ColliderRecord& record, uint32_t layerMask,
                           QueryTriggerInteraction triggers) const {
  if (!record.collider || !record.host) return false;
  if (!(layerMask & (1u << record.layer))) return false;
  return !(triggers == QueryTriggerInteraction::Ignore && record.collider->IsTrigger());
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                           QueryTriggerInteraction triggers) {
  Flush();
  const float length = glm::length(ray.direction);
  if (!(length > 0.0f) || !(maxDistance >= 0.0f)) return false;
  const glm::vec3 dir = ray.direction / length;

  // Every shape the ray can enter overlaps its shadow on the plane, a segment
  // as long as the ray's run along the plane (clipped to the world's reach).
  struct Search final {
    PhysicsWorld& world;
    const glm::vec3& origin;
    const glm::vec3& dir;
    float maxDistance;
    uint32_t layerMask;
    QueryTriggerInteraction triggers;
    uint32_t mark;
    RaycastHit& hit;
    bool found = false;

    void Test(int32_t index) {
      ColliderRecord& record = world._colliders[static_cast<size_t>(index)];
      if (record.queryMark == mark) return;  // a capsule's other pieces
      record.queryMark = mark;
      if (!world.Accepts(record, layerMask, triggers)) return;
      float distance;
      glm::vec3 normal;
      const float limit = found ? hit.Distance : maxDistance;
      if (!record.collider->RayIntersect(origin, dir, limit, distance, normal)) return;
      if (found && distance == hit.Distance &&
          record.collider->CreationOrder() > hit.Collider->CreationOrder())
        return;  // equal distances: the older collider wins, whatever the search order
      found = true;
      hit.Collider = record.collider;
      hit.Distance = distance;
      hit.Normal = normal;
      hit.Point = origin + dir * distance;
    }
  } search{*this, ray.origin, dir, maxDistance, layerMask, triggers, ++_queryMark, hit};

  const glm::vec2 across(dir.x, dir.y);
  const float run = glm::length(across);
  const float shadow = run > 0.0f ? std::min(maxDistance * run, kWorldReach) : 0.0f;
  const glm::vec2 from(ray.origin.x, ray.origin.y);
  if (shadow < 1e-4f) {
    // Nearly across the plane: the shadow is a point.
    const glm::vec2 slack(1e-4f, 1e-4f);
    for (int32_t index : Candidates(*_backend, {from - slack, from + slack})) search.Test(index);
    return search.found;
  }
  const float shadowPerDistance = run / shadow;  // shadow fraction per unit along the ray
  _backend->CastSegment(
      from, from + (shadow / run) * across, [&](physics::Piece* piece, float maxFraction) {
        search.Test(static_cast<int32_t>(_backend->UserOf(piece)));
        if (!search.found) return maxFraction;
        // Nothing nearer than the best hit lies beyond its shadow (a little
        // slack keeps colliders at the same distance in the search).
        return std::clamp(search.hit.Distance * shadowPerDistance * 1.0001f, 1e-12f, maxFraction);
      });
  return search.found;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius,
                                                   uint32_t layerMask,
                                                   QueryTriggerInteraction triggers) {
  Flush();
  std::vector<Collider*> out;
  if (!(radius >= 0.0f)) return out;
  const glm::vec2 centre(center.x, center.y);
  const physics::Bounds box{centre - glm::vec2(radius), centre + glm::vec2(radius)};
  for (int32_t index : Candidates(*_backend, box)) {
    const ColliderRecord& record = _colliders[static_cast<size_t>(index)];
    if (!Accepts(record, layerMask, triggers)) continue;
    if (record.shape.zMin > center.z + radius || record.shape.zMax < center.z - radius) continue;
    for (const physics::Piece* piece : record.pieces) {
      if (!piece) break;
      if (!_backend->OverlapCircle(piece, centre, radius)) continue;
      out.push_back(record.collider);
      break;
    }
  }
  std::sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) {
    return a->CreationOrder() < b->CreationOrder();
  });
  return out;
}

}  // namespace dh
