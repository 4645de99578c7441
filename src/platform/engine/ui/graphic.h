#pragma once
// What the interface draws: graphics on RectTransform objects. The renderer
// draws them in Ui::DrawList order; hit tests use the same order.
//
// Colours are RGBA with components 0..1.

#include <string>

#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace dh {

class Canvas;
class RectTransform;
class Selectable;

// Base of everything drawn in an interface rectangle (images, texts).
class Graphic : public Component {
 public:
  const glm::vec4& Color() const { return _color; }
  void SetColor(const glm::vec4& color) { _color = color; }
  void SetAlpha(float alpha) { _color.a = alpha; }

  // Whether pointer hits stop at this graphic (touches on it go to its object
  // and upwards, never to what lies behind).
  bool RaycastTarget() const { return _raycastTarget; }
  void SetRaycastTarget(bool on) { _raycastTarget = on; }

  RectTransform* Rect() const;  // on the same object
  Canvas* GetCanvas() const;    // the nearest canvas on this object or above

  // Whether a screen point hits this graphic's rectangle.
  virtual bool HitTest(glm::vec2 screen) const;

 private:
  friend class Selectable;
  friend class UiTree;
  glm::vec4 _color{1.0f};
  bool _raycastTarget = true;
  Ref<Selectable> _tintedBy;  // the widget whose state tints this graphic
};

// An interface image: a sprite (by name, as the content names its pictures) in
// the rectangle (named apart from the decoded pictures of image.h). No
// sprite draws a plain rectangle in the colour.
class UiImage final : public Graphic {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
  // Fill origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
  // Radial90 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right;
  // Radial180 0 bottom, 1 left, 2 top, 3 right; Radial360 0 bottom, 1 right,
  // 2 top, 3 left.

  const std::string& Sprite() const { return _sprite; }
  void SetSprite(std::string sprite) { _sprite = std::move(sprite); }

  Type ImageType() const { return _type; }
  void SetImageType(Type type) { _type = type; }
  FillMethod Fill() const { return _fillMethod; }
  void SetFillMethod(FillMethod method) { _fillMethod = method; }
  int FillOrigin() const { return _fillOrigin; }
  void SetFillOrigin(int origin) { _fillOrigin = origin; }
  bool FillClockwise() const { return _fillClockwise; }
  void SetFillClockwise(bool on) { _fillClockwise = on; }
  // Share of the image shown when the type is Filled; clamped to 0..1.
  float FillAmount() const { return _fillAmount; }
  void SetFillAmount(float amount);
  // Keep the sprite's aspect inside the rectangle (letterboxed).
  bool PreserveAspect() const { return _preserveAspect; }
  void SetPreserveAspect(bool on) { _preserveAspect = on; }

 private:
  std::string _sprite;
  Type _type = Type::Simple;
  FillMethod _fillMethod = FillMethod::Horizontal;
  int _fillOrigin = 0;
  bool _fillClockwise = true;
  float _fillAmount = 1.0f;
  bool _preserveAspect = false;
};

// Clips the graphics below it to its rectangle, for drawing and for hits (a
// scroll view's viewport): a button scrolled out of view cannot be touched.
class RectMask final : public Component {};

}  // namespace dh
