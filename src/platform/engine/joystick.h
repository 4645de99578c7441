#pragma once
// The on-screen joystick, a steering source (platform/engine/move_direction.h).
// Keep any source across frames in a MoveDirectionRef, which reads as absent
// once the component behind it is destroyed.
//
// Joystick: a component on a panel object (a RectTransform with a raycast
// target UiImage, possibly transparent) with two child rectangles, the
// background circle and the handle inside it. While a finger that went down on
// the panel is held, the direction is the finger's offset from the
// background's centre divided by the background's radius, clamped to length 1
// (and to 0 inside the dead zone); the handle follows, HandleRange radii at
// most. Lifting the finger, or hiding the joystick, returns it to 0.
//   Fixed     the background stays where the layout put it;
//   Floating  the background is hidden until a finger goes down in the panel,
//             then appears centred under that finger.

#include <string>

#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/move_direction.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/pointer_events.h"

namespace dh {

class GameObject;
class RectTransform;

// A weak handle on a direction source. A source that is a Component is
// tracked by its handle; any other source is held as given.
class MoveDirectionRef {
 public:
  MoveDirectionRef() = default;
  MoveDirectionRef(MoveDirection* source)
      : _source(source), _component(dynamic_cast<Component*>(source)) {}
  MoveDirection* Get() const {
    if (!_component.IsNull() && !_component) return nullptr;
    return _source;
  }
  MoveDirection* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  // The direction, or (0, 0) when there is no source.
  glm::vec2 Direction() const {
    MoveDirection* source = Get();
    return source ? source->Direction() : glm::vec2(0.0f);
  }

 private:
  MoveDirection* _source = nullptr;
  Ref<Component> _component;
};

enum class JoystickMode { Fixed, Floating };

class Joystick final : public Component,
                       public MoveDirection,
                       public IPointerDownHandler,
                       public IDragHandler,
                       public IPointerUpHandler {
 public:
  // Builds a joystick panel under `parent` filling it: the panel (transparent
  // UiImage), "Background" of `diameter` canvas units with `backgroundSprite`,
  // and "Handle" (its child) of `handleDiameter` with `handleSprite`.
  struct Look {
    std::string BackgroundSprite;
    std::string HandleSprite;
    float Diameter = 240.0f;
    float HandleDiameter = 110.0f;
    glm::vec2 FixedPosition{0.0f,
                            320.0f};  // Fixed: background centre above the panel's bottom centre
  };
  static Joystick* Create(GameObject* parent, JoystickMode mode, const Look& look,
                          const std::string& name = "Joystick");

  glm::vec2 Direction() const override { return _input; }
  bool IsHeld() const { return _held; }

  JoystickMode Mode() const { return _mode; }
  void SetMode(JoystickMode mode);
  void SetBackground(RectTransform* background);
  void SetHandle(RectTransform* handle);
  RectTransform* Background() const { return _background.Get(); }
  RectTransform* Handle() const { return _handle.Get(); }
  // How far the handle may travel, in background radii.
  float HandleRange = 1.0f;
  // Deflections shorter than this (0..1) read as no input.
  float DeadZone = 0.0f;

  void OnPointerDown(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void Awake() override;
  void OnDisable() override;

 private:
  void Follow(glm::vec2 screen);
  void Release();
  void ShowBackground(bool shown);

  JoystickMode _mode = JoystickMode::Fixed;
  Ref<RectTransform> _background;
  Ref<RectTransform> _handle;
  glm::vec2 _input{0.0f};
  bool _held = false;
};

}  // namespace dh
