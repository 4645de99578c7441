#pragma once
// Interactive widgets: buttons, toggles, sliders, scroll views.
//
// A widget takes pointer events through a raycast-target graphic on its own
// object or below it (usually its UiImage). A widget that is not interactable
// (its own flag, or a canvas group above it) still stops the touch, but does
// nothing with it.

#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/pointer_events.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/ui_event.h"

namespace dh {

// Base of the widgets: the interactable flag and the press state, which tint
// the target graphic (the renderer multiplies its colour by TintColor()).
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerExitHandler {
 public:
  enum class State { Normal, Pressed, Disabled };
  struct ColorBlock {
    glm::vec4 Normal{1.0f};
    glm::vec4 Pressed{0.784f, 0.784f, 0.784f, 1.0f};
    glm::vec4 Disabled{0.784f, 0.784f, 0.784f, 0.5f};
  };

  bool Interactable() const { return _interactable; }
  void SetInteractable(bool on) { _interactable = on; }
  // Its own flag and every canvas group above it allow interaction.
  bool IsInteractable() const;
  bool IsPressed() const { return _pressed; }
  State CurrentState() const;

  // The graphic tinted by the state; the Graphic on the same object unless set.
  Graphic* TargetGraphic() const;
  void SetTargetGraphic(Graphic* graphic);
  ColorBlock Colors;
  glm::vec4 TintColor() const;

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnPointerExit(const PointerEvent& event) override;
  void OnDisable() override;

 private:
  bool _interactable = true;
  bool _pressed = false;
  mutable Ref<Graphic> _target;
  mutable bool _targetLookedUp = false;
};

class Button final : public Selectable, public IPointerClickHandler {
 public:
  // Called on a click while the button is interactable, in attach order (see
  // UiEvent). Every click of every button is also announced on
  // Ui::ButtonClicked() first (the interface click sound listens there).
  UiEvent<> OnClick;

  void OnPointerClick(const PointerEvent& event) override;
  // Runs the click as a tap would (when active and interactable).
  void Press();
};

class Toggle final : public Selectable, public IPointerClickHandler {
 public:
  bool IsOn() const { return _isOn; }
  void SetIsOn(bool on);  // raises OnValueChanged when it changes
  void SetIsOnWithoutNotify(bool on);
  // The checkmark, enabled exactly while the toggle is on.
  void SetGraphic(Graphic* checkmark);
  Graphic* GetGraphic() const { return _checkmark.Get(); }
  UiEvent<bool> OnValueChanged;

  void OnPointerClick(const PointerEvent& event) override;

 private:
  void ShowState();
  bool _isOn = true;
  Ref<Graphic> _checkmark;
};

// A value between a minimum and a maximum, shown by a fill rectangle (its
// anchors are set to the value) and an optional handle. Dragging across the
// slider's rectangle sets the value while it is interactable.
class Slider final : public Selectable, public IDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  float Value() const { return _value; }
  void SetValue(float value);  // clamped (and rounded for whole numbers); notifies on change
  void SetValueWithoutNotify(float value);
  float MinValue() const { return _min; }
  float MaxValue() const { return _max; }
  void SetRange(float min, float max);  // keeps the value inside
  bool WholeNumbers() const { return _wholeNumbers; }
  void SetWholeNumbers(bool on);
  float NormalizedValue() const;
  void SetNormalizedValue(float value);
  Direction GetDirection() const { return _direction; }
  void SetDirection(Direction direction);

  void SetFillRect(RectTransform* fill);
  void SetHandleRect(RectTransform* handle);
  RectTransform* FillRect() const { return _fill.Get(); }
  RectTransform* HandleRect() const { return _handle.Get(); }

  UiEvent<float> OnValueChanged;

  void OnPointerDown(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;

 private:
  float Clamp(float value) const;
  void Set(float value, bool notify);
  void ValueFromPointer(glm::vec2 screen);
  void ShowValue();

  float _value = 0.0f;
  float _min = 0.0f;
  float _max = 1.0f;
  bool _wholeNumbers = false;
  Direction _direction = Direction::LeftToRight;
  Ref<RectTransform> _fill;
  Ref<RectTransform> _handle;
};

// A scrolling view: the content rectangle moves inside the viewport (this
// object's rectangle unless set; give it a RectMask to clip). Dragging moves
// the content, clamped so it never leaves a gap at either end; a fling keeps
// it moving with inertia (real time, so it scrolls while the game is paused).
class ScrollRect final : public Component,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
 public:
  void SetContent(RectTransform* content) { _content = content; }
  RectTransform* Content() const { return _content.Get(); }
  void SetViewport(RectTransform* viewport) { _viewport = viewport; }
  RectTransform* Viewport() const;

  bool Horizontal = true;
  bool Vertical = true;
  bool Inertia = true;
  float DecelerationRate = 0.135f;  // share of the speed kept after one second

  // 0 when the content's left (bottom) edge is at the viewport's, 1 when its
  // right (top) edge is; content that fits reads 0.
  float HorizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float value);
  float VerticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float value);
  glm::vec2 Velocity() const { return _velocity; }  // canvas units per second
  void StopMovement() { _velocity = glm::vec2(0.0f); }

  // Raised with the normalised position whenever the content moves.
  UiEvent<glm::vec2> OnValueChanged;

  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent& event) override;
  void Update() override;
  void OnDisable() override;

 private:
  struct Bounds {
    Rect View;     // viewport rectangle, in viewport space
    Rect Content;  // content bounds, in viewport space
  };
  bool GetBounds(Bounds& bounds) const;
  float NormalizedOn(int axis) const;
  void SetNormalizedOn(int axis, float value);
  void MoveContent(glm::vec2 viewportDelta);  // moves, clamps, notifies
  glm::vec2 ClampOffset(const Bounds& bounds) const;

  Ref<RectTransform> _content;
  Ref<RectTransform> _viewport;
  glm::vec2 _velocity{0.0f};
  glm::vec2 _lastPointer{0.0f};
  bool _dragging = false;
};

}  // namespace dh
