/*
 * Lays out a rectangle against its parent's from anchors, pivot, size delta and anchored position,
 * and keeps the result in step with the object's Transform. SyncSelf is where the two meet: it
 * takes in a position written through the Transform, then writes back the one the layout asks for.
 * Setters sync first, change their fields and sync again through Changed. World and screen queries
 * go through SyncLayout, which brings the chain of parent rectangles up to date first.
 */
#include "platform/engine/ui/rect_transform.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/ui/canvas.h"

namespace dh {

RectTransform* RectTransform::ParentRect() const {
  const GameObject* parent = GetGameObject() ? GetGameObject()->Parent() : nullptr;
  if (!parent) return nullptr;
  // The cached component counts only for the parent it was found on, so re-parenting leads to a
  // new lookup. A parent without a RectTransform is looked up again on each call.
  if (_parentRectOf == parent)
    if (RectTransform* cached = _parentRect.Get(); cached && !cached->IsDestroyPending())
      return cached;
  RectTransform* found = parent->GetComponent<RectTransform>();
  _parentRect = found;
  _parentRectOf = parent;
  return found;
}

glm::vec2 RectTransform::Size() const {
  const RectTransform* parent = ParentRect();
  const glm::vec2 parentSize = parent ? parent->Size() : glm::vec2(0.0f);
  // With anchors 0 and 1, a delta of -20 in a parent 200 wide gives 180. With equal anchors the
  // parent adds nothing and the delta is the size.
  return parentSize * (_anchorMax - _anchorMin) + _sizeDelta;
}

Rect RectTransform::LocalRect() const {
  const glm::vec2 size = Size();
  // The local origin is the pivot: a size of (100, 40) with a centred pivot spans (-50, -20) to
  // (50, 20).
  return Rect{-_pivot * size, (glm::vec2(1.0f) - _pivot) * size};
}

glm::vec2 RectTransform::AnchorReference() const {
  const RectTransform* parent = ParentRect();
  if (!parent) return glm::vec2(0.0f);
  const Rect parentRect = parent->LocalRect();
  // The pivot picks the point between the two anchors. In a parent from -100 to 100, anchors 0.5
  // and 1 with pivot 0.5 give the fraction 0.75, so the reference is 50.
  return parentRect.Min + parentRect.Size() * (_anchorMin + (_anchorMax - _anchorMin) * _pivot);
}

void RectTransform::SyncSelf() const {
  Transform* transform = GetTransform();
  if (!transform) return;
  const glm::vec3 local = transform->LocalPosition();
  const glm::vec2 reference = AnchorReference();
  const void* parent = transform->Parent();
  // The parent is compared first, since after a re-parent the recorded position and reference
  // belong to another space. A plain move is measured from the old reference, where it was made:
  // written at 30 with reference 20 and moved to 50, it becomes an anchored 30, and a reference
  // now at 25 puts it at 55. On the first sync neither case applies and the layout overrides the
  // Transform.
  if (_synced && parent != _syncedParent) {
    // Re-parented: the Transform already holds the position in the new parent.
    _anchoredPosition = glm::vec2(local) - reference;
  } else if (_synced && glm::vec2(local) != _writtenLocal) {
    // Moved through the Transform since the last sync.
    _anchoredPosition = glm::vec2(local) - _writtenReference;
  }
  const glm::vec2 wanted = reference + _anchoredPosition;
  if (glm::vec2(local) != wanted) transform->SetLocalPosition(glm::vec3(wanted, local.z));
  _synced = true;
  // Kept for the exact comparison at the next sync, where any difference counts as a move made
  // through the Transform.
  _writtenLocal = wanted;
  _writtenReference = reference;
  _syncedParent = parent;
}

void RectTransform::SyncLayout() const {
  // Top-down, so every parent's position is current before its child's.
  if (const RectTransform* parent = ParentRect()) parent->SyncLayout();
  SyncSelf();
}

void RectTransform::Changed() { SyncSelf(); }

void RectTransform::DriveAsRootCanvas(glm::vec2 size, glm::vec2 screenCenter, float scale) {
  Transform* transform = GetTransform();
  // Equal anchors take nothing from a parent, so the size is exactly `size`, and the centred pivot
  // lets the position be the screen centre.
  _anchorMin = _anchorMax = glm::vec2(0.0f);
  _pivot = glm::vec2(0.5f);
  _sizeDelta = size;
  const glm::vec3 scale3(scale, scale, 1.0f);
  if (transform->LocalScale() != scale3) transform->SetLocalScale(scale3);
  const glm::vec3 position = transform->Position();
  if (glm::vec2(position) != screenCenter)
    transform->SetPosition(glm::vec3(screenCenter, position.z));
  // Record the driven position as laid out, so it is not taken for a move.
  const glm::vec2 local(transform->LocalPosition());
  _writtenReference = AnchorReference();
  _anchoredPosition = local - _writtenReference;
  _writtenLocal = local;
  _syncedParent = transform->Parent();
  _synced = true;
}

glm::vec2 RectTransform::AnchoredPosition() const {
  SyncSelf();
  return _anchoredPosition;
}

void RectTransform::SetAnchorMin(glm::vec2 anchor) { SetAnchors(anchor, _anchorMax); }
void RectTransform::SetAnchorMax(glm::vec2 anchor) { SetAnchors(_anchorMin, anchor); }

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
  // The anchored position and size delta stay as they are, so new anchors move or resize the
  // rectangle.
  SyncSelf();
  _anchorMin = min;
  _anchorMax = max;
  Changed();
}

void RectTransform::SetPivot(glm::vec2 pivot) {
  SyncSelf();
  _pivot = pivot;
  Changed();
}

void RectTransform::SetSizeDelta(glm::vec2 sizeDelta) {
  SyncSelf();
  _sizeDelta = sizeDelta;
  Changed();
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
  // Without this first sync, Changed would find a pending Transform move and overwrite the new
  // value with it.
  SyncSelf();
  _anchoredPosition = position;
  Changed();
}

void RectTransform::SetAnchoredX(float x) {
  SyncSelf();
  _anchoredPosition.x = x;
  Changed();
}

void RectTransform::SetAnchoredY(float y) {
  SyncSelf();
  _anchoredPosition.y = y;
  Changed();
}

glm::vec2 RectTransform::OffsetMin() const { return AnchoredPosition() - _sizeDelta * _pivot; }

glm::vec2 RectTransform::OffsetMax() const {
  return AnchoredPosition() + _sizeDelta * (glm::vec2(1.0f) - _pivot);
}

void RectTransform::SetOffsetMin(glm::vec2 offset) {
  // OffsetMin also does the sync that the other setters start with. The max corner stays put:
  // going from -40 to -20 with pivot 0.5 turns delta 100 into 80 and anchored 10 into 20, so
  // OffsetMax is still 60.
  const glm::vec2 change = offset - OffsetMin();
  _sizeDelta -= change;
  _anchoredPosition += change * (glm::vec2(1.0f) - _pivot);
  Changed();
}

void RectTransform::SetOffsetMax(glm::vec2 offset) {
  // The mirror case, with the min corner held: raising 60 to 80 gives delta 120 and anchored 20,
  // and OffsetMin stays -40.
  const glm::vec2 change = offset - OffsetMax();
  _sizeDelta += change;
  _anchoredPosition += change * _pivot;
  Changed();
}

void RectTransform::Stretch(glm::vec2 offsetMin, glm::vec2 offsetMax) {
  SyncSelf();
  _anchorMin = glm::vec2(0.0f);
  _anchorMax = glm::vec2(1.0f);
  // Offsets (10, 10) and (-10, -10) give a delta of -20, an inset of 10 on each side.
  _sizeDelta = offsetMax - offsetMin;
  _anchoredPosition = offsetMin + _sizeDelta * _pivot;
  Changed();
}

void RectTransform::Place(glm::vec2 anchor, glm::vec2 size, glm::vec2 position) {
  // The anchor doubles as the pivot, so anchor (1, 1) sets the rectangle's own max corner against
  // the parent's max corner.
  Place(anchor, anchor, size, position);
}

void RectTransform::Place(glm::vec2 anchor, glm::vec2 pivot, glm::vec2 size, glm::vec2 position) {
  SyncSelf();
  _anchorMin = _anchorMax = anchor;
  _pivot = pivot;
  _sizeDelta = size;
  _anchoredPosition = position;
  Changed();
}

std::array<glm::vec3, 4> RectTransform::WorldCorners() const {
  SyncLayout();
  const Rect r = LocalRect();
  const glm::mat4& m = GetTransform()->LocalToWorld();
  auto corner = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
  return {corner(r.Min.x, r.Min.y), corner(r.Min.x, r.Max.y), corner(r.Max.x, r.Max.y),
          corner(r.Max.x, r.Min.y)};
}

Rect RectTransform::ScreenRect() const {
  const auto corners = WorldCorners();
  // An axis-aligned box around the four corners, so for a rotated rectangle it is larger than the
  // rectangle itself.
  Rect out{glm::vec2(corners[0]), glm::vec2(corners[0])};
  for (const glm::vec3& c : corners) {
    out.Min = glm::min(out.Min, glm::vec2(c));
    out.Max = glm::max(out.Max, glm::vec2(c));
  }
  return out;
}

bool RectTransform::ScreenToLocal(glm::vec2 screen, glm::vec2& local) const {
  SyncLayout();
  // The rectangle's plane mapped to the screen: origin plus two axis vectors.
  const glm::mat4& m = GetTransform()->LocalToWorld();
  const glm::vec2 origin(m[3]);
  const glm::vec2 axisX(m[0]);
  const glm::vec2 axisY(m[1]);
  // Solves screen = origin + x * axisX + y * axisY. With origin (10, 10) and axes (2, 0) and (0,
  // 2), the point (30, 20) gives det 4 and local (10, 5). A det near zero means the plane is
  // flattened or seen edge-on; `local` is then left unwritten.
  const float det = axisX.x * axisY.y - axisX.y * axisY.x;
  if (std::abs(det) < 1e-12f) return false;
  const glm::vec2 d = screen - origin;
  local = glm::vec2(d.x * axisY.y - d.y * axisY.x, axisX.x * d.y - axisX.y * d.x) / det;
  return true;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
  glm::vec2 local;
  return ScreenToLocal(screen, local) && LocalRect().Contains(local);
}

}  // namespace dh
