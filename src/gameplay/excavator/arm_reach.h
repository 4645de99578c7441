#pragma once
// The excavator's arm: the drill head flies where the steering sends it, but
// never farther from the arm's shoulder than the arm reaches; the boom is
// drawn from the shoulder to the head. A longer arm (a length upgrade) is a
// model with a larger reach.

#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace dh {

class GameObject;

class ArmReach : public Component {
 public:
  Ref<GameObject> head;      // the drill head (the arm model's second child)
  Ref<GameObject> boom;      // drawn from the shoulder to the head
  glm::vec3 shoulder{0.0f};  // in the arm's local space
  float reach = 5.0f;        // world units from the shoulder

  void FixedUpdate() override;
  void LateUpdate() override;

  glm::vec3 ShoulderPosition() const;
  // The point within reach nearest to `point` (in the wall's plane).
  glm::vec3 Clamp(const glm::vec3& point) const;
  // Whether the head can get to `point` (in the wall's plane).
  bool InReach(const glm::vec3& point) const;
};

}  // namespace dh
