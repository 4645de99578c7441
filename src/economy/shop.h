#pragma once
// The upgrade shop: the four incremental upgrades (length, fuel, power,
// size) of the menu's upgrade panel. It works out each upgrade's price from
// the price lists (UpgradeCosts on the same object), keeps the panel's
// buttons in step with the balance, levels and onboarding, and performs the
// purchases: with money (UpgradePurchase, the one money path the bot shares),
// with a rewarded video and a third of the price, or for a video alone.
//
// A video purchase pays and grants exactly one level, and only after both
// videos succeeded: the publishing SDK's (AdsUtil.ShowReward runs its action
// once, after the video) and then the channel's ("shop_mfzs"). The price and
// level are those the buttons showed when the purchase began; if the level
// moved meanwhile, or the balance no longer covers the third, nothing is
// granted or charged.

#include <array>
#include <cstdint>
#include <vector>

#include "economy/upgrade_purchase.h"
#include "kernel/singleton_mb.h"
#include "platform/engine/event.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

namespace dh {

class Button;
class Text;
class Upgrade;
class UpgradeCosts;

// One upgrade's entry in the upgrade panel.
struct IncrementalButtons {
  Ref<Button> money;      // longButton, oilButton, ...: buy with money (or take free)
  Ref<Text> cost;         // _longCost, ...: the price, or the free or maximum word
  Ref<Button> video;      // RvlongButton, ...: a video and a third of the price
  Ref<Text> videoCost;    // _RvlongCost, ...: that third
  Ref<GameObject> panel;  // IncrementalLong, ...: the whole entry (onboarding shows or hides it)
};

class Shop : public SingletonMB<Shop> {
 public:
  // --- Set by the scene ---
  std::array<IncrementalButtons, 4> Incremental;  // by IncrementalUpgrade
  Ref<Button> ForceRvPowerButton;                 // a power level for a video alone
  Ref<Button> ForceRvSizeButton;
  std::vector<bool> isForcedRvPower;  // the video-only offer, by the current level
  std::vector<bool> isForcedRvSize;
  Ref<GameObject> PlayButton;         // the menu's play button (hidden while a level is free)
  Ref<GameObject> addMoneyButton;     // the menu's add-money button, marked for "home_mfzs"
  Ref<GameObject> addMoneyVideoIcon;  // its video icon; may be absent

  // The screen's references, under the names the screen files use.
  template <class F>
  void Fields(F&& field) {
    const char* names[4][5] = {
        {"longButton", "_longCost", "RvlongButton", "_RvlongCost", "IncrementalLong"},
        {"oilButton", "_oilCost", "RvoilButton", "_RvoilCost", "IncrementalOil"},
        {"powerButton", "_powerCost", "RvpowerButton", "_RvpowerCost", "IncrementalPower"},
        {"sizeButton", "_sizeCost", "RvsizeButton", "_RvsizeCost", "IncrementalSize"}};
    for (size_t i = 0; i < Incremental.size(); ++i) {
      field(names[i][0], Incremental[i].money);
      field(names[i][1], Incremental[i].cost);
      field(names[i][2], Incremental[i].video);
      field(names[i][3], Incremental[i].videoCost);
      field(names[i][4], Incremental[i].panel);
    }
    field("ForceRvPowerButton", ForceRvPowerButton);
    field("ForceRvSizeButton", ForceRvSizeButton);
    field("PlayButton", PlayButton);
    field("addMoneyButton", addMoneyButton);
    field("addMoneyVideoIcon", addMoneyVideoIcon);
  }

  // Placement tags of the rewarded videos.
  static const char* VideoTag(IncrementalUpgrade upgrade);

  void Start() override;

  // Re-reads levels and balance and refreshes every upgrade button.
  void CheckButtons();

  // Buy one level with money (false) or start the video purchase (true).
  void BuyLong(bool byRV) { Buy(IncrementalUpgrade::Length, byRV); }
  void BuyOil(bool byRV) { Buy(IncrementalUpgrade::Fuel, byRV); }
  void BuyPower(bool byRV) { Buy(IncrementalUpgrade::Power, byRV); }
  void BuySize(bool byRV) { Buy(IncrementalUpgrade::Size, byRV); }
  void Buy(IncrementalUpgrade upgrade, bool byRV);
  // A power or size level for a video alone.
  void BuyPowerByForceRV() { BuyByForceRV(IncrementalUpgrade::Power); }
  void BuySizeByForceRV() { BuyByForceRV(IncrementalUpgrade::Size); }
  void BuyByForceRV(IncrementalUpgrade upgrade);
  // The publishing video ended: on success the channel video, then the level.
  void BuyLongByRV(bool success) { BuyByRV(IncrementalUpgrade::Length, success, false); }
  void BuyOilByRV(bool success) { BuyByRV(IncrementalUpgrade::Fuel, success, false); }
  void BuyPowerByRV(bool success, bool free) { BuyByRV(IncrementalUpgrade::Power, success, free); }
  void BuySizeByRV(bool success, bool free) { BuyByRV(IncrementalUpgrade::Size, success, free); }
  void BuyByRV(IncrementalUpgrade upgrade, bool success, bool free);

  // Level completion: the four levels back to 0 (money untouched).
  static void ResetAllSells() { UpgradePurchase::ResetAllSells(); }
  // Full size when usable, 0.9 when not.
  static void ResizeButton(Button* button, bool small);
  // One upgrade's buttons for its price: positive, 0 (free when `free`), or -1 at the maximum.
  void SetIncrementalCost(int32_t price, Button* videoButton, Button* moneyButton, Text* videoLabel,
                          Text* priceLabel, bool free);

  // --- Read back (as of the last CheckButtons) ---
  int MaxLengthLevel() const;
  int MaxOilLevel() const;  // the base fuel list's length, whatever tank units add
  int MaxPowerLevel() const;
  int MaxSizeLevel() const;
  int32_t CurrentLevel(IncrementalUpgrade upgrade) const { return _level[Index(upgrade)]; }
  int32_t CurrentCost(IncrementalUpgrade upgrade) const { return _cost[Index(upgrade)]; }
  bool IsFree(IncrementalUpgrade upgrade) const { return _free[Index(upgrade)]; }
  // The fuel list as sold now: the base list and one level per tank unit.
  const std::vector<int32_t>& oilCosts() const { return _oilCosts; }

 private:
  static size_t Index(IncrementalUpgrade upgrade) { return static_cast<size_t>(upgrade); }
  void BindButtons();
  UpgradeCosts* Costs() const;
  Upgrade* Excavator() const;
  // The money purchase's ending, shared by both payments: length's hint, then the buttons.
  void AfterPurchase(IncrementalUpgrade upgrade, bool hintFirst);
  void ShowForcedVideoOffers(bool videoAvailable);
  void FollowBalanceAndRuns();

  std::array<int32_t, 4> _level{};
  std::array<int32_t, 4> _cost{-1, -1, -1, -1};
  std::array<bool, 4> _free{};
  std::vector<int32_t> _oilCosts;
  bool _videoAvailable = false;
  Connection _runEnded;         // the controller's RefreshUpgradeButtons
  Connection _currencyChanged;  // money from the menu (a reward, a cheat) is spendable at once
};

}  // namespace dh
