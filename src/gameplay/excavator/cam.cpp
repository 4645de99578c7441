/*
 * Moves the camera each frame towards a focus target while custom is set, and otherwise towards
 * the menu's place or the run's place plus the head's window offset. Both paths share lerpAmount:
 * following a target leaves it at the small frame time, and following the head grows it back
 * towards 1, so the return is a glide and not a jump. Frame replaces the two resting places, and
 * Start publishes this camera on the game controller.
 */
#include "gameplay/excavator/cam.h"

#include <algorithm>

#include <glm/common.hpp>

#include "kernel/game_controller.h"
#include "kernel/remote_config.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rendering.h"
#include "platform/engine/time.h"

namespace dh {
namespace {
constexpr glm::vec3 kZeroPosition{0.0f, 2.5f, -10.0f};
constexpr float kFocusDepth = -10.0f;

float Lerp(float from, float to, float t) { return from + (to - from) * std::clamp(t, 0.0f, 1.0f); }
}  // namespace

Cam::Cam() { ReadBasePosition(); }

glm::vec3 Cam::ConfiguredPosition() const {
  const CameraConfig& config = RemoteConfig::CameraConfig;
  return {config.x, config.y, config.z};
}

void Cam::ReadBasePosition() { BasePosition = MenuPosition = ConfiguredPosition(); }

void Cam::Frame(glm::vec3 run, glm::vec3 menu, bool atOnce) {
  BasePosition = run;
  MenuPosition = menu;
  // Recording the state here keeps FollowHead from starting a glide for a menu change that came
  // before the new places. A camera held by a focus target is not moved.
  _wasInMenu = InMenu();
  if (atOnce && !custom) GetTransform()->SetLocalPosition(_wasInMenu ? menu : run);
}

bool Cam::InMenu() const {
  const GameController* controller = GameController::Current();
  return controller && controller->gameState == GameController::GameState::GameMain;
}

void Cam::Start() {
  ReadBasePosition();
  if (!camera) camera = GetComponent<Camera>();
  if (Camera* c = camera.Get()) originalFOV = c->FieldOfView();
  if (GameController* controller = GameController::Current()) controller->Cam = this;
}

void Cam::SetZeroPos() { GetTransform()->SetLocalPosition(kZeroPosition); }

void Cam::SetHead(Transform* head) { _head = head ? head->GetGameObject() : nullptr; }

float Cam::WindowOffset(float head, float start, float last) {
  // With a window of 3.23 to 15.44, a head at 5.23 gives 2. Past the end, at 16, the offset is 0
  // again and does not stay at its largest value.
  return head >= start && head <= last ? head - start : 0.0f;
}

void Cam::Update() {
  const float dt = Time::DeltaTime();
  if (custom)
    FollowTarget(dt);
  else
    FollowHead(dt);
}

void Cam::FollowTarget(float dt) {
  Transform* t = GetTransform();
  // The camera may hang under a rig: the target is brought into the rig's
  // space so that the camera ends up in front of it, not off by the rig.
  const glm::vec3 world = custom->GetTransform()->Position();
  const glm::vec3 target = t->Parent() ? t->Parent()->InverseTransformPoint(world) : world;
  const glm::vec3 goal{target.x, target.y, kFocusDepth};
  // Covers a fraction dt of the remaining way, so a 0.02 s frame closes 2 % of it and the approach
  // slows near the goal.
  t->SetLocalPosition(glm::mix(t->LocalPosition(), goal, std::clamp(dt, 0.0f, 1.0f)));
  BlendFieldOfView(customFOV, dt);
  lerpAmount = dt;
}

void Cam::FollowHead(float dt) {
  // Blended before the head is checked, so the field of view recovers even when no head is set.
  BlendFieldOfView(originalFOV, dt);
  GameObject* head = _head.Get();
  if (!head) return;
  // Between the menu's place and the run's the camera glides, as after a focus target.
  const bool inMenu = InMenu();
  // A small fraction restarts the glide; when both places are equal there is nothing to glide
  // between and the follow stays as tight as it was.
  if (inMenu != _wasInMenu && MenuPosition != BasePosition) lerpAmount = 0.05f;
  _wasInMenu = inMenu;
  const glm::vec3 h = head->GetTransform()->Position();
  const glm::vec3 offset{WindowOffset(h.x, startXPos, lastXPos),
                         WindowOffset(h.y, startYPos, lastYPos), 0.0f};
  const glm::vec3 goal = inMenu ? MenuPosition : BasePosition + offset;
  Transform* t = GetTransform();
  t->SetLocalPosition(glm::mix(t->LocalPosition(), goal, std::clamp(lerpAmount, 0.0f, 1.0f)));
  // From 0.05, a 0.02 s frame gives 0.069. Near 1 the camera sits almost on its goal every frame.
  lerpAmount = Lerp(lerpAmount, 1.0f, dt);
}

void Cam::BlendFieldOfView(float target, float dt) {
  if (Camera* c = camera.Get()) c->SetFieldOfView(Lerp(c->FieldOfView(), target, dt));
}

}  // namespace dh
