// Ray and sphere queries. Both first narrow the search with the broad phase
// over the query's outline in the plane (a ray walks its shadow through the
// tree, looking no farther than its nearest hit so far), then test the
// candidates exactly: a
// ray against the colliders' true 3D shapes, a sphere against their planar
// outlines and depth ranges (the same test contacts use).

#include <algorithm>

#include "physics/physics_world.h"

namespace dh {
namespace {

// How far along the plane a ray without a length is followed: no collider
// keeps a useful position farther out in single precision.
constexpr float kWorldReach = 1e6f;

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
      if (record.queryMark == mark) return;  // a capsule's other fixtures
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
  const b2Vec2 from(ray.origin.x, ray.origin.y);
  const b2BroadPhase& broadPhase = _world->GetContactManager().m_broadPhase;
  if (shadow < 1e-4f) {
    // Nearly across the plane: the shadow is a point.
    Candidates query;
    b2AABB box;
    box.lowerBound = from - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = from + b2Vec2(1e-4f, 1e-4f);
    _world->QueryAABB(&query, box);
    query.Unique();
    for (int32_t index : query.found) search.Test(index);
    return search.found;
  }
  struct Walk final {
    const b2BroadPhase& broadPhase;
    Search& search;
    float shadowPerDistance;  // shadow fraction per unit of distance along the ray
    float RayCastCallback(const b2RayCastInput& input, int32 proxy) {
      b2Fixture* fixture = static_cast<b2FixtureProxy*>(broadPhase.GetUserData(proxy))->fixture;
      search.Test(static_cast<int32_t>(fixture->GetUserData().pointer));
      if (!search.found) return input.maxFraction;
      // Nothing nearer than the best hit lies beyond its shadow (a little
      // slack keeps colliders at the same distance in the search).
      return std::clamp(search.hit.Distance * shadowPerDistance * 1.0001f, 1e-12f,
                        input.maxFraction);
    }
  } walk{broadPhase, search, run / shadow};
  b2RayCastInput input;
  input.p1 = from;
  input.p2 = from + (shadow / run) * b2Vec2(across.x, across.y);
  input.maxFraction = 1.0f;
  broadPhase.RayCast(&walk, input);
  return search.found;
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
