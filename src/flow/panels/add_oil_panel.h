#pragma once
// The in-run add-fuel offer: the add button raises the tank's fuel by 5 % of
// what is left in it (not of the tank's size, and without a cap, so a nearly
// full tank may end above its maximum). The close button appears 1.5 s after
// the panel opens, and the channel's "game_win" interstitial is asked for
// after 1.25 s (real time both).

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

namespace dh {

class Button;

class AddOilPanel : public Component {
 public:
  static constexpr float kFuelShare = 0.05f;
  static constexpr float kInterstitialDelay = 1.25f;
  static constexpr float kCloseDelay = 1.5f;
  static constexpr const char* kInterstitial = "game_win";

  Ref<Button> buttonAdd;
  Ref<GameObject> buttonClose;

  void OnEnable() override;
  void OnClickAdd();
  void ShowBtn();

  template <class F>
  void Fields(F&& field) {
    field("buttonAdd", buttonAdd);
    field("buttonClose", buttonClose);
  }

 private:
  static void ShowInterstitial();
};

}  // namespace dh
