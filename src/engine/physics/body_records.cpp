/*
 * Turns component settings into the structs a back end takes, and keeps a planar body in step with
 * a 3D transform. Teleport pushes the transform's pose into the body and records it. Advance later
 * compares the body with that record, and Rotation turns the recorded angle back into a 3D
 * rotation, so Advance has to run first for a body that has moved.
 */
#include "physics/body_records.h"

#include <cmath>

#include "physics/planar_shapes.h"
#include "platform/engine/log.h"

namespace dh::physics {

Motion MotionOf(const BodyBase& settings, float gravityScale, bool fixedRotation) {
  return Motion{.mass = settings.Mass(),
                .drag = settings.Drag(),
                .angularDrag = settings.AngularDrag(),
                .gravityScale = gravityScale,
                .fixedRotation = fixedRotation};
}

PieceDef PieceOf(const ColliderBase& collider, uint32_t user) {
  return PieceDef{.friction = collider.Friction(),
                  .restitution = collider.Bounciness(),
                  .sensor = collider.IsTrigger(),
                  .user = user};
}

void PlanarPose::Teleport(Backend& backend, Body* body, const Transform& transform, float& z) {
  const glm::vec3 position = transform.Position();
  const glm::quat rotation = transform.Rotation();
  const float angle = PlanarAngle(rotation);
  // Checked before any field or z is written, so a refused pose leaves the old reference whole.
  if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z) ||
      !std::isfinite(angle)) {
    Log::Error("A body's transform is not finite on " + transform.GetGameObject()->Name() +
               "; the body stays where it was");
    return;
  }
  refRotation = rotation;
  refAngle = angle;
  lastPosition = glm::vec2(position.x, position.y);
  lastAngle = refAngle;
  backend.SetTransform(body, lastPosition, refAngle);
  if (backend.Type(body) == BodyType::Dynamic) backend.SetAwake(body, true);
  z = position.z;
}

bool PlanarPose::Advance(const Backend& backend, const Body* body) {
  const glm::vec2 p = backend.Position(body);
  const float angle = backend.Angle(body);
  if (p == lastPosition && angle == lastAngle) return false;
  lastPosition = p;
  lastAngle = angle;
  return true;
}

glm::quat PlanarPose::Rotation() const {
  // With refAngle 0.5 and lastAngle 0.75, refRotation is turned a further 0.25 radians about world
  // z.
  return glm::angleAxis(lastAngle - refAngle, glm::vec3(0, 0, 1)) * refRotation;
}

}  // namespace dh::physics
