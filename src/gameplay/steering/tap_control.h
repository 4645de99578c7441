#pragma once
// Tap steering: the drill head travels at full speed towards the point of the
// wall last touched, and stops there. Draws a guide line from the target to
// the head, and shows a hint over the wall on the very first launch.

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/component.h"
#include "platform/engine/move_direction.h"
#include "platform/engine/object.h"

namespace dh {

class GameObject;
class SpriteRenderer;
class Transform;

class TapControl : public Component, public MoveDirection {
 public:
  glm::vec2 direction{0.0f};      // the direction offered through Direction()
  uint32_t layerMask = 0;         // mask of the "TapPlane" layer, computed at start
  glm::vec2 currentTarget{0.0f};  // world (x, y) steered to; (0, 0) means none
  bool canControl = false;        // between the start of a run and its end
  Ref<GameObject> wayTrajectory;  // guide line; its first child is the visible part
  std::vector<Ref<SpriteRenderer>> directionSprites;  // the first two are tinted by distance
  glm::vec4 maxDistanceColor{1.0f};                   // tint at distance 1 or more
  glm::vec4 minDistanceColor{1.0f};                   // tint at distance 0
  Ref<GameObject> _guide;                             // first-launch hint
  Ref<GameObject> _headPos;       // the drill head, set by the head when it starts
  bool tapControlChosen = false;  // tap steering is the chosen input style
  bool valid = false;             // the tap panel has been touched at least once
  bool pressed = false;           // a finger is down on the tap panel

  void Start() override;
  void FixedUpdate() override;

  glm::vec2 Direction() const override { return direction; }
  void StartControl();
  void StopControl();
  void SetHeadPos(Transform* head);

  // Below this distance the head has arrived and stops.
  static constexpr float kArrivalDistance = 0.05f;
  static constexpr float kMaxRayDistance = 50.0f;

 private:
  void AimAtPointer();
  void SteerTowardsTarget();
  void DrawGuideLine(glm::vec2 head, float distance);
  Routine HideGuideAfterFirstInput();
};

}  // namespace dh
