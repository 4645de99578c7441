/*
 * Applies component settings and mass straight to Box2D bodies and exchanges poses with their
 * transforms. SetMass weighs the fixtures attached when it is called, so it has to run again after
 * solid fixtures change. Teleport records the pose it sets, and Advance detects when the body has
 * left it.
 */
#include "physics/box2d_bodies.h"

#include "physics/planar_shapes.h"

namespace dh::physics {

void SetMass(b2Body* body, float mass) {
  if (body->GetType() != b2_dynamicBody) return;
  float area = 0, inertia = 0;
  b2Vec2 moment(0, 0);
  for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
    if (f->IsSensor()) continue;
    b2MassData part;
    f->GetShape()->ComputeMass(&part, 1.0f);
    area += part.mass;
    moment += part.mass * part.center;
    inertia += part.I;
  }
  b2MassData data;
  data.mass = mass;
  if (area > b2_epsilon) {
    data.center = (1.0f / area) * moment;
    // The sum was taken at density 1 about the body's origin, where SetMassData expects it too:
    // area 4, inertia 2 and mass 8 give 2 * 8 / 4 = 4.
    data.I = inertia * mass / area;
  } else {
    data.center.SetZero();
    data.I = mass / 6.0f;
  }
  // SetMassData changes a spinning body's linear velocity when its centre of mass shifts, so the
  // old value is put back.
  const b2Vec2 velocity = body->GetLinearVelocity();
  body->SetMassData(&data);
  body->SetLinearVelocity(velocity);
}

void ApplySettings(b2Body* body, const BodyBase& settings, float gravityScale, bool fixedRotation) {
  body->SetLinearDamping(settings.Drag());
  body->SetAngularDamping(settings.AngularDrag());
  body->SetGravityScale(gravityScale);
  if (body->IsFixedRotation() != fixedRotation) body->SetFixedRotation(fixedRotation);
  // Comes last because SetFixedRotation makes Box2D recompute the mass from fixture densities,
  // which SurfaceDef sets to 0.
  SetMass(body, settings.Mass());
}

b2FixtureDef SurfaceDef(const ColliderBase& collider, uintptr_t userData) {
  b2FixtureDef def;
  def.friction = collider.Friction();
  def.restitution = collider.Bounciness();
  def.isSensor = collider.IsTrigger();
  def.density = 0.0f;
  def.userData.pointer = userData;
  return def;
}

float PlanarPose::Teleport(b2Body* body, const Transform& transform) {
  const glm::vec3 position = transform.Position();
  refRotation = transform.Rotation();
  refAngle = PlanarAngle(refRotation);
  lastPosition.Set(position.x, position.y);
  lastAngle = refAngle;
  body->SetTransform(lastPosition, refAngle);
  if (body->GetType() == b2_dynamicBody) body->SetAwake(true);
  return position.z;
}

bool PlanarPose::Advance(const b2Body& body) {
  const b2Vec2 p = body.GetPosition();
  const float angle = body.GetAngle();
  if (p == lastPosition && angle == lastAngle) return false;
  lastPosition = p;
  lastAngle = angle;
  return true;
}

glm::quat PlanarPose::Rotation() const {
  return glm::angleAxis(lastAngle - refAngle, glm::vec3(0, 0, 1)) * refRotation;
}

}  // namespace dh::physics
