/*
 * Follows HongbaoCtrl::isEnable by polling it in Update and scaling the button to match. OnEnable
 * must capture the initial scale before Update first writes zero, and OnClickButton tests the
 * switch again before it asks for the window.
 */
#include "monetisation/hongbao/button_tixian.h"

#include "monetisation/hongbao/hongbao_ctrl.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui.h"

namespace dh {

void ButtonTixian::OnEnable() {
  // A later enable may find the scale already at zero, and capturing that would keep the button
  // hidden for good.
  if (_started) return;
  _started = true;
  initScale = GetGameObject()->GetTransform()->LocalScale();
  if (Button* button = GetComponent<Button>()) {
    button->OnClick.RemoveAllListeners();
    button->OnClick.AddListener([this] { OnClickButton(); }, this);
  }
}

void ButtonTixian::Update() {
  Transform* transform = GetGameObject()->GetTransform();
  const glm::vec3 scale = HongbaoCtrl::isEnable ? initScale : glm::vec3(0.0f);
  // Only a change is written: a write marks the interface below for layout.
  if (transform->LocalScale() != scale) transform->SetLocalScale(scale);
}

void ButtonTixian::OnClickButton() {
  if (!HongbaoCtrl::isEnable) return;
  Log::Info("@@@@@@@@@ ShowTixianWin");
  HongbaoCtrl::ShowTixianWin([] { Log::Info("@@@@@@@@@ ShowTixianWin Back"); });
}

}  // namespace dh
