/*
 * Scrolls a content rectangle inside a viewport by drag, by fling and by normalized position. Each
 * route works out a shift in viewport units and hands it to MoveContent, which clamps it at the
 * edges, moves the content and reports the new position. OnDrag also leaves a velocity, which
 * Update decays and spends once the drag is over.
 */
#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/widgets.h"

namespace dh {

namespace {
// Below this speed (canvas units per second) a fling has come to rest.
constexpr float kRestSpeed = 1.0f;
}  // namespace

RectTransform* ScrollRect::Viewport() const {
  // With no viewport set, or once it is gone, the object's own rectangle serves.
  if (RectTransform* viewport = _viewport.Get()) return viewport;
  return GetComponent<RectTransform>();
}

bool ScrollRect::GetBounds(Bounds& bounds) const {
  const RectTransform* viewport = Viewport();
  const RectTransform* content = _content.Get();
  if (!viewport || !content) return false;
  // Both boxes are in the viewport's local space, so sizes and edges compare directly even when
  // the content is scaled.
  bounds.View = viewport->LocalRect();
  const glm::mat4 toViewport = viewport->GetTransform()->WorldToLocal();
  const auto corners = content->WorldCorners();
  glm::vec2 lo(toViewport * glm::vec4(corners[0], 1.0f));
  glm::vec2 hi = lo;
  for (const glm::vec3& c : corners) {
    const glm::vec2 p(toViewport * glm::vec4(c, 1.0f));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  bounds.Content = Rect{lo, hi};
  return true;
}

float ScrollRect::NormalizedOn(int axis) const {
  Bounds b;
  if (!GetBounds(b)) return 0.0f;
  const float slack = b.Content.Size()[axis] - b.View.Size()[axis];
  // Content that fits has nothing to scroll and reports 0, which also keeps the division below
  // from zero. Content 300 long in a view of 100 has slack 200; with its min edge 50 before the
  // view's, the result is 0.25.
  if (slack <= 0.0f) return 0.0f;
  return (b.View.Min[axis] - b.Content.Min[axis]) / slack;
}

void ScrollRect::SetNormalizedOn(int axis, float value) {
  Bounds b;
  if (!GetBounds(b)) return;
  const float slack = std::max(0.0f, b.Content.Size()[axis] - b.View.Size()[axis]);
  // The inverse of NormalizedOn: 0 lines up the min edges and 1 the max edges.
  const float wantedMin = b.View.Min[axis] - std::clamp(value, 0.0f, 1.0f) * slack;
  glm::vec2 delta(0.0f);
  delta[axis] = wantedMin - b.Content.Min[axis];
  MoveContent(delta);
}

float ScrollRect::HorizontalNormalizedPosition() const { return NormalizedOn(0); }
void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalizedOn(0, value); }
float ScrollRect::VerticalNormalizedPosition() const { return NormalizedOn(1); }
void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalizedOn(1, value); }

glm::vec2 ScrollRect::ClampOffset(const Bounds& b) const {
  glm::vec2 offset(0.0f);
  for (int axis = 0; axis < 2; ++axis) {
    // For a view from 0 to 100, content from -20 to 60 fits and gets +20, 10 to 310 gets -10, -250
    // to 50 gets +50, and -50 to 250 covers the view and stays.
    const float lo = b.Content.Min[axis], hi = b.Content.Max[axis];
    // Content that fits rests at the start, as does content pulled past it.
    if (hi - lo <= b.View.Size()[axis] || lo > b.View.Min[axis]) {
      offset[axis] = b.View.Min[axis] - lo;
    } else if (hi < b.View.Max[axis]) {
      offset[axis] = b.View.Max[axis] - hi;
    }
  }
  return offset;
}

void ScrollRect::MoveContent(glm::vec2 viewportDelta) {
  RectTransform* content = _content.Get();
  Bounds b;
  if (!content || !GetBounds(b)) return;
  // Moved on paper first, so the clamp judges where the content would end up.
  b.Content.Min += viewportDelta;
  b.Content.Max += viewportDelta;
  const glm::vec2 clamp = ClampOffset(b);
  const glm::vec2 delta = viewportDelta + clamp;
  // A correction means an edge stopped the content, so the fling ends on that axis and goes on
  // along the other.
  if (clamp.x != 0.0f) _velocity.x = 0.0f;
  if (clamp.y != 0.0f) _velocity.y = 0.0f;
  // A shift that the clamp takes back whole neither writes a position nor notifies listeners.
  if (delta == glm::vec2(0.0f)) return;
  // Viewport units to the content's parent units.
  const glm::vec4 world = Viewport()->GetTransform()->LocalToWorld() * glm::vec4(delta, 0.0f, 0.0f);
  // The w of 0 above makes the shift a direction, so matrices apply their rotation and scale but
  // not their translation.
  glm::vec2 local(world);
  if (const Transform* parent = content->GetTransform()->Parent())
    local = glm::vec2(parent->WorldToLocal() * world);
  content->SetAnchoredPosition(content->AnchoredPosition() + local);
  OnValueChanged.Invoke({HorizontalNormalizedPosition(), VerticalNormalizedPosition()});
}

void ScrollRect::OnBeginDrag(const PointerEvent& event) {
  if (!IsActiveAndEnabled()) return;
  _dragging = true;
  // From where the finger went down: the content keeps pace with the finger,
  // the drag threshold's few pixels included.
  _lastPointer = event.PressPosition;
  // A drag that begins during a fling takes over from it.
  StopMovement();
}

void ScrollRect::OnDrag(const PointerEvent& event) {
  if (!_dragging || !IsActiveAndEnabled()) return;
  const RectTransform* viewport = Viewport();
  glm::vec2 from, to;
  // Both points go through the viewport's current transform, so the shift comes out in its units
  // and the content keeps up with the finger under any canvas scale.
  if (!viewport || !viewport->ScreenToLocal(_lastPointer, from) ||
      !viewport->ScreenToLocal(event.Position, to))
    return;
  _lastPointer = event.Position;
  glm::vec2 delta = to - from;
  if (!Horizontal) delta.x = 0.0f;
  if (!Vertical) delta.y = 0.0f;
  const float dt = Time::UnscaledDeltaTime();
  // Set before MoveContent, which must be able to clear it at an edge. A zero frame time keeps the
  // earlier velocity.
  if (dt > 0.0f) _velocity = delta / dt;
  MoveContent(delta);
}

void ScrollRect::OnEndDrag(const PointerEvent&) { _dragging = false; }

void ScrollRect::Update() {
  if (_dragging || !Inertia || _velocity == glm::vec2(0.0f)) return;
  const float dt = Time::UnscaledDeltaTime();
  // The power makes the decay independent of frame rate: at a rate of 0.25, two steps of half a
  // second each leave half, the same quarter as one step of a second.
  _velocity *= std::pow(DecelerationRate, dt);
  if (glm::length(_velocity) < kRestSpeed) {
    StopMovement();
    return;
  }
  MoveContent(_velocity * dt);
}

void ScrollRect::OnDisable() {
  // Otherwise an old drag or fling would carry on when the component is enabled again.
  _dragging = false;
  StopMovement();
}

}  // namespace dh
