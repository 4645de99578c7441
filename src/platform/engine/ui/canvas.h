#pragma once
// Canvases (drawing and hit-testing layers) and canvas groups (opacity and
// input settings for a whole subtree).
//
// A root canvas (no canvas above it) covers the screen. It scales its
// reference resolution (720 × 1280 unless set) to the screen the usual "scale
// with screen size, match width or height" way:
//   scale = exp2(lerp(log2(screen.w / ref.w), log2(screen.h / ref.h), match))
// with match 0 by default: the canvas is always 720 units wide and as tall as
// the screen's aspect makes it (1280 at 9:16, more on taller phones), so the
// portrait layout keeps its width and edge-anchored objects stay at the edges.
// A root canvas set to expand keeps the whole reference in view instead: on a
// screen wider than the reference's aspect (a 4:3 tablet) it is 1280 units
// tall and wider than 720, so a layout made for 720 × 1280 fits whole rather
// than being squeezed into fewer units of height; on phones it is the same.
// The root canvas object's rectangle and transform are driven: its world
// position is the screen centre and its scale the scale factor, which makes
// interface world positions screen pixels. A root canvas should be a scene
// root or sit under unscaled parents.
//
// Order, front to back: canvases by sorting order (higher in front), equal
// orders in hierarchy order (later in front); inside a canvas, hierarchy order
// (later siblings in front). A nested canvas draws inside its parent canvas
// unless it overrides sorting, which gives it its own sorting order.

#include <glm/glm.hpp>

#include "platform/engine/component.h"

namespace dh {

class Canvas final : public Component {
 public:
  static constexpr int kMaxSortingOrder = 32767;
  static constexpr int kMinSortingOrder = -32768;

  // Clamped to the range above. Takes effect for root canvases, and for nested
  // ones that override sorting.
  int SortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order);
  bool OverrideSorting() const { return _overrideSorting; }
  void SetOverrideSorting(bool on) { _overrideSorting = on; }
  // The order this canvas actually draws at (a nested canvas without its own
  // order draws at its parent's).
  int EffectiveSortingOrder() const;

  glm::vec2 ReferenceResolution() const { return _referenceResolution; }
  void SetReferenceResolution(glm::vec2 resolution);
  float MatchWidthOrHeight() const { return _match; }
  void SetMatchWidthOrHeight(float match);
  bool Expand() const { return _expand; }
  void SetExpand(bool on) { _expand = on; }

  bool IsRootCanvas() const;
  Canvas* RootCanvas() const;
  // Screen pixels per canvas unit (of the root canvas).
  float ScaleFactor() const;
  static float ScaleFor(glm::vec2 screen, glm::vec2 reference, float match);
  // The expanding scale: the largest at which the reference fits the screen.
  static float ExpandScaleFor(glm::vec2 screen, glm::vec2 reference);

  void Awake() override;

 private:
  friend class UiTree;
  void FitToScreen();  // root canvases: drives the rectangle and transform

  int _sortingOrder = 0;
  bool _overrideSorting = false;
  glm::vec2 _referenceResolution{720.0f, 1280.0f};
  float _match = 0.0f;
  bool _expand = false;
};

// Opacity and input settings for this object and everything below it.
// Alphas multiply down the tree; interactable and blocksRaycasts hold only
// while every group above agrees, up to a group that ignores its parents.
class CanvasGroup final : public Component {
 public:
  float Alpha() const { return _alpha; }
  void SetAlpha(float alpha);  // clamped to 0..1
  bool Interactable() const { return _interactable; }
  void SetInteractable(bool on) { _interactable = on; }
  // When false, nothing in the subtree takes pointer hits: touches pass
  // through to what lies behind.
  bool BlocksRaycasts() const { return _blocksRaycasts; }
  void SetBlocksRaycasts(bool on) { _blocksRaycasts = on; }
  bool IgnoreParentGroups() const { return _ignoreParentGroups; }
  void SetIgnoreParentGroups(bool on) { _ignoreParentGroups = on; }

  // The combined settings over an object, from the groups enabled on it and
  // above it.
  struct Effective {
    float Alpha = 1.0f;
    bool Interactable = true;
    bool BlocksRaycasts = true;
  };
  static Effective For(const GameObject* object);

 private:
  float _alpha = 1.0f;
  bool _interactable = true;
  bool _blocksRaycasts = true;
  bool _ignoreParentGroups = false;
};

}  // namespace dh
