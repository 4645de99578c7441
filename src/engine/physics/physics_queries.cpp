// Ray and sphere queries. Both first narrow the search with the broad phase
// over the query's outline in the plane, then test the candidates exactly: a
// ray against the colliders' true 3D shapes, a sphere against their planar
// outlines and depth ranges (the same test contacts use).

#include <algorithm>
#include <cmath>

#include "physics/physics_world.h"

namespace dh {
namespace {

// Collects the collider records behind the fixtures in an area, once each.
struct Candidates final : b2QueryCallback {
  std::vector<int32_t> found;
  bool ReportFixture(b2Fixture* fixture) override {
    found.push_back(static_cast<int32_t>(fixture->GetUserData().pointer));
    return true;
  }
  void Unique() {
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
  }
};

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

  std::vector<int32_t> candidates;
  if (std::isfinite(maxDistance)) {
    // Every shape the ray can enter overlaps its shadow on the plane.
    const glm::vec3 end = ray.origin + dir * maxDistance;
    b2AABB box;
    box.lowerBound.Set(std::min(ray.origin.x, end.x), std::min(ray.origin.y, end.y));
    box.upperBound.Set(std::max(ray.origin.x, end.x), std::max(ray.origin.y, end.y));
    Candidates query;
    _world->QueryAABB(&query, box);
    query.Unique();
    candidates = std::move(query.found);
  } else {
    for (int layer = 0; layer < 32; ++layer)
      if (layerMask & (1u << layer))
        candidates.insert(candidates.end(), _byLayer[layer].begin(), _byLayer[layer].end());
  }

  bool found = false;
  for (int32_t index : candidates) {
    const ColliderRecord& record = _colliders[static_cast<size_t>(index)];
    if (!Accepts(record, layerMask, triggers)) continue;
    float distance;
    glm::vec3 normal;
    const float limit = found ? hit.Distance : maxDistance;
    if (!record.collider->RayIntersect(ray.origin, dir, limit, distance, normal)) continue;
    if (found && distance == hit.Distance &&
        record.collider->CreationOrder() > hit.Collider->CreationOrder())
      continue;  // equal distances: the older collider wins, whatever the search order
    found = true;
    hit.Collider = record.collider;
    hit.Distance = distance;
    hit.Normal = normal;
    hit.Point = ray.origin + dir * distance;
  }
  return found;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius,
                                                   uint32_t layerMask,
                                                   QueryTriggerInteraction triggers) {
  Flush();
  std::vector<Collider*> out;
  if (!(radius >= 0.0f)) return out;
  b2CircleShape circle;
  circle.m_radius = std::max(radius, b2_epsilon);
  circle.m_p.Set(center.x, center.y);
  b2Transform identity;
  identity.SetIdentity();

  Candidates query;
  b2AABB box;
  box.lowerBound.Set(center.x - radius, center.y - radius);
  box.upperBound.Set(center.x + radius, center.y + radius);
  _world->QueryAABB(&query, box);
  query.Unique();
  for (int32_t index : query.found) {
    const ColliderRecord& record = _colliders[static_cast<size_t>(index)];
    if (!Accepts(record, layerMask, triggers)) continue;
    if (record.shape.zMin > center.z + radius || record.shape.zMax < center.z - radius) continue;
    for (const b2Fixture* f : record.fixtures) {
      if (!f) break;
      if (!physics::ShapeOverlaps(&circle, identity, f->GetShape(), f->GetBody()->GetTransform()))
        continue;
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
