#pragma once
// One item's button in the shop's item panels: the item's icon, name, price
// (money or gems) or mission line, its owned count, and the video offer. The
// main button buys one unit; the video offer grants one after a channel
// video (a permanent upgrade for a third of its price, a video skin free);
// the money button buys a video skin at its fixed price when no video is
// ready. SkinBuyButton is the skins panel's form: it equips what is owned.

#include <optional>
#include <string>

#include "kernel/item.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

namespace dh {

class Button;
class Text;
class UiImage;

// The channel's ad positions: p_ interstitials, v_ rewarded videos.
struct VideoData {
  static constexpr const char* p_game_win = "game_win";
  static constexpr const char* p_game_fail = "game_fail";
  static constexpr const char* p_level_fail = "level_fail";
  static constexpr const char* p_level_up = "level_up";
  static constexpr const char* p_level_win = "level_win";
  static constexpr const char* p_exit_game = "exit_game";
  static constexpr const char* v_item_mfzs = "item_mfzs";
  static constexpr const char* v_double_mfzs = "double_mfzs";
  static constexpr const char* v_pass_mfzs = "pass_mfzs";
  static constexpr const char* v_level_win_mfzs = "level_win_mfzs";
  static constexpr const char* v_dj_mfzs = "dj_mfzs";
  static constexpr const char* v_gift_mfzs = "gift_mfzs";
  static constexpr const char* v_skin = "skin";
  static constexpr const char* v_skin_mfzs = "skin_mfzs";
  static constexpr const char* v_shop_mfzs = "shop_mfzs";
  static constexpr const char* v_home_mfzs = "home_mfzs";
  static constexpr const char* v_sign_mfzs = "sign_mfzs";
  static constexpr const char* v_fast_mfzs = "fast_mfzs";
  static constexpr const char* v_box_mfzs = "box_mfzs";
  static constexpr const char* v_mission_mfzs = "mission_mfzs";
  static constexpr const char* v_coin_mfzs = "coin_mfzs";
  static constexpr const char* v_buff_mfzs = "buff_mfzs";
};

// The video offer inside a button.
struct RVGroup {
  Ref<Text> RewardAmount;   // the video price, or the free word
  Ref<GameObject> Visuals;  // the whole offer; its button calls WatchRV()
  std::string RVTag;        // a note for whoever edits the screen
};

class BuyButton : public Component {
 public:
  // --- Set by the scene ---
  Ref<UiImage> icon;
  Ref<Text> CostText;  // rich text: the gem price carries the inline gem icon
  Ref<Text> MissionText;
  Ref<Text> MaxPurchaseText;
  Ref<GameObject> LevelGroup;
  Ref<Text> LevelText;
  Ref<Button> _button;  // bound to OnClick()
  Ref<Text> _description;
  RVGroup rVGroup;
  Ref<Button> moneyBtn;  // bound to MoneyGet()
  Ref<Text> moneyTxt;

  // --- Set by code ---
  std::optional<Item> _item;
  bool UseRV = false;  // the upgrade item's video offer is shown

  template <class F>
  void Fields(F&& field) {
    field("icon", icon);
    field("CostText", CostText);
    field("MissionText", MissionText);
    field("MaxPurchaseText", MaxPurchaseText);
    field("LevelGroup", LevelGroup);
    field("LevelText", LevelText);
    field("_button", _button);
    field("_description", _description);
    field("RewardAmount", rVGroup.RewardAmount);
    field("Visuals", rVGroup.Visuals);
    field("moneyBtn", moneyBtn);
    field("moneyTxt", moneyTxt);
  }

  // Raised after a purchase or grant.
  Signal<BuyButton> OnClicked;

  // The item is an upgrade and gem mode is on: its price is in gems.
  static bool useGems(const Item& item);

  virtual void WatchRV();  // one unit for the video just watched
  virtual void OnClick();  // one unit for money or gems
  virtual void Fill(const Item& item, bool useCurrency, bool showLevel);
  void MoneyGet();  // a video skin for its fixed price

 protected:
  void ShowHideRV();
  void RaiseClicked() { OnClicked.Raise(); }
  // One unit owned more, then OnClicked and the message centre's OnPermanentUpgrade.
  void Grant();
};

// A permanent upgrade's button: its video offer plays the channel's video first.
class BuyUpgradeButton : public BuyButton {
 public:
  void WatchRV() override;
};

class SkinBuyButton : public BuyButton {
 public:
  void Fill(const Item& item, bool useCurrency, bool showLevel) override;
  void OnClick() override;  // buy (missions off, money enough), then equip when owned
  void WatchRV() override;  // a video skin: the channel's video, then owned twice and equipped
  // An owned skin's line reads "equipped" on the one worn, "unlocked" on the
  // others, so the row shows which skin is on the arm.
  void MarkWorn();
};

}  // namespace dh
