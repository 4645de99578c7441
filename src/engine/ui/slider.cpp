/*
 * Keeps a number within a range and shows it through the anchors of a fill and a handle rectangle.
 * New values from code and from the pointer meet in Set, which clamps, stores, shows and only then
 * notifies. Pointer presses and drags go the other way, from a screen point to a fraction of the
 * track and on to a value.
 */
#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/ui/widgets.h"

namespace dh {

namespace {
// In these directions the value grows against the axis, so fractions are mirrored as 1 - t.
bool Reversed(Slider::Direction d) {
  return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom;
}
int AxisOf(Slider::Direction d) {
  return d == Slider::Direction::LeftToRight || d == Slider::Direction::RightToLeft ? 0 : 1;
}
}  // namespace

float Slider::Clamp(float value) const {
  value = std::clamp(value, _min, _max);
  return _wholeNumbers ? std::round(value) : value;
}

void Slider::Set(float value, bool notify) {
  value = Clamp(value);
  const bool changed = value != _value;
  _value = value;
  ShowValue();
  // Listeners run last, so they find the value stored and the rectangles already moved.
  if (changed && notify) OnValueChanged.Invoke(_value);
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

void Slider::SetRange(float min, float max) {
  // Put in order because std::clamp needs its lower bound not above the upper one.
  _min = std::min(min, max);
  _max = std::max(min, max);
  // Fits the current value to the new range: 8 becomes 5 when 0 to 10 shrinks to 0 to 5, and
  // listeners hear of it.
  Set(_value, true);
}

void Slider::SetWholeNumbers(bool on) {
  _wholeNumbers = on;
  Set(_value, true);
}

float Slider::NormalizedValue() const {
  // An empty range shows as 0 instead of dividing by zero.
  if (_max - _min <= 0.0f) return 0.0f;
  return (_value - _min) / (_max - _min);
}

void Slider::SetNormalizedValue(float value) {
  SetValue(_min + (_max - _min) * std::clamp(value, 0.0f, 1.0f));
}

void Slider::SetDirection(Direction direction) {
  _direction = direction;
  ShowValue();
}

void Slider::SetFillRect(RectTransform* fill) {
  _fill = fill;
  ShowValue();
}

void Slider::SetHandleRect(RectTransform* handle) {
  _handle = handle;
  ShowValue();
}

void Slider::ShowValue() {
  const int axis = AxisOf(_direction);
  const float t = NormalizedValue();
  if (RectTransform* fill = _fill.Get()) {
    // The fill spans the whole cross axis. At t = 0.3 it covers 0 to 0.3 along its axis, or 0.7 to
    // 1 when reversed.
    glm::vec2 min(0.0f), max(1.0f);
    if (Reversed(_direction)) {
      min[axis] = 1.0f - t;
    } else {
      max[axis] = t;
    }
    fill->SetAnchors(min, max);
  }
  if (RectTransform* handle = _handle.Get()) {
    // Starts from the handle's own anchors, so those across the axis are kept.
    glm::vec2 min = handle->AnchorMin(), max = handle->AnchorMax();
    min[axis] = max[axis] = Reversed(_direction) ? 1.0f - t : t;
    handle->SetAnchors(min, max);
  }
}

void Slider::ValueFromPointer(glm::vec2 screen) {
  // Measured across the area the fill moves in, or the slider itself.
  const RectTransform* fill = _fill.Get();
  // The fill's anchors are fractions of its parent, so measuring there puts the end of the fill
  // under the finger.
  const RectTransform* area =
      fill && fill->ParentRect() ? fill->ParentRect() : GetComponent<RectTransform>();
  glm::vec2 local;
  if (!area || !area->ScreenToLocal(screen, local)) return;
  const Rect rect = area->LocalRect();
  const int axis = AxisOf(_direction);
  const float size = rect.Size()[axis];
  if (size <= 0.0f) return;
  // In an area from -100 to 100, a local 50 gives 0.75, or 0.25 when reversed. Points beyond the
  // ends stick to the nearest end.
  float t = std::clamp((local[axis] - rect.Min[axis]) / size, 0.0f, 1.0f);
  if (Reversed(_direction)) t = 1.0f - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEvent& event) {
  Selectable::OnPointerDown(event);
  // The value jumps to the finger at the press, without waiting for a drag.
  if (IsInteractable()) ValueFromPointer(event.Position);
}

void Slider::OnDrag(const PointerEvent& event) {
  if (IsActiveAndEnabled() && IsInteractable()) ValueFromPointer(event.Position);
}

}  // namespace dh
