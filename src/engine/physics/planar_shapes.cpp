/*
 * Flattens boxes, spheres and capsules, placed by a local-to-world matrix, into 2D outlines with a
 * depth range, and casts 3D rays at the same kinds of shape. The Project functions work in world
 * space; ToBodyFrame then carries an outline into a body's frame, and IsFinite and SameShape let a
 * caller turn down a bad outline or spot an unchanged one. An outline too thin for a polygon
 * becomes a capsule, and one too short for a capsule becomes a circle. The functions share no
 * state, so they can be called in any order.
 */
#include "physics/planar_shapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace dh::physics {
namespace {

// Box2D merges vertices closer than this; a polygon needs its edges longer.
constexpr float kWeld = 0.5f * kLinearSlop;
constexpr float kPi = 3.14159265359f;

glm::vec2 Flat(const glm::vec3& p) { return glm::vec2(p.x, p.y); }

float DistanceSquared(const glm::vec2& p, const glm::vec2& q) {
  const glm::vec2 d = p - q;
  return d.x * d.x + d.y * d.y;
}

// Twice the signed area of the triangle o, a, b: positive when the path turns left. Doubles are
// used because the two products nearly cancel for points that are close to collinear.
double Cross(const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
  return (double(a.x) - o.x) * (double(b.y) - o.y) - (double(a.y) - o.y) * (double(b.x) - o.x);
}

// Convex hull (counter-clockwise, collinear points dropped), monotone chain.
std::vector<glm::vec2> ConvexHull(std::vector<glm::vec2> pts) {
  // The chain needs its points ordered by x, then y. It also fixes which vertex comes first, so
  // equal input gives an equal vertex order, which SameShape depends on.
  std::sort(pts.begin(), pts.end(), [](const glm::vec2& p, const glm::vec2& q) {
    return p.x < q.x || (p.x == q.x && p.y < q.y);
  });
  if (pts.size() < 3) return pts;
  std::vector<glm::vec2> hull(2 * pts.size());
  size_t k = 0;
  // Lower side, left to right. A vertex that makes no left turn is popped, and zero counts as
  // none, so duplicates go too, such as the paired corners of a box seen along one of its axes.
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  // Upper side, right to left. `lower` stops the popping at the end of the finished lower side.
  for (size_t i = pts.size() - 1, lower = k + 1; i > 0; --i) {
    while (k >= lower && Cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
    hull[k++] = pts[i - 1];
  }
  // The walk ends on the point it began with, so the last entry is a repeat. Points all on one
  // line leave two.
  hull.resize(k - 1);
  return hull;
}

// Drops hull vertices that Box2D would weld together.
std::vector<glm::vec2> Welded(const std::vector<glm::vec2>& hull) {
  std::vector<glm::vec2> out;
  for (const glm::vec2& p : hull) {
    bool near = false;
    // 4 * kWeld * kWeld is kLinearSlop squared: a vertex less than 0.005 from one already kept is
    // dropped, and the first of a cluster stays.
    for (const glm::vec2& q : out) near = near || DistanceSquared(p, q) < 4.0f * kWeld * kWeld;
    if (!near) out.push_back(p);
  }
  return out;
}

double Area(const std::vector<glm::vec2>& hull) {
  double area = 0;
  for (size_t i = 1; i + 1 < hull.size(); ++i) area += Cross(hull[0], hull[i], hull[i + 1]);
  return 0.5 * area;
}

// The two points of a set farthest apart (for outlines that collapse to a line).
void Extremes(const std::vector<glm::vec2>& pts, glm::vec2& a, glm::vec2& b) {
  // Below zero, so that coincident points, at distance 0, still set a and b.
  float best = -1.0f;
  for (const glm::vec2& p : pts)
    for (const glm::vec2& q : pts)
      if (float d = DistanceSquared(p, q); d > best) {
        best = d;
        a = p;
        b = q;
      }
}

// Sets kind, ends and radius; the depth range is left to the caller. Ends closer than kLinearSlop
// collapse to a circle at their midpoint.
void SetSegment(PlanarShape& shape, const glm::vec2& a, const glm::vec2& b, float radius) {
  if (std::sqrt(DistanceSquared(a, b)) < kLinearSlop) {
    shape.kind = PlanarShape::Kind::Circle;
    shape.a = 0.5f * (a + b);
  } else {
    shape.kind = PlanarShape::Kind::Capsule;
    shape.a = a;
    shape.b = b;
  }
  shape.radius = radius;
}

float MaxScale(const glm::mat4& m) {
  return std::max(
      {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

bool Near(const glm::vec2& p, const glm::vec2& q) {
  return std::abs(p.x - q.x) < 1e-5f && std::abs(p.y - q.y) < 1e-5f;
}

}  // namespace

// For a turn of 30 degrees about z the x axis becomes (0.87, 0.5), and atan2 gives the 30 degrees
// back. When the x axis has no usable length in the plane, the y axis stands in; it runs 90
// degrees ahead, hence the subtraction.
float PlanarAngle(const glm::quat& rotation) {
  const glm::vec3 x = rotation * glm::vec3(1, 0, 0);
  if (x.x * x.x + x.y * x.y > 1e-8f) return std::atan2(x.y, x.x);
  const glm::vec3 y = rotation * glm::vec3(0, 1, 0);  // x axis points along z
  return std::atan2(y.y, y.x) - 0.5f * kPi;
}

PlanarShape ProjectBox(const glm::mat4& m, const glm::vec3& center, const glm::vec3& size) {
  PlanarShape shape;
  std::vector<glm::vec2> corners;
  shape.zMin = INFINITY;
  shape.zMax = -INFINITY;
  const glm::vec3 half = 0.5f * glm::abs(size);
  // The three low bits of i pick the side on x, y and z, which yields all eight corners.
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 local = center + glm::vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                                               i & 4 ? half.z : -half.z);
    const glm::vec3 world = glm::vec3(m * glm::vec4(local, 1.0f));
    corners.push_back(Flat(world));
    shape.zMin = std::min(shape.zMin, world.z);
    shape.zMax = std::max(shape.zMax, world.z);
  }
  std::vector<glm::vec2> hull = Welded(ConvexHull(corners));
  // Both tests are needed: three separate vertices can still enclose next to no area.
  if (hull.size() >= 3 && Area(hull) > double(kLinearSlop) * kLinearSlop) {
    // Welding may leave vertices that no longer make a left turn, so the hull is taken again.
    hull = ConvexHull(hull);
    shape.kind = PlanarShape::Kind::Polygon;
    shape.count = static_cast<int>(std::min<size_t>(hull.size(), kMaxPolygonPoints));
    std::copy_n(hull.begin(), shape.count, shape.points.begin());
    return shape;
  }
  // Seen edge-on: a sliver, kept as a thin rounded segment.
  glm::vec2 a, b;
  Extremes(corners, a, b);
  SetSegment(shape, a, b, kWeld);
  return shape;
}

// Under uneven scale a sphere stays a sphere and takes the largest axis scale.
float ScaledSphereRadius(const glm::mat4& m, float radius) {
  return std::abs(radius) * MaxScale(m);
}

PlanarShape ProjectSphere(const glm::mat4& m, const glm::vec3& center, float radius) {
  PlanarShape shape;
  const glm::vec3 c = glm::vec3(m * glm::vec4(center, 1.0f));
  shape.kind = PlanarShape::Kind::Circle;
  shape.a = Flat(c);
  shape.radius = ScaledSphereRadius(m, radius);
  shape.zMin = c.z - shape.radius;
  shape.zMax = c.z + shape.radius;
  return shape;
}

// The height spans the whole capsule, caps included, so the segment is shorter by one radius at
// each end. Unscaled, height 2 and radius 0.5 put a and b 0.5 either side of the centre; height
// 0.8 would give -0.1, which is held at 0 and leaves a sphere. The radius follows the larger scale
// of the two axes across the capsule.
void CapsuleWorld(const glm::mat4& m, const glm::vec3& center, float radius, float height, int axis,
                  glm::vec3& a, glm::vec3& b, float& r) {
  axis = std::clamp(axis, 0, 2);
  const glm::vec3 along = glm::vec3(m[axis]);
  const float alongScale = glm::length(along);
  r = std::abs(radius) * std::max(glm::length(glm::vec3(m[(axis + 1) % 3])),
                                  glm::length(glm::vec3(m[(axis + 2) % 3])));
  const glm::vec3 c = glm::vec3(m * glm::vec4(center, 1.0f));
  const float half = std::max(0.0f, 0.5f * std::abs(height) * alongScale - r);
  const glm::vec3 dir = alongScale > 0 ? along / alongScale : glm::vec3(0);
  a = c - dir * half;
  b = c + dir * half;
}

PlanarShape ProjectCapsule(const glm::mat4& m, const glm::vec3& center, float radius, float height,
                           int axis) {
  PlanarShape shape;
  glm::vec3 a, b;
  float r;
  CapsuleWorld(m, center, radius, height, axis, a, b, r);
  // A capsule seen end-on has both ends at one spot in the plane and turns into a circle here. The
  // depth range still comes from the 3D ends.
  SetSegment(shape, Flat(a), Flat(b), r);
  shape.zMin = std::min(a.z, b.z) - r;
  shape.zMax = std::max(a.z, b.z) + r;
  return shape;
}

namespace {
// A world point in the body's frame (the inverse rotation of its offset).
glm::vec2 ToLocal(const BodyFrame& body, const glm::vec2& p) {
  const float px = p.x - body.position.x;
  const float py = p.y - body.position.y;
  return glm::vec2(body.cos * px + body.sin * py, -body.sin * px + body.cos * py);
}
}  // namespace

// Moving and turning within the plane changes neither the radius nor the depth range, so both are
// kept from the world outline.
PlanarShape ToBodyFrame(const PlanarShape& world, const BodyFrame& body) {
  PlanarShape local = world;
  for (int i = 0; i < world.count; ++i) local.points[i] = ToLocal(body, world.points[i]);
  local.a = ToLocal(body, world.a);
  local.b = ToLocal(body, world.b);
  return local;
}

bool IsFinite(const PlanarShape& shape) {
  const auto finite = [](const glm::vec2& p) { return std::isfinite(p.x) && std::isfinite(p.y); };
  for (int i = 0; i < shape.count; ++i)
    if (!finite(shape.points[i])) return false;
  return finite(shape.a) && finite(shape.b) && std::isfinite(shape.radius) &&
         std::isfinite(shape.zMin) && std::isfinite(shape.zMax);
}

// True when the outlines agree within the tolerances. Vertices are compared index by index, so the
// same polygon started at another vertex counts as different.
bool SameShape(const PlanarShape& x, const PlanarShape& y) {
  if (x.kind != y.kind || x.count != y.count) return false;
  for (int i = 0; i < x.count; ++i)
    if (!Near(x.points[i], y.points[i])) return false;
  return Near(x.a, y.a) && Near(x.b, y.b) && std::abs(x.radius - y.radius) < 1e-6f &&
         std::abs(x.zMin - y.zMin) < 1e-5f && std::abs(x.zMax - y.zMax) < 1e-5f;
}

// Slab test: each box axis gives an interval of ray distances, and the ray hits where the three
// overlap. The matrix columns are taken as perpendicular axes. With the centre 5 ahead and a half
// size of 1, the interval is 4 to 6 and the distance is 4.
bool RayBox(const glm::mat4& m, const glm::vec3& center, const glm::vec3& size,
            const glm::vec3& origin, const glm::vec3& dir, float maxDistance, float& distance,
            glm::vec3& normal) {
  const glm::vec3 c = glm::vec3(m * glm::vec4(center, 1.0f));
  float enter = -INFINITY, exit = INFINITY;
  glm::vec3 enterNormal(0);
  bool inside = true;
  for (int i = 0; i < 3; ++i) {
    const glm::vec3 column = glm::vec3(m[i]);
    const float scale = glm::length(column);
    if (scale <= 0.0f) return false;  // flattened to nothing along this axis
    const glm::vec3 axis = column / scale;
    const float half = 0.5f * std::abs(size[i]) * scale;
    const float e = glm::dot(axis, c - origin);  // centre along the axis, seen from the origin
    const float f = glm::dot(axis, dir);
    inside = inside && std::abs(e) < half;
    // Parallel to this pair of faces: the ray lies between them all the way or misses the box.
    if (std::abs(f) < 1e-9f) {
      if (std::abs(e) > half) return false;
      continue;
    }
    float t1 = (e - half) / f, t2 = (e + half) / f;
    // The entry face looks back against the ray, so its sign follows f and needs no change when t1
    // and t2 swap.
    glm::vec3 n = -axis * (f > 0 ? 1.0f : -1.0f);
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > enter) {
      enter = t1;
      enterNormal = n;
    }
    exit = std::min(exit, t2);
    if (enter > exit || exit < 0) return false;
  }
  // A negative entry means the origin is already past the entry face.
  if (inside || enter < 0 || enter > maxDistance) return false;
  distance = enter;
  normal = enterNormal;
  return true;
}

// Solves the quadratic for a unit direction, so its leading factor is 1 and dropped. From 5 away
// with radius 1, b is -5, cc is 24 and h is 1, giving t = 4. A sphere behind the origin yields a
// negative t.
bool RaySphere(const glm::vec3& c, float r, const glm::vec3& origin, const glm::vec3& dir,
               float maxDistance, float& distance, glm::vec3& normal) {
  const glm::vec3 oc = origin - c;
  const float b = glm::dot(oc, dir);
  const float cc = glm::dot(oc, oc) - r * r;
  if (cc <= 0.0f) return false;  // starts inside
  const float h = b * b - cc;
  if (h < 0.0f) return false;
  const float t = -b - std::sqrt(h);
  if (t < 0.0f || t > maxDistance) return false;
  distance = t;
  normal = glm::normalize(origin + dir * t - c);
  return true;
}

// Takes the nearest entry among the cylinder's side and the two cap spheres. The start test comes
// first because an origin within the side but outside both caps would otherwise report a cap
// further on.
bool RayCapsule(const glm::vec3& a, const glm::vec3& b, float r, const glm::vec3& origin,
                const glm::vec3& dir, float maxDistance, float& distance, glm::vec3& normal) {
  const glm::vec3 ba = b - a, oa = origin - a;
  const float baba = glm::dot(ba, ba);
  auto closestOnSegment = [&](const glm::vec3& p) {
    const float s = baba > 0 ? std::clamp(glm::dot(p - a, ba) / baba, 0.0f, 1.0f) : 0.0f;
    return a + ba * s;
  };
  if (glm::length(origin - closestOnSegment(origin)) <= r) return false;  // starts inside
  float best = INFINITY;
  // Side of the cylinder, when the ray is not parallel to the axis.
  const float bard = glm::dot(ba, dir), baoa = glm::dot(ba, oa);
  // Squared length of the axis times the squared sine of its angle to the ray; near zero the
  // division by qa would break down, and the caps decide alone.
  const float qa = baba - bard * bard;
  if (baba > 0 && qa > 1e-9f * baba) {
    const float qb = baba * glm::dot(oa, dir) - baoa * bard;
    const float qc = baba * glm::dot(oa, oa) - baoa * baoa - r * r * baba;
    const float h = qb * qb - qa * qc;
    if (h >= 0) {
      const float t = (-qb - std::sqrt(h)) / qa;
      // y is the hit's place along the axis, scaled by baba. Outside 0 to baba the hit is on the
      // endless cylinder, beyond the capsule's straight part.
      const float y = baoa + t * bard;
      if (t >= 0 && y > 0 && y < baba) best = t;
    }
  }
  // End caps.
  for (const glm::vec3& cap : {a, b}) {
    float t;
    glm::vec3 n;
    if (RaySphere(cap, r, origin, dir, INFINITY, t, n)) best = std::min(best, t);
  }
  if (best > maxDistance) return false;
  distance = best;
  const glm::vec3 p = origin + dir * best;
  normal = glm::normalize(p - closestOnSegment(p));
  return true;
}

}  // namespace dh::physics
