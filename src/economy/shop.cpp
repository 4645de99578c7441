/*
 * Runs the shop's incremental upgrade buttons: CheckButtons works out what each one offers, and
 * clicks arrive in Buy or BuyByForceRV. CheckButtons keeps each upgrade's level, price and free
 * flag in _level, _cost and _free, indexed by upgrade, and purchases start from those stored
 * values. It therefore has to run before a purchase, and AfterPurchase runs it again afterwards. A
 * video purchase also compares the stored level with the live one when the video ends, because the
 * offer may have changed meanwhile.
 */
#include "economy/shop.h"

#include <functional>
#include <string>

#include "economy/shop_panels.h"
#include "economy/upgrade.h"
#include "kernel/game_controller.h"
#include "kernel/localization/localization.h"
#include "kernel/message_center.h"
#include "kernel/object_helpers.h"
#include "kernel/remote_config.h"
#include "kernel/run_phases.h"
#include "kernel/text_extension.h"
#include "kernel/upgrade_costs.h"
#include "kernel/wallet.h"
#include "monetisation/ads_util.h"
#include "monetisation/dnqx_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/text.h"
#include "platform/engine/ui.h"

namespace dh {
namespace {

constexpr const char* kShopVideo = "shop_mfzs";  // VideoData::v_shop_mfzs

void ShowButton(Button* button, bool shown) {
  if (button) button->GetGameObject()->SetActive(shown);
}

void SetUsable(Button* button, bool usable) {
  if (button) button->SetInteractable(usable);
}

void SetLabel(Text* label, const std::string& text) {
  if (label) label->SetText(text);
}

// Size leaves the switch and shares the final return, so an upgrade added without its own case
// would read the size flag.
bool IsFreeFlag(const IncrementalButtonStates& states, IncrementalUpgrade upgrade) {
  switch (upgrade) {
    case IncrementalUpgrade::Length: return states.LongIsFree;
    case IncrementalUpgrade::Fuel: return states.OilIsFree;
    case IncrementalUpgrade::Power: return states.PowerIsFree;
    case IncrementalUpgrade::Size: break;
  }
  return states.SizeIsFree;
}

bool IsVisibleFlag(const IncrementalButtonStates& states, IncrementalUpgrade upgrade) {
  switch (upgrade) {
    case IncrementalUpgrade::Length: return states.LongVisible;
    case IncrementalUpgrade::Fuel: return states.OilVisible;
    case IncrementalUpgrade::Power: return states.PowerVisible;
    case IncrementalUpgrade::Size: break;
  }
  return states.SizeVisible;
}

// An array read at the current level; a level past its end has no offer.
bool ForcedAt(const std::vector<bool>& offers, int32_t level) {
  // The negative test must come before the cast, which would turn -1 into a huge index.
  return level >= 0 && static_cast<size_t>(level) < offers.size() && offers[level];
}

}  // namespace

const char* Shop::VideoTag(IncrementalUpgrade upgrade) {
  switch (upgrade) {
    case IncrementalUpgrade::Length: return "LengthUpgrade";
    case IncrementalUpgrade::Fuel: return "OilUpgrade";
    case IncrementalUpgrade::Power: return "PowerUpgrade";
    case IncrementalUpgrade::Size: break;
  }
  return "SizeUpgrade";
}

// The remote price lists already replaced the editor's when UpgradeCosts woke.
void Shop::Start() {
  BindButtons();
  FollowBalanceAndRuns();
  // Fills the stored prices and levels that the buttons bound above sell from.
  CheckButtons();
}

// The buttons follow the end of every run and, while the upgrade panel
// shows, every change of the balance (a reward or a purchase in the menu).
void Shop::FollowBalanceAndRuns() {
  _runEnded = RunPhases::RefreshUpgradeButtons.Connect([this] { CheckButtons(); });
  if (MessageCenter* center = MessageCenter::Instance())
    _currencyChanged = center->OnCurrencyChanged.Connect([this] {
      const IncrementalContainer* panel = IncrementalContainer::Instance();
      if (panel && panel->GetGameObject()->ActiveInHierarchy()) CheckButtons();
    });
}

// The panel's buttons, bound as the editor binds them.
void Shop::BindButtons() {
  const auto bind = [this](const Ref<Button>& button, std::function<void()> action) {
    if (Button* b = button.Get()) b->OnClick.AddListener(std::move(action), this);
  };
  for (IncrementalUpgrade upgrade : kIncrementalUpgrades) {
    const IncrementalButtons& buttons = Incremental[Index(upgrade)];
    // The upgrade is captured by value because the click comes long after the loop variable is
    // gone.
    bind(buttons.money, [this, upgrade] { Buy(upgrade, false); });
    bind(buttons.video, [this, upgrade] { Buy(upgrade, true); });
  }
  bind(ForceRvPowerButton, [this] { BuyPowerByForceRV(); });
  bind(ForceRvSizeButton, [this] { BuySizeByForceRV(); });
}

UpgradeCosts* Shop::Costs() const { return GetComponent<UpgradeCosts>(); }
Upgrade* Shop::Excavator() const { return GetComponent<Upgrade>(); }

// These four read 0 when there is no costs component.
int Shop::MaxLengthLevel() const { return Costs() ? Costs()->MaxLengthLevel() : 0; }
int Shop::MaxOilLevel() const { return Costs() ? Costs()->MaxOilLevel() : 0; }
int Shop::MaxPowerLevel() const { return Costs() ? Costs()->MaxPowerLevel() : 0; }
int Shop::MaxSizeLevel() const { return Costs() ? Costs()->MaxSizeLevel() : 0; }

// Redraws the whole panel in one pass: first each upgrade's level, price and buttons, then the
// parts that depend on those results, namely the play button, the button sizes and the forced
// offers.
void Shop::CheckButtons() {
  const GameController* controller = GameController::Current();
  // Without a current controller every upgrade counts as visible.
  const IncrementalButtonStates states =
      controller ? controller->GetIncrementalStates() : GameController::AllIncrementalVisible();
  const bool onboarding = RemoteConfig::OnboardingConfig.IsEnabled;
  _videoAvailable = AdsUtil::isRewardEnable();
  const UpgradeCosts* costs = Costs();
  if (costs) _oilCosts = UpgradePurchase::Costs(*costs, IncrementalUpgrade::Fuel);
  bool anyFree = false;
  for (IncrementalUpgrade upgrade : kIncrementalUpgrades) {
    const size_t i = Index(upgrade);
    IncrementalButtons& buttons = Incremental[i];
    if (onboarding) SetActive(buttons.panel, IsVisibleFlag(states, upgrade));
    _level[i] = UpgradePurchase::Level(upgrade);
    // Without costs the price is -1, which SetIncrementalCost shows as the maximum and Buy refuses
    // to sell.
    _cost[i] = costs ? UpgradePurchase::Price(*costs, upgrade) : -1;
    // Only level 0 can be free, so the offer is gone at the first redraw after the level has
    // risen.
    _free[i] = onboarding && IsFreeFlag(states, upgrade) && _level[i] == 0;
    // A price of 0 without the free flag means nothing is left to buy, so the flag is passed along
    // with the price.
    if (_free[i]) _cost[i] = 0;
    anyFree = anyFree || _free[i];
    SetIncrementalCost(_cost[i], buttons.video.Get(), buttons.money.Get(), buttons.videoCost.Get(),
                       buttons.cost.Get(), _free[i]);
  }
  // A free level must be taken before the next run.
  if (onboarding) SetActive(PlayButton, !anyFree);
  // Waits until every button is set up, because the size follows the usable state
  // SetIncrementalCost has just given it.
  for (const IncrementalButtons& buttons : Incremental)
    if (Button* money = buttons.money.Get()) ResizeButton(money, money->Interactable());
  // Must follow the loop, since it may hide ordinary video buttons that the loop has shown.
  ShowForcedVideoOffers(_videoAvailable);
  if (DNQXManager* bridge = DNQXManager::instance.Get())
    if (GameObject* button = addMoneyButton.Get())
      bridge->CheckAdReady("home_mfzs", button, addMoneyVideoIcon.Get());
}

// Hides both forced buttons first, so that an early return leaves none over from the last redraw.
// When the test is on, the ordinary Power and Size video buttons are hidden even at a level with
// no forced offer.
void Shop::ShowForcedVideoOffers(bool videoAvailable) {
  ShowButton(ForceRvPowerButton.Get(), false);
  ShowButton(ForceRvSizeButton.Get(), false);
  if (!videoAvailable || !RemoteConfig::ABTestConfig.UpgradeRV) return;
  ShowButton(ForceRvPowerButton.Get(),
             ForcedAt(isForcedRvPower, CurrentLevel(IncrementalUpgrade::Power)));
  ShowButton(ForceRvSizeButton.Get(),
             ForcedAt(isForcedRvSize, CurrentLevel(IncrementalUpgrade::Size)));
  ShowButton(Incremental[Index(IncrementalUpgrade::Power)].video.Get(), false);
  ShowButton(Incremental[Index(IncrementalUpgrade::Size)].video.Get(), false);
}

void Shop::SetIncrementalCost(int32_t price, Button* videoButton, Button* moneyButton,
                              Text* videoLabel, Text* priceLabel, bool free) {
  // Tested before the price, because a free upgrade has a price of 0 and would otherwise be
  // labelled as the maximum.
  if (free) {
    SetUsable(moneyButton, true);
    SetLabel(priceLabel, Localization::GetTranslation("Generic_Free"));
    ShowButton(videoButton, false);
    return;
  }
  if (price <= 0) {
    SetUsable(moneyButton, false);
    SetLabel(priceLabel, Localization::GetTranslation("Generic_Max"));
    ShowButton(videoButton, false);
    return;
  }
  const float money = Wallet::Money();
  // Rounds down, as the charge in BuyByRV does: a price of 100 gives 33. The offer then shows for
  // balances from 33 up to just below 100, where the full price is out of reach.
  const int32_t videoPrice = price / 3;
  const bool offer = money < static_cast<float>(price) && money >= static_cast<float>(videoPrice) &&
                     _videoAvailable;
  ShowButton(videoButton, offer);
  if (offer && videoButton)
    if (DNQXManager* bridge = DNQXManager::instance.Get()) {
      GameObject* button = videoButton->GetGameObject();
      bridge->CheckAdReady(kShopVideo, button, button->FindChild("Image (2)"));
    }
  TextExtension::SetNumberText(videoLabel, static_cast<float>(videoPrice));
  TextExtension::SetNumberText(priceLabel, static_cast<float>(price));
  SetUsable(moneyButton, money >= static_cast<float>(price));
}

// True gives the full scale of 1.0 and false gives 0.9. CheckButtons passes the usable state, so a
// button that can't be used looks slightly smaller.
void Shop::ResizeButton(Button* button, bool small) {
  if (!button) return;
  button->GetTransform()->SetLocalScale(glm::vec3(small ? 1.0f : 0.9f));
}

// The video route only starts the ad and leaves the charge to BuyByRV. The money route sells at
// once, at the price stored by the last CheckButtons.
void Shop::Buy(IncrementalUpgrade upgrade, bool byRV) {
  if (byRV) {
    AdsUtil::ShowReward([this, upgrade](bool success) { BuyByRV(upgrade, success, false); },
                        VideoTag(upgrade), Ref<Component>(this));
    return;
  }
  const size_t i = Index(upgrade);
  const int32_t price = _free[i] ? 0 : _cost[i];
  // The buttons are usable only then; a call past them must not sell beyond
  // the maximum (a price of -1 would pay the player) or into debt.
  if (price < 0 || Wallet::Money() < static_cast<float>(price)) {
    Log::Error(std::string("Shop: ") + VideoTag(upgrade) + " is not for sale now");
    return;
  }
  UpgradePurchase::BuyWithMoney(upgrade, price, Excavator());
  AfterPurchase(upgrade, false);
}

// Passes free as true, so BuyByRV charges nothing for the level.
void Shop::BuyByForceRV(IncrementalUpgrade upgrade) {
  const char* tag = upgrade == IncrementalUpgrade::Power ? "ForceRVpower" : "ForceRVsize";
  AdsUtil::ShowReward([this, upgrade](bool success) { BuyByRV(upgrade, success, true); }, tag,
                      Ref<Component>(this));
}

void Shop::BuyByRV(IncrementalUpgrade upgrade, bool success, bool free) {
  DNQXManager* bridge = DNQXManager::instance.Get();
  if (!bridge) return;
  const size_t i = Index(upgrade);
  // Level and price are copied now, so that the callback can compare the offer as it was made with
  // the state when the video ends.
  const int32_t level = _level[i];
  const int32_t price = _cost[i];
  bridge->OnShowAd(
      kShopVideo,
      [this, upgrade, success, free, level, price] {
        if (!success) return;
        const int32_t charge = free ? 0 : price / 3;
        // For an offer made at level 4 and a price of 100, the charge is 33. If the level is 5 by
        // then, or the balance is under 33, nothing is charged or granted. A forced offer skips
        // the price test, as its charge is 0.
        if (UpgradePurchase::Level(upgrade) != level || (!free && price <= 0) ||
            Wallet::Money() < static_cast<float>(charge)) {
          Log::Error(std::string("Shop: the ") + VideoTag(upgrade) +
                     " video ended after the offer lapsed; nothing is granted");
          return;
        }
        UpgradePurchase::BuyWithMoney(upgrade, charge, Excavator());
        AfterPurchase(upgrade, true);
      },
      Ref<Component>(this));
}

// Only a length purchase calls CheckTor, and just once: before the redraw when hintFirst is set,
// as after a video, and after it for a money purchase. The redraw itself happens for every
// upgrade, even without a panel.
void Shop::AfterPurchase(IncrementalUpgrade upgrade, bool hintFirst) {
  IncrementalContainer* panel = IncrementalContainer::Instance();
  const bool length = upgrade == IncrementalUpgrade::Length;
  if (length && hintFirst && panel) panel->CheckTor();
  CheckButtons();
  if (length && !hintFirst && panel) panel->CheckTor();
}

}  // namespace dh
