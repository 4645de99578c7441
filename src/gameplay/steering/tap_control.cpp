/*
 * Turns touches into a steering direction. While the panel is pressed, each physics step casts a
 * ray from the pointer to set the target, then points the direction from the head to it and
 * redraws the guide line and tints. The target outlives the touch, so the head travels on after
 * the finger lifts. Steering needs a head, a started run, the chosen style and a first touch.
 */
#include "gameplay/steering/tap_control.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "kernel/physics_layers.h"
#include "kernel/player_keys.h"
#include "kernel/remote_config.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/layers.h"
#include "platform/engine/physics.h"
#include "platform/engine/rendering.h"

namespace dh {
namespace {
constexpr float kGuideHideDelay = 1.5f;
// The z of 0.5 is scaled by the line's length, which puts the visible part halfway between target
// and head.
constexpr glm::vec3 kGuideSideOffset{0.42f, 0.0f, 0.5f};

// A rotation turning the object's forward axis (+z) towards `direction`.
glm::quat LookRotation(glm::vec3 direction) {
  const glm::vec3 forward = glm::normalize(direction);
  // An up vector parallel to forward would give no sideways axis and an invalid rotation, so a
  // nearly vertical direction uses -z as up.
  const glm::vec3 up = std::abs(forward.y) > 0.999f ? glm::vec3(0, 0, -1) : glm::vec3(0, 1, 0);
  return glm::quatLookAtLH(forward, up);
}
}  // namespace

void TapControl::Start() {
  if (GameObject* guide = _guide.Get()) guide->SetActive(false);
  layerMask = LayerMask::GetMask({layers::kTapPlaneName});
  if (RemoteConfig::TapControlConfig.IsEnabled && keys::kFirst.Get() == 0 && _guide) {
    _guide->SetActive(true);
    StartCoroutine(HideGuideAfterFirstInput());
  }
}

Routine TapControl::HideGuideAfterFirstInput() {
  while (direction == glm::vec2(0.0f)) co_await NextPhysicsStep();
  co_await Wait(kGuideHideDelay);
  if (GameObject* guide = _guide.Get()) guide->SetActive(false);
}

void TapControl::StartControl() { canControl = true; }

void TapControl::StopControl() {
  canControl = false;
  // Clearing the target keeps the next run from setting off towards the old point.
  currentTarget = glm::vec2(0.0f);
  direction = glm::vec2(0.0f);
  if (GameObject* line = wayTrajectory.Get()) line->GetTransform()->SetLocalPosition(glm::vec3(0));
}

void TapControl::SetHeadPos(Transform* head) { _headPos = head ? head->GetGameObject() : nullptr; }

void TapControl::FixedUpdate() {
  if (!_headPos || !canControl || !tapControlChosen || !valid) return;
  if (pressed) AimAtPointer();
  if (glm::dot(currentTarget, currentTarget) < 1e-10f) return;
  SteerTowardsTarget();
}

void TapControl::AimAtPointer() {
  const Camera* camera = Camera::Main();
  if (!camera) return;
  const dh::Ray ray = camera->ScreenPointToRay(Input::MousePosition());
  RaycastHit hit;
  // A ray that misses the tap plane leaves the previous target in place.
  if (Physics::Raycast({ray.origin, ray.direction}, hit, kMaxRayDistance, layerMask))
    currentTarget = {hit.Point.x, hit.Point.y};
}

void TapControl::SteerTowardsTarget() {
  const glm::vec3 head3 = _headPos->GetTransform()->Position();
  const glm::vec2 head{head3.x, head3.y};
  const glm::vec2 toTarget = currentTarget - head;
  const float distance = glm::length(toTarget);
  // Dividing by the distance gives length 1 however far the target is: from (1, 1) to (4, 5) the
  // distance is 5 and the direction (0.6, 0.8). The arrival check also prevents a division by
  // zero.
  direction = distance < kArrivalDistance ? glm::vec2(0.0f) : toTarget / distance;
  DrawGuideLine(head, distance);
  const glm::vec4 tint = glm::mix(minDistanceColor, maxDistanceColor, std::min(distance, 1.0f));
  for (size_t i = 0; i < directionSprites.size() && i < 2; ++i)
    if (SpriteRenderer* sprite = directionSprites[i].Get()) sprite->SetColor(tint);
}

void TapControl::DrawGuideLine(glm::vec2 head, float distance) {
  GameObject* line = wayTrajectory.Get();
  if (!line) return;
  Transform* t = line->GetTransform();
  t->SetPosition({currentTarget.x, currentTarget.y, 0.0f});
  const glm::vec3 toHead{head.x - currentTarget.x, head.y - currentTarget.y, 0.0f};
  // With the head on the target there is no direction to normalize, so the old rotation stays.
  if (glm::dot(toHead, toHead) > 1e-12f) t->SetRotation(LookRotation(toHead));
  t->SetLocalScale({1.0f, 1.0f, distance});
  if (Transform* visible = t->GetChild(0)) {
    glm::vec3 side = kGuideSideOffset;
    // The line's local x axis points to -z when the target is left of the head and to +z when it
    // is right. Flipping the offset keeps the visible part on the -z side.
    if (t->Position().x >= head.x) side.x = -side.x;
    visible->SetLocalPosition(side);
  }
}

}  // namespace dh
