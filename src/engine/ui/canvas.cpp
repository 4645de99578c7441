/*
 * Works out a canvas's draw order, its scale and its fit to the screen, and the combined effect of
 * canvas groups. Nothing is cached: each query walks up the parents again, so reparenting takes
 * effect at the next call. Scale comes from the root canvas's settings, and only a root canvas is
 * sized to the screen.
 */
#include "platform/engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/ui/rect_transform.h"
#include "ui/ui_internal.h"

namespace dh {

void Canvas::SetSortingOrder(int order) {
  _sortingOrder = std::clamp(order, kMinSortingOrder, kMaxSortingOrder);
}

// A nested canvas without override takes the order of the nearest canvas above, repeated until one
// overrides or has no canvas above it.
int Canvas::EffectiveSortingOrder() const {
  for (const Canvas* c = this; c;) {
    const GameObject* parent = c->GetGameObject()->Parent();
    Canvas* above = ui_detail::FindUpwards<Canvas>(parent);
    if (!above || c->_overrideSorting) return c->_sortingOrder;
    c = above;
  }
  return 0;
}

// At least 1 per axis, because the scale functions divide by it.
void Canvas::SetReferenceResolution(glm::vec2 resolution) {
  _referenceResolution = glm::max(resolution, glm::vec2(1.0f));
}

void Canvas::SetMatchWidthOrHeight(float match) { _match = std::clamp(match, 0.0f, 1.0f); }

bool Canvas::IsRootCanvas() const {
  const GameObject* parent = GetGameObject()->Parent();
  return !ui_detail::FindUpwards<Canvas>(parent);
}

Canvas* Canvas::RootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  for (GameObject* go = GetGameObject()->Parent(); go; go = go->Parent())
    if (Canvas* c = go->GetComponent<Canvas>()) root = c;
  return root;
}

// Blends in log space so that opposite ratios cancel: width ratio 2 and height ratio 0.5 at match
// 0.5 give 1, where a plain average would give 1.25.
float Canvas::ScaleFor(glm::vec2 screen, glm::vec2 reference, float match) {
  const float logWidth = std::log2(screen.x / reference.x);
  const float logHeight = std::log2(screen.y / reference.y);
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

float Canvas::ExpandScaleFor(glm::vec2 screen, glm::vec2 reference) {
  return std::min(screen.x / reference.x, screen.y / reference.y);
}

float Canvas::ScaleFactor() const {
  const Canvas* root = RootCanvas();
  const glm::vec2 screen(Device::ScreenSize());
  if (root->_expand) return ExpandScaleFor(screen, root->_referenceResolution);
  return ScaleFor(screen, root->_referenceResolution, root->_match);
}

void Canvas::Awake() { FitToScreen(); }

void Canvas::FitToScreen() {
  RectTransform* rect = GetComponent<RectTransform>();
  if (!rect) rect = GetGameObject()->AddComponent<RectTransform>();
  if (!IsRootCanvas()) return;
  const glm::vec2 screen(Device::ScreenSize());
  const float scale = ScaleFactor();
  // Size times scale equals the screen: 1000 pixels at scale 2 become 500 units.
  rect->DriveAsRootCanvas(screen / scale, screen * 0.5f, scale);
}

void CanvasGroup::SetAlpha(float alpha) { _alpha = std::clamp(alpha, 0.0f, 1.0f); }

CanvasGroup::Effective CanvasGroup::For(const GameObject* object) {
  Effective out;
  for (const GameObject* go = object; go; go = go->Parent()) {
    bool stop = false;
    for (const auto& component : go->Components()) {
      const auto* group = dynamic_cast<const CanvasGroup*>(component.get());
      if (!group || !group->Enabled() || group->IsDestroyPending()) continue;
      out.Alpha *= group->_alpha;
      out.Interactable = out.Interactable && group->_interactable;
      out.BlocksRaycasts = out.BlocksRaycasts && group->_blocksRaycasts;
      // Takes effect after the component loop, so other groups on the same object still count.
      stop = stop || group->_ignoreParentGroups;
    }
    if (stop) break;
  }
  return out;
}

}  // namespace dh
