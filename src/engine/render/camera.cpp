/*
 * Picks the main camera and converts between world space and screen pixels. The matrices and both
 * point conversions take their angle from ShownFieldOfView, so what is drawn and what is picked
 * stay in step. The screen size is read anew on each call, so a resize takes effect without any
 * notice to the camera.
 */
#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rendering.h"
#include "platform/engine/screen.h"

namespace dh {

// An enabled camera tagged MainCamera wins; failing that the first enabled one, or null when there
// is none.
Camera* Camera::Main() {
  Camera* first = nullptr;
  for (Camera* camera : FindObjectsOfType<Camera>()) {
    if (!camera->Enabled()) continue;
    if (camera->CompareTag("MainCamera")) return camera;
    if (!first) first = camera;
  }
  return first;
}

void Camera::SetFieldOfView(float degrees) { _fieldOfView = std::clamp(degrees, 1.0f, 179.0f); }

void Camera::SetClipPlanes(float nearPlane, float farPlane) {
  // A near plane above zero and a far plane beyond it keep the projection's divisions finite.
  _near = std::max(nearPlane, 1e-4f);
  _far = std::max(farPlane, _near * 1.001f);
}

// On a screen narrower than the limit, the vertical angle grows so that the visible width stays
// put. With 60 degrees, a limit of 1.5 and an aspect of 1, the half tangent goes from 0.577 to
// 0.866, which is about 81.8 degrees.
float Camera::ShownFieldOfView() const {
  const float aspect = Aspect();
  if (_widthKeptBelow <= 0.0f || aspect >= _widthKeptBelow) return _fieldOfView;
  const float halfTan = std::tan(glm::radians(_fieldOfView) * 0.5f) * _widthKeptBelow / aspect;
  return std::min(glm::degrees(2.0f * std::atan(halfTan)), 179.0f);
}

float Camera::Aspect() const {
  return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}

glm::mat4 Camera::ViewMatrix() const {
  const Transform* t = GetTransform();
  // The camera's own frame without scale; our cameras look along +z, OpenGL's
  // along -z, hence the flip of the z axis.
  glm::mat4 cameraToWorld =
      glm::translate(glm::mat4(1.0f), t->Position()) * glm::mat4_cast(t->Rotation());
  return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::ProjectionMatrix() const {
  return glm::perspective(glm::radians(ShownFieldOfView()), Aspect(), _near, _far);
}

// The origin lies on the near plane, so distances along the ray count from there and not from the
// camera.
Ray Camera::ScreenPointToRay(const glm::vec2& screenPoint) const {
  const glm::vec3 nearPoint = ScreenToWorldPoint({screenPoint, _near});
  const glm::vec3 farPoint = ScreenToWorldPoint({screenPoint, _far});
  return Ray{nearPoint, glm::normalize(farPoint - nearPoint)};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
  const glm::vec4 clip = ProjectionMatrix() * view;
  const float depth = -view.z;  // distance along the view direction
  // A point in the camera's own plane has no place on the screen, and dividing by w would blow up.
  if (std::abs(clip.w) < 1e-8f) return {0.0f, 0.0f, depth};
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  const glm::vec2 screen = (ndc * 0.5f + 0.5f) * Screen::Size();
  return {screen, depth};
}

// Undoes WorldToScreenPoint. screen.z is the depth along the view direction, not the length of the
// ray: at 90 degrees and depth 10, the top middle of the screen is 10 up and 10 ahead.
glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  // Through the view frustum: at distance z the visible half-height is
  // z * tan(fov / 2), and x scales by the aspect.
  const glm::vec2 ndc = glm::vec2(screen) / Screen::Size() * 2.0f - 1.0f;
  const float halfHeight = std::tan(glm::radians(ShownFieldOfView()) * 0.5f);
  const glm::vec3 local(ndc.x * halfHeight * Aspect() * screen.z, ndc.y * halfHeight * screen.z,
                        screen.z);
  const Transform* t = GetTransform();
  return t->Position() + t->Rotation() * local;
}

}  // namespace dh
