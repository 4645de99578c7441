#pragma once
// The rectangle of an interface object, laid out against its parent's
// rectangle. It lives on a GameObject whose Transform holds the hierarchy,
// the scale and the rotation; the rectangle drives the Transform's local
// x and y (its z is left alone).
//
// Units: canvas units ("reference pixels"). A root canvas is 720 units wide at
// the reference resolution; see Canvas for the scaling to screen pixels. World
// positions of interface objects are screen pixels, bottom-left origin.
//
// Layout, in the parent's rectangle (as in the usual game-engine model):
//   anchor reference = parent min + parent size × (anchorMin + (anchorMax − anchorMin) × pivot)
//   local position   = anchor reference + anchoredPosition
//   size             = parent size × (anchorMax − anchorMin) + sizeDelta
// offsetMin / offsetMax are the lower-left / upper-right corners relative to
// the anchors; setting them changes sizeDelta and anchoredPosition together.
//
// Moving the object through its Transform (a tween, SetPosition) after it was
// laid out is taken as a move of its anchored position; a new parent keeps the
// world position. Children follow when a parent changes size, at the latest at
// the next layout pass (Ui::UpdateLayout, run at the start and end of every
// frame) and at once for any rectangle that is read.

#include <array>

#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace dh {

struct Rect {
  glm::vec2 Min{0.0f};
  glm::vec2 Max{0.0f};

  glm::vec2 Size() const { return Max - Min; }
  glm::vec2 Center() const { return (Min + Max) * 0.5f; }
  float Width() const { return Max.x - Min.x; }
  float Height() const { return Max.y - Min.y; }
  bool Contains(glm::vec2 p) const {
    return p.x >= Min.x && p.x <= Max.x && p.y >= Min.y && p.y <= Max.y;
  }
};

class RectTransform final : public Component {
 public:
  glm::vec2 AnchorMin() const { return _anchorMin; }
  glm::vec2 AnchorMax() const { return _anchorMax; }
  glm::vec2 Pivot() const { return _pivot; }
  glm::vec2 SizeDelta() const { return _sizeDelta; }
  glm::vec2 AnchoredPosition() const;
  void SetAnchorMin(glm::vec2 anchor);
  void SetAnchorMax(glm::vec2 anchor);
  void SetAnchors(glm::vec2 min, glm::vec2 max);
  void SetPivot(glm::vec2 pivot);
  void SetSizeDelta(glm::vec2 sizeDelta);
  void SetAnchoredPosition(glm::vec2 position);
  void SetAnchoredX(float x);  // keeps y
  void SetAnchoredY(float y);  // keeps x

  glm::vec2 OffsetMin() const;
  glm::vec2 OffsetMax() const;
  void SetOffsetMin(glm::vec2 offset);
  void SetOffsetMax(glm::vec2 offset);

  // Anchors at the parent's corners with these insets: fills the parent.
  void Stretch(glm::vec2 offsetMin = glm::vec2(0.0f), glm::vec2 offsetMax = glm::vec2(0.0f));
  // Fixed size, anchored at one point of the parent (pivot at the same point
  // unless given), placed `position` away from it.
  void Place(glm::vec2 anchor, glm::vec2 size, glm::vec2 position = glm::vec2(0.0f));
  void Place(glm::vec2 anchor, glm::vec2 pivot, glm::vec2 size, glm::vec2 position);

  // Size in canvas units and the rectangle in its own space (pivot at 0, 0).
  glm::vec2 Size() const;
  Rect LocalRect() const;

  // Corners in world space (screen pixels under a canvas): bottom-left,
  // top-left, top-right, bottom-right; scale and rotation included.
  std::array<glm::vec3, 4> WorldCorners() const;
  // Bounding box of the world corners, in screen pixels.
  Rect ScreenRect() const;
  // Whether a screen point falls inside the (possibly rotated) rectangle; a
  // rectangle scaled to nothing contains no point.
  bool ContainsScreenPoint(glm::vec2 screen) const;
  // A screen point in this rectangle's own space; false when the rectangle is
  // scaled to nothing.
  bool ScreenToLocal(glm::vec2 screen, glm::vec2& local) const;

  // The RectTransform of the parent object, or nullptr.
  RectTransform* ParentRect() const;
  // Brings this object's local position up to date with its rectangle (and
  // the rectangles above it). Reads call it; layout passes call it per object.
  void SyncLayout() const;

 private:
  friend class Canvas;
  friend class UiTree;
  // A root canvas sets its own rectangle and transform from the screen.
  void DriveAsRootCanvas(glm::vec2 size, glm::vec2 screenCenter, float scale);
  void Changed();
  glm::vec2 AnchorReference() const;
  void SyncSelf() const;

  glm::vec2 _anchorMin{0.5f};
  glm::vec2 _anchorMax{0.5f};
  glm::vec2 _pivot{0.5f};
  glm::vec2 _sizeDelta{100.0f};
  mutable glm::vec2 _anchoredPosition{0.0f};

  // What the last sync wrote, to notice moves made through the Transform.
  mutable bool _synced = false;
  mutable glm::vec2 _writtenLocal{0.0f};
  mutable glm::vec2 _writtenReference{0.0f};
  mutable const void* _syncedParent = nullptr;
  // The parent's rectangle as last found, with the parent it was found on
  // (layout asks for it often; a new parent is looked up again).
  mutable Ref<RectTransform> _parentRect;
  mutable const void* _parentRectOf = nullptr;
};

}  // namespace dh
