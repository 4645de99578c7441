/*
 * Owns the red-envelope canvas and opens and closes its windows. inst() finds or builds the
 * manager, and Init closes all windows once before they are used. Show and Hide compare the state
 * before and after a change, so the signals mark the first window opening and the last one
 * closing.
 */
#include "monetisation/hongbao/hongbao_uis.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui.h"

namespace dh {

HongbaoUIs& HongbaoUIs::inst() {
  if (!_inst) {
    const Prefab canvasTemplate = Prefab::Get(kTemplate);
    GameObject* root = canvasTemplate.IsValid() ? canvasTemplate.Instantiate() : nullptr;
    HongbaoUIs* made = root ? root->GetComponent<HongbaoUIs>() : nullptr;
    if (!made) {
      // Without its template the manager still answers, with no windows.
      Log::Error(std::string("The red-envelope canvas template \"") + kTemplate +
                 "\" has no window manager; red-envelope windows cannot open");
      if (!root) root = GameObject::Create(kTemplate);
      made = root->AddComponent<HongbaoUIs>();
    }
    // Awake registers the manager too, so the reference is filled here only if it is still empty.
    if (!_inst) _inst = made;
  }
  HongbaoUIs& manager = *_inst.Get();
  manager.Init();
  return manager;
}

// Every window starts closed; its remembered action, if any, runs.
void HongbaoUIs::Init() {
  if (inited) return;
  // Set before the loop because a closing action may call back into the manager, whose methods
  // call Init again.
  inited = true;
  canvas = GetComponent<Canvas>();
  for (const Ref<HongbaoUI>& ref : uis)
    if (HongbaoUI* ui = ref.Get()) ui->Hide(true);
}

void HongbaoUIs::Awake() {
  Init();
  // The first manager registered stays; a second one removes its own object.
  if (!_inst)
    _inst = this;
  else if (_inst.Get() != this)
    GameObject::Destroy(GetGameObject());
}

void HongbaoUIs::OnEnable() {
  // The order is chosen once per manager, so enabling it again does not move it above canvases
  // added since.
  if (!_raised) {
    _raised = true;
    RaiseToFront();
  }
}

void HongbaoUIs::OnDestroy() {
  // A surplus manager being destroyed must not unregister the live one.
  if (_inst.Get() == this) _inst = nullptr;
}

// In front of every canvas the scene has: the highest order there (at least
// 1000) plus one, within the largest order a canvas may have.
void HongbaoUIs::RaiseToFront() {
  GetGameObject()->GetTransform()->SetAsLastSibling();
  Canvas* own = canvas.Get();
  if (!own) return;
  // Starts at 1000, so a scene of low canvases gives 1001 and one with a canvas at 1500 gives
  // 1501.
  int highest = sortingOrder;
  for (const Canvas* other : FindObjectsOfType<Canvas>(true))
    if (other != own) highest = std::max(highest, other->SortingOrder());
  own->SetSortingOrder(std::min(highest + 1, MAX_CANVAS_SORT_ORDER));
}

bool HongbaoUIs::isShowingAny() {
  Init();
  return std::any_of(uis.begin(), uis.end(), [](const Ref<HongbaoUI>& ref) {
    const HongbaoUI* ui = ref.Get();
    return ui && ui->GetGameObject()->ActiveInHierarchy();
  });
}

void HongbaoUIs::Show(HongbaoUI* ui, HongbaoUI::Action handlerBack) {
  // Read before the window opens; afterwards the answer would be true and the signal would never
  // be raised.
  const bool anyBefore = isShowingAny();
  if (!ui) return;
  ui->Show(std::move(handlerBack));
  if (!anyBefore) onHongbaoUIShow.Raise();
}

void HongbaoUIs::Hide(HongbaoUI* ui) {
  const bool anyBefore = isShowingAny();
  if (!ui) return;
  ui->Hide(true);
  // The state is read again because the closing action may have opened another window. A caller
  // that opens the next window before hiding this one raises nothing either.
  if (anyBefore && !isShowingAny()) onHongbaoUIHide.Raise();
}

void HongbaoUIs::HideAll() {
  const bool anyBefore = isShowingAny();
  // ActiveSelf also finds windows left open under an inactive parent, which isShowingAny does not
  // count.
  for (const Ref<HongbaoUI>& ref : uis)
    if (HongbaoUI* ui = ref.Get(); ui && ui->GetGameObject()->ActiveSelf()) ui->Hide(true);
  if (anyBefore) onHongbaoUIHide.Raise();
}

void HongbaoUIs::SetVisible(bool vis) {
  Init();
  if (Canvas* c = canvas.Get()) c->SetEnabled(vis);
}

}  // namespace dh
