#pragma once
// Colliders' 3D shapes projected onto the simulation plane (z = 0), and exact
// 3D ray tests against them. Plain geometry: no physics library is involved.

#include <array>
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace dh::physics {

// The shortest length the simulation keeps apart (Box2D's linear slop; the
// Chipmunk back end is set to the same collision slop).
inline constexpr float kLinearSlop = 0.005f;
// The most corners of a projected outline.
inline constexpr int kMaxPolygonPoints = 8;

// A collider's outline in the plane plus its depth range.
struct PlanarShape {
  enum class Kind : uint8_t { None, Polygon, Circle, Capsule };
  Kind kind = Kind::None;
  std::array<glm::vec2, kMaxPolygonPoints> points{};  // polygon: convex hull, counter-clockwise
  int count = 0;
  glm::vec2 a{0, 0}, b{0, 0};  // circle centre (a) or capsule segment (a to b)
  float radius = 0.0f;
  float zMin = 0.0f, zMax = 0.0f;
};

// A body's pose in the plane: position and the cosine and sine of its angle.
struct BodyFrame {
  glm::vec2 position{0.0f};
  float cos = 1.0f, sin = 0.0f;
};

// The angle about z of a rotation (of its x axis seen in the plane).
float PlanarAngle(const glm::quat& rotation);

// World-space outlines. `m` is the collider object's local-to-world matrix.
PlanarShape ProjectBox(const glm::mat4& m, const glm::vec3& center, const glm::vec3& size);
PlanarShape ProjectSphere(const glm::mat4& m, const glm::vec3& center, float radius);
PlanarShape ProjectCapsule(const glm::mat4& m, const glm::vec3& center, float radius, float height,
                           int axis);

// The same outline in a body's frame.
PlanarShape ToBodyFrame(const PlanarShape& world, const BodyFrame& body);
// Whether two outlines differ by more than rounding.
bool SameShape(const PlanarShape& x, const PlanarShape& y);
// Whether every number of the outline is finite.
bool IsFinite(const PlanarShape& shape);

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

}  // namespace dh::physics
