/*
 * Stops the game's time while the panel is enabled and lets it run again on disabling. Start
 * connects the two buttons; cancelling only deactivates the panel, and the cleanup is left to
 * OnDisable, so closing it in another way has the same effect.
 */
#include "flow/exit_panel_script.h"

#include "flow/game_manager.h"
#include "flow/panels/panel_ads.h"
#include "kernel/object_helpers.h"
#include "kernel/player_keys.h"
#include "monetisation/dnqx_manager.h"
#include "monetisation/hongbao/hongbao_uis.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/ui.h"
#include "platform/sdk/channel_sdk.h"

namespace dh {
namespace {

Button* ButtonAt(const GameObject* panel, const char* path) {
  GameObject* object = panel->FindChild(path);
  return object ? object->GetComponent<Button>() : nullptr;
}

}  // namespace

void ExitPanelScript::Start() {
  m_sureBtn = ButtonAt(GetGameObject(), kSurePath);
  m_cancelBtn = ButtonAt(GetGameObject(), kCancelPath);
  if (Button* sure = m_sureBtn.Get()) {
    // Clearing first leaves exactly one action on the button, whatever was attached before.
    sure->OnClick.RemoveAllListeners();
    sure->OnClick.AddListener([] {
      if (ChannelSdk* sdk = ChannelSdk::Get()) sdk->ExitApplication();
    });
  }
  if (Button* cancel = m_cancelBtn.Get()) {
    cancel->OnClick.RemoveAllListeners();
    // The listener is kept by the button, so it holds a reference to the panel that is checked at
    // the click, not a bare pointer to this script.
    cancel->OnClick.AddListener([panel = Ref<GameObject>(GetGameObject())] {
      if (GameObject* p = panel.Get()) p->SetActive(false);
    });
  }
}

void ExitPanelScript::OnEnable() {
  if (HongbaoUIs* windows = HongbaoUIs::Existing(); windows && windows->isShowingAny())
    windows->HideAll();
  if (DNQXManager* bridge = DNQXManager::instance.Get()) {
    bridge->OnShowAdPlaque("exit_game", keys::kLevel.Get());
    bridge->OnHideQx();
    bridge->OnShowMSG(panel_ads::kMessageAd);
  }
  Time::SetTimeScale(0.0f);  // the game waits for the answer
}

void ExitPanelScript::OnDisable() {
  // Time is restored before the bridge is looked up, because the early return below would
  // otherwise leave the game standing still.
  Time::SetTimeScale(1.0f);
  DNQXManager* bridge = DNQXManager::instance.Get();
  if (!bridge) return;
  bridge->OnHideMSG(panel_ads::kMessageAd);
  const GameManager* manager = GameManager::Instance();
  // The native ad comes back only over an idle menu with the settings closed; during a run it
  // stays hidden.
  if (manager && manager->IsMenuIdle() && !IsActiveSelf(manager->_setting)) bridge->OnShowQx();
}

}  // namespace dh
