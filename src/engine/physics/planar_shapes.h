#pragma once
// Colliders' 3D shapes projected onto the simulation plane (z = 0), and exact
// 3D ray tests against them.

#include <array>

#include <box2d/box2d.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace dh::physics {

// A collider's outline in the plane plus its depth range.
struct PlanarShape {
  enum class Kind : uint8_t { None, Polygon, Circle, Capsule };
  Kind kind = Kind::None;
  std::array<b2Vec2, 8> points{};  // polygon: convex hull, counter-clockwise
  int count = 0;
  b2Vec2 a{0, 0}, b{0, 0};  // circle centre (a) or capsule segment (a to b)
  float radius = 0.0f;
  float zMin = 0.0f, zMax = 0.0f;
};

// The angle about z of a rotation (of its x axis seen in the plane).
float PlanarAngle(const glm::quat& rotation);

// World-space outlines. `m` is the collider object's local-to-world matrix.
PlanarShape ProjectBox(const glm::mat4& m, const glm::vec3& center, const glm::vec3& size);
PlanarShape ProjectSphere(const glm::mat4& m, const glm::vec3& center, float radius);
PlanarShape ProjectCapsule(const glm::mat4& m, const glm::vec3& center, float radius, float height,
                           int axis);

// The same outline in a body's frame.
PlanarShape ToBodyFrame(const PlanarShape& world, const b2Transform& body);
// Whether two outlines differ by more than rounding.
bool SameShape(const PlanarShape& x, const PlanarShape& y);

// Ray entry distances along a unit direction; false on a miss, when the hit is
// beyond maxDistance, or when the ray starts inside.
bool RayBox(const glm::mat4& m, const glm::vec3& center, const glm::vec3& size,
            const glm::vec3& origin, const glm::vec3& dir, float maxDistance, float& distance,
            glm::vec3& normal);
bool RaySphere(const glm::vec3& c, float r, const glm::vec3& origin, const glm::vec3& dir,
               float maxDistance, float& distance, glm::vec3& normal);
bool RayCapsule(const glm::vec3& a, const glm::vec3& b, float r, const glm::vec3& origin,
                const glm::vec3& dir, float maxDistance, float& distance, glm::vec3& normal);

// Scaled sphere radius and capsule end points of a collider (world space).
float ScaledSphereRadius(const glm::mat4& m, float radius);
void CapsuleWorld(const glm::mat4& m, const glm::vec3& center, float radius, float height, int axis,
                  glm::vec3& a, glm::vec3& b, float& r);

// Exact overlap of two fixtures' shapes (polygon skins ignored).
bool FixturesOverlap(const b2Fixture* x, const b2Fixture* y);
bool ShapeOverlaps(const b2Shape* x, const b2Transform& xfX, const b2Shape* y,
                   const b2Transform& xfY);

}  // namespace dh::physics
