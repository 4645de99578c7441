#pragma once
// Pointer events of the interface, and the input dispatcher's switch.
//
// A component receives pointer events by also deriving from the handler
// interfaces it needs:
//
//   class TapPanel : public Component, public IPointerDownHandler, public IPointerUpHandler {
//     void OnPointerDown(const PointerEvent& e) override { ... }
//     void OnPointerUp(const PointerEvent& e) override { ... }
//   };
//
// Routing, per pointer (finger):
// - The pointer hits the topmost raycast target under it (see Ui::RaycastAt).
// - Down goes to the nearest object, from the hit object upwards, with a down
//   handler. That object (or else the nearest with a click handler) is the
//   pressed object: it receives Up wherever the finger is lifted, and Click
//   when the finger is lifted over an object whose nearest click handler is
//   that same pressed object.
// - Enter / Exit follow the objects under the finger while it is down, the
//   hit object and its ancestors; lifting the finger exits them all.
// - Drag handlers: the nearest from the hit object upwards. Once the finger
//   moves farther than the drag threshold from where it went down, BeginDrag,
//   then Drag on every move, and EndDrag at the lift. If the dragged object is
//   not the pressed object, the pressed object gets Up then and no Click (a
//   swipe over a scroll view does not press the button it started on).
// - Every component of the receiving object that implements the interface and
//   is enabled on an active object receives it, in component order.
//
// The dispatcher is on unless the scene has an EventSystem and none of them is
// enabled on an active object. Switching it off releases every press: Up (no
// Click), EndDrag and Exit go out at once, and later events are not routed
// until it is on again. Raw input (platform/engine/input.h) is unaffected.

#include <glm/glm.hpp>

#include "platform/engine/component.h"

namespace dh {

class GameObject;

struct PointerEvent {
  int PointerId = 0;
  glm::vec2 Position{0.0f};       // screen pixels, bottom-left origin
  glm::vec2 PressPosition{0.0f};  // where the finger went down
  glm::vec2 Delta{0.0f};          // since this pointer's previous event
  GameObject* Hit = nullptr;      // topmost raycast target under the pointer now
  GameObject* Pressed = nullptr;  // the pressed object (see above)
  bool Dragging = false;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEvent& event) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEvent& event) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEvent& event) = 0;
};
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(const PointerEvent& event) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(const PointerEvent& event) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEvent& event) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEvent& event) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEvent& event) = 0;
};

// The input dispatcher's switch (a scene object carries it). Disabling the
// component, or hiding its object, switches pointer routing off.
class EventSystem final : public Component {
 public:
  // The first EventSystem enabled on an active object, or nullptr.
  static EventSystem* Current();
  // Distance in screen pixels a finger must travel before a drag begins.
  float DragThreshold() const { return _dragThreshold; }
  void SetDragThreshold(float pixels) { _dragThreshold = pixels; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  float _dragThreshold = 10.0f;
};

}  // namespace dh
