/*
 * Moves the finger image back and forth between pose 0 and pose 1. OnEnable places it at pose 0
 * and works out the speeds once; Update then steps it by unscaled time and turns dirClick round at
 * each end.
 */
#include "monetisation/hongbao/finger_click.h"

#include <glm/geometric.hpp>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"

namespace dh {
namespace {

constexpr float kArrived = 0.00001f;

glm::vec2 MoveTowards(glm::vec2 from, glm::vec2 to, float maxStep) {
  const glm::vec2 delta = to - from;
  const float distance = glm::length(delta);
  // Returning the target itself ends a leg without overshoot, and the zero test keeps a zero
  // length out of the division below.
  if (distance <= maxStep || distance == 0.0f) return to;
  return from + delta / distance * maxStep;
}

}  // namespace

void FingerClick::OnEnable() {
  if (_started) return;
  _started = true;
  if (GameObject* finger = fingerPoint.Get()) {
    finger->GetTransform()->SetLocalPosition({point0, 0.0f});
    finger->GetTransform()->SetLocalScale({scale0, 1.0f});
  }
  dirClick = false;
  // A leg of no time would jump; the shortest leg is one frame.
  const float leg = clickSpeed > 0.0f ? clickSpeed : 1.0f / 60.0f;
  // Points 50 units apart with clickSpeed 0.5 give 100 units per second, and the scale takes the
  // same time over its own distance.
  deltaDist = glm::distance(point0, point1) / leg;
  deltaScale = glm::distance(scale0, scale1) / leg;
}

void FingerClick::Update() {
  GameObject* finger = fingerPoint.Get();
  if (!finger) return;
  Transform* transform = finger->GetTransform();
  const glm::vec2 targetPoint = dirClick ? point0 : point1;
  const glm::vec2 targetScale = dirClick ? scale0 : scale1;
  const float dt = Time::UnscaledDeltaTime();
  const glm::vec2 point =
      MoveTowards(glm::vec2(transform->LocalPosition()), targetPoint, deltaDist * dt);
  const glm::vec2 scale =
      MoveTowards(glm::vec2(transform->LocalScale()), targetScale, deltaScale * dt);
  // Position alone decides arrival; the scale is then set exactly, so rounding cannot build up
  // over many taps.
  if (glm::distance(point, targetPoint) < kArrived) {
    transform->SetLocalPosition({targetPoint, 0.0f});
    transform->SetLocalScale({targetScale, 1.0f});
    dirClick = !dirClick;
  } else {
    transform->SetLocalPosition({point, 0.0f});
    transform->SetLocalScale({scale, 1.0f});
  }
}

}  // namespace dh
