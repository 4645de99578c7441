/*
 * Builds an on-screen joystick and turns pointer events into an input vector of length at most
 * about 1. A press starts the hold, drags update input and handle through Follow, and Release
 * resets both on pointer up or disable. In Floating mode the background appears under the finger
 * and hides again on release.
 */
#include "platform/engine/joystick.h"

#include <glm/glm.hpp>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/rect_transform.h"

namespace dh {

Joystick* Joystick::Create(GameObject* parent, JoystickMode mode, const Look& look,
                           const std::string& name) {
  GameObject* panel = GameObject::Create(name, parent);
  panel->AddComponent<RectTransform>()->Stretch();
  panel->AddComponent<UiImage>()->SetColor(glm::vec4(0.0f));  // invisible, but takes touches

  GameObject* background = GameObject::Create("Background", panel);
  auto* backgroundRect = background->AddComponent<RectTransform>();
  backgroundRect->Place({0.5f, 0.0f}, {0.5f, 0.5f}, glm::vec2(look.Diameter), look.FixedPosition);
  auto* backgroundImage = background->AddComponent<UiImage>();
  backgroundImage->SetSprite(look.BackgroundSprite);
  // Background and handle take no raycasts, which leaves touches to the full-size panel that
  // carries the joystick.
  backgroundImage->SetRaycastTarget(false);

  GameObject* handle = GameObject::Create("Handle", background);
  auto* handleRect = handle->AddComponent<RectTransform>();
  handleRect->Place({0.5f, 0.5f}, glm::vec2(look.HandleDiameter));
  auto* handleImage = handle->AddComponent<UiImage>();
  handleImage->SetSprite(look.HandleSprite);
  handleImage->SetRaycastTarget(false);

  auto* joystick = panel->AddComponent<Joystick>();
  joystick->SetBackground(backgroundRect);
  joystick->SetHandle(handleRect);
  joystick->SetMode(mode);
  return joystick;
}

void Joystick::SetMode(JoystickMode mode) {
  _mode = mode;
  // A held joystick keeps its background visible whatever the new mode, until Release.
  ShowBackground(_mode == JoystickMode::Fixed || _held);
}

void Joystick::SetBackground(RectTransform* background) {
  _background = background;
  ShowBackground(_mode == JoystickMode::Fixed || _held);
}

void Joystick::SetHandle(RectTransform* handle) { _handle = handle; }

void Joystick::Awake() { ShowBackground(_mode == JoystickMode::Fixed); }

void Joystick::ShowBackground(bool shown) {
  if (RectTransform* background = _background.Get()) background->GetGameObject()->SetActive(shown);
}

void Joystick::OnPointerDown(const PointerEvent& event) {
  if (!IsActiveAndEnabled()) return;
  _held = true;
  RectTransform* background = _background.Get();
  if (_mode == JoystickMode::Floating && background) {
    // Centre the circle under the finger; the rectangle takes the move as
    // its new anchored position.
    Transform* t = background->GetTransform();
    const glm::vec2 centre = background->ScreenRect().Center();
    const glm::vec3 position = t->Position();
    // Moves by the difference between finger and centre, not straight to the finger, so the pivot
    // need not be in the middle. This has to come before Follow, which measures from the new
    // centre and so starts near zero.
    t->SetPosition(position + glm::vec3(event.Position - centre, 0.0f));
    ShowBackground(true);
  }
  Follow(event.Position);
}

void Joystick::OnDrag(const PointerEvent& event) {
  // Release clears the hold, so drags that arrive after a disable are ignored.
  if (_held) Follow(event.Position);
}

void Joystick::OnPointerUp(const PointerEvent&) { Release(); }

void Joystick::OnDisable() { Release(); }

void Joystick::Follow(glm::vec2 screen) {
  const RectTransform* background = _background.Get();
  if (!background) return;
  const Rect circle = background->ScreenRect();
  const float radius = circle.Width() * 0.5f;
  // An empty circle would mean dividing by zero; input keeps its last value.
  if (radius <= 0.0f) return;
  glm::vec2 offset = (screen - circle.Center()) / radius;
  const float length = glm::length(offset);
  // Clamps to the circle and keeps the direction: with radius 100, a finger 200 to the right gives
  // (2, 0), then (1, 0).
  if (length > 1.0f) offset /= length;
  // The dead zone affects only the input; the handle still follows small offsets.
  _input = glm::length(offset) < DeadZone ? glm::vec2(0.0f) : offset;
  if (RectTransform* handle = _handle.Get()) {
    glm::vec2 travel = offset * HandleRange;
    // Uses the background's own size, not the screen radius, since anchored positions are in
    // unscaled units.
    handle->SetAnchoredPosition(travel * background->Size().x * 0.5f);
  }
}

void Joystick::Release() {
  _held = false;
  _input = glm::vec2(0.0f);
  if (RectTransform* handle = _handle.Get()) handle->SetAnchoredPosition(glm::vec2(0.0f));
  if (_mode == JoystickMode::Floating) ShowBackground(false);
}

}  // namespace dh
