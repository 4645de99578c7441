/*
 * Makes, places and animates a short message on its own canvases. Show copies the template, fills
 * in the text and starts Run, which waits, lifts and fades the tip and then destroys its object.
 * Awake picks the sorting orders from the canvases present at that moment.
 */
#include "monetisation/hongbao/hongbao_float_tips.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/text.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui.h"

namespace dh {

// Returns null when the template is missing or lacks this component. A returned tip destroys
// itself after its fade, so callers must not rely on the pointer for longer.
HongbaoFloatTips* HongbaoFloatTips::Show(const std::string& msg, float delayHideSeconds) {
  const Prefab tipTemplate = Prefab::Get(kTemplate);
  GameObject* root = tipTemplate.IsValid() ? tipTemplate.Instantiate() : nullptr;
  HongbaoFloatTips* tip = root ? root->GetComponent<HongbaoFloatTips>() : nullptr;
  if (!tip) {
    Log::Error(std::string("The floating tip template \"") + kTemplate +
               "\" cannot be made; the tip \"" + msg + "\" is not shown");
    // A copy without the component has no Run to remove it, so it would stay in the scene.
    if (root) GameObject::Destroy(root);
    return nullptr;
  }
  tip->SetOpacity(1.0f);
  if (Text* text = tip->txtMsg.Get()) text->SetText(msg);
  tip->StartCoroutine(tip->Run(delayHideSeconds));
  return tip;
}

// In front of everything: the backdrop just above the highest canvas of the
// scene (at least 1000), the text above the backdrop.
void HongbaoFloatTips::Awake() {
  GetGameObject()->GetTransform()->SetAsLastSibling();
  // The tip's own canvases are left out of the search, so their template orders do not count. With
  // 1200 as the highest elsewhere, the backdrop gets 1201 and the text 1202.
  int highest = 1000;
  for (const Canvas* other : FindObjectsOfType<Canvas>(true))
    if (other != mask.Get() && other != canvas.Get())
      highest = std::max(highest, other->SortingOrder());
  if (Canvas* backdrop = mask.Get()) {
    backdrop->SetOverrideSorting(true);
    backdrop->SetSortingOrder(std::min(highest + 1, Canvas::kMaxSortingOrder));
  }
  if (Canvas* front = canvas.Get()) {
    front->SetOverrideSorting(true);
    front->SetSortingOrder(std::min(highest + 2, Canvas::kMaxSortingOrder));
  }
}

void HongbaoFloatTips::SetOpacity(float alpha) {
  if (CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(alpha);
  if (CanvasGroup* group = canvasGroupMask.Get()) group->SetAlpha(alpha);
}

Routine HongbaoFloatTips::Run(float delayHideSeconds) {
  co_await WaitRealtime(delayHideSeconds);
  RectTransform* text = txtMsg ? txtMsg->GetGameObject()->GetComponent<RectTransform>() : nullptr;
  // Measured after the wait, from where the text stands then: a text at y 40 heads for 140, at 100
  // / 0.5 = 200 units per second.
  const glm::vec2 target =
      (text ? text->AnchoredPosition() : glm::vec2(0.0f)) + glm::vec2(0, kRise);
  const float speed = kRise / kFadeSeconds;
  for (float t = 0.0f; t < kFadeSeconds; t += Time::UnscaledDeltaTime()) {
    if (text) {
      const glm::vec2 at = text->AnchoredPosition();
      const float step = speed * Time::UnscaledDeltaTime();
      // The last step lands on the target itself, so a long frame cannot carry the text past it.
      text->SetAnchoredPosition(target.y - at.y <= step ? target : at + glm::vec2(0, step));
    }
    SetOpacity(1.0f - std::clamp(t / kFadeSeconds, 0.0f, 1.0f));
    co_await EndOfFrame();
  }
  GameObject::Destroy(GetGameObject());
}

}  // namespace dh
