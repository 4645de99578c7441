#pragma once
// The button that opens the settings panel (and tells the shop buttons so);
// opening any shop container closes the panel again.

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

namespace dh {

class SettingsButton : public Component {
 public:
  Ref<GameObject> SettingsScreen;  // the settings panel

  void Start() override;
  void OnShowClick();
  void OnHideClick();

  template <class F>
  void Fields(F&& field) {
    field("SettingsScreen", SettingsScreen);
  }

 private:
  Connection _shopShown;
};

}  // namespace dh
