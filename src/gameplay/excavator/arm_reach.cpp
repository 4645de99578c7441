/*
 * Holds the drill head inside a circle around the shoulder and stretches the boom between the two.
 * FixedUpdate corrects the head's position and velocity; LateUpdate redraws the boom from wherever
 * the head then is. Reach is measured in x and y alone, so depth does not count.
 */
#include "gameplay/excavator/arm_reach.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/game_object.h"
#include "platform/engine/physics.h"

namespace dh {

glm::vec3 ArmReach::ShoulderPosition() const { return GetTransform()->TransformPoint(shoulder); }

glm::vec3 ArmReach::Clamp(const glm::vec3& point) const {
  const glm::vec3 pivot = ShoulderPosition();
  glm::vec3 offset{point.x - pivot.x, point.y - pivot.y, 0.0f};
  const float distance = glm::length(offset);
  if (distance <= reach) return point;
  // With reach 5 and an offset of (6, 8), the distance is 10 and the factor 0.5 gives (3, 4). The
  // point keeps its own z.
  offset *= reach / distance;
  return {pivot.x + offset.x, pivot.y + offset.y, point.z};
}

bool ArmReach::InReach(const glm::vec3& point) const {
  const glm::vec3 pivot = ShoulderPosition();
  const float dx = point.x - pivot.x;
  const float dy = point.y - pivot.y;
  return dx * dx + dy * dy <= reach * reach;
}

void ArmReach::FixedUpdate() {
  GameObject* drill = head.Get();
  if (!drill) return;
  Transform* t = drill->GetTransform();
  const glm::vec3 position = t->Position();
  const glm::vec3 held = Clamp(position);
  // Clamp hands back a point within reach unchanged, so exact equality is a sound test here.
  if (held == position) return;
  t->SetPosition(held);
  // At full stretch the head slides along the arm's circle instead of
  // pushing out of it.
  if (Rigidbody* body = drill->GetComponent<Rigidbody>()) {
    const glm::vec3 outward = glm::normalize(held - ShoulderPosition());
    const glm::vec3 v = body->Velocity();
    const float away = glm::dot(v, outward);
    // Takes away only the outward part: with outward (1, 0, 0), a velocity of (3, 4, 0) becomes
    // (0, 4, 0). Inward motion is left alone.
    if (away > 0.0f) body->SetVelocity(v - away * outward);
  }
}

void ArmReach::LateUpdate() {
  GameObject* drill = head.Get();
  GameObject* line = boom.Get();
  if (!drill || !line) return;
  const glm::vec3 from = ShoulderPosition();
  const glm::vec3 to = drill->GetTransform()->Position();
  const glm::vec3 span{to.x - from.x, to.y - from.y, 0.0f};
  const float length = glm::length(span);
  Transform* t = line->GetTransform();
  // The midpoint position and the length as x scale go together: they suit a model one unit long
  // and centred on its origin.
  t->SetPosition((from + glm::vec3(to.x, to.y, from.z)) * 0.5f);
  const float angle = std::atan2(span.y, span.x);
  t->SetRotation(glm::angleAxis(angle, glm::vec3(0.0f, 0.0f, 1.0f)));
  const glm::vec3 scale = t->LocalScale();
  t->SetLocalScale({length, scale.y, scale.z});
}

}  // namespace dh
