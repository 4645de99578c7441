/*
 * Finds a graphic's rectangle and canvas by lookup on every call, and hit-tests against that
 * rectangle alone.
 */
#include "platform/engine/ui/graphic.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/rect_transform.h"
#include "ui/ui_internal.h"

namespace dh {

RectTransform* Graphic::Rect() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::GetCanvas() const { return ui_detail::FindUpwards<Canvas>(GetGameObject()); }

// False without a RectTransform; sprite, colour and fill amount play no part.
bool Graphic::HitTest(glm::vec2 screen) const {
  const RectTransform* rect = Rect();
  return rect && rect->ContainsScreenPoint(screen);
}

void UiImage::SetFillAmount(float amount) { _fillAmount = std::clamp(amount, 0.0f, 1.0f); }

}  // namespace dh
