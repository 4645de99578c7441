#pragma once
// The game's own exit confirmation, opened by the back key where the channel
// has no exit dialog of its own (DNQXManager::OnBackKey). While it shows the
// game stands still (time scale 0), the channel's "exit_game" interstitial is
// asked for and the message ad takes the home-screen native ad's place. Its
// buttons are found under the panel: "bg/sure" quits the application through
// the channel SDK, "bg/cancel" closes the panel.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace dh {

class Button;

class ExitPanelScript : public Component {
 public:
  static constexpr const char* kSurePath = "bg/sure";
  static constexpr const char* kCancelPath = "bg/cancel";

  Ref<Button> m_sureBtn;
  Ref<Button> m_cancelBtn;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace dh
