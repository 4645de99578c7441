#pragma once
// The add-money offer: 1000 money for the channel's rewarded video at
// "home_mfzs", granted once and only when the video was watched to the end;
// the panel then closes. While it shows, the message ad takes the
// home-screen native ad's place.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

namespace dh {

class Button;

class AddMoney : public Component {
 public:
  static constexpr const char* kVideoPosition = "home_mfzs";
  static constexpr float kReward = 1000.0f;

  Ref<Button> buttonAdd;
  Ref<GameObject> buttonAddImg;  // the video icon of the menu's add-money button

  void OnEnable() override;
  void OnClickAdd();
  void OnClickClose();
  void Show() {}

  template <class F>
  void Fields(F&& field) {
    field("buttonAdd", buttonAdd);
    field("buttonAddImg", buttonAddImg);
  }
};

}  // namespace dh
