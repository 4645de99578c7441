/*
 * Fills one shop item's button and carries out the purchases made through it. Fill stores the item
 * in _item and decides which of the price, mission line, maximum text, video offer and money
 * button show; the handlers then work from that stored item and do nothing until there is one.
 * OnClick and the base WatchRV read price and balance again at the click, charge what is due and
 * end in Grant, which adds the unit before telling listeners. Prices depend on the owned count, so
 * the button has to be filled again after a purchase to show the next one.
 */
#include "economy/buy_button.h"

#include <cmath>
#include <string>

#include "economy/inventory_manager.h"
#include "economy/shop_panels.h"
#include "economy/skin_missions.h"
#include "kernel/localization/localization.h"
#include "kernel/message_center.h"
#include "kernel/object_helpers.h"
#include "kernel/remote_config.h"
#include "kernel/text_extension.h"
#include "kernel/wallet.h"
#include "monetisation/ads_util.h"
#include "monetisation/dnqx_manager.h"
#include "platform/engine/text.h"
#include "platform/engine/ui.h"

namespace dh {
namespace {

constexpr const char* kGemIcon = " <sprite index= 0>";
constexpr const char* kFreeWord = "免费";

void Show(const Ref<Text>& text, bool shown) {
  if (Text* t = text.Get()) t->GetGameObject()->SetActive(shown);
}

void Show(const Ref<Button>& button, bool shown) {
  if (Button* b = button.Get()) b->GetGameObject()->SetActive(shown);
}

void Write(const Ref<Text>& text, const std::string& words) {
  if (Text* t = text.Get()) t->SetText(words);
}

// The path must match the node names in the scene; without visuals there is nothing to search.
GameObject* BubbleOf(GameObject* visuals) {
  return visuals ? visuals->FindChild("Banner/Bubble") : nullptr;
}

// A skin with no mission, or with no mission controller present, counts as not a video skin, so
// Fill hides its offer.
bool IsVideoSkin(const Item& item) {
  const SkinMissionController* missions = SkinMissionController::Instance();
  const SkinMission* mission = missions ? missions->GetMission(item) : nullptr;
  return item.ItemType == ItemType::Skin && mission && mission->MissionType == SkinMissionType::AD;
}

}  // namespace

// Skins stay priced in money even in gem mode. The label, the offer and the charge all ask this
// one function, so that they agree on the currency.
bool BuyButton::useGems(const Item& item) {
  return item.ItemType == ItemType::Upgrade && IsGemMode();
}

void BuyButton::Fill(const Item& item, bool useCurrency, bool showLevel) {
  // ShowHideRV is what sets this again, so a button refilled with another item does not keep the
  // old offer's state.
  UseRV = false;
  _item = item;
  InventoryManager* inventory = InventoryManager::Instance();
  if (!inventory) return;
  const int price = inventory->GetPrice(item);
  const bool gems = useGems(item);
  // False both for an item owned by default and for one already held up to its Max.
  const bool buyable = inventory->HasInventory(item);
  if (gems)
    Write(CostText, std::to_string(price) + kGemIcon);
  else
    TextExtension::SetNumberRichText(CostText.Get(), price);
  // Builds the translation key: an upgrade named X is looked up as Upgrade_X, and every other type
  // takes the Skin_ prefix.
  const std::string prefix = item.ItemType == ItemType::Upgrade ? "Upgrade_" : "Skin_";
  Write(_description, Localization::GetTranslation(prefix + item.Name));
  if (UiImage* image = icon.Get()) image->SetSprite(item.Icon);
  SetActive(LevelGroup, showLevel);
  Show(CostText, useCurrency);
  Show(MissionText, !useCurrency);
  if (Button* button = _button.Get()) {
    const float balance = gems ? static_cast<float>(Wallet::Gems()) : Wallet::Money();
    const bool missionSkin =
        RemoteConfig::ShopConfig.ShopMissions && item.ItemType == ItemType::Skin;
    // An item that can't be bought any more keeps its button usable, because a tap on an owned
    // skin equips it. With missions on, that is a skin's sole use of the button. Otherwise, at a
    // price of 300 and a balance of 200, the button is disabled while there is still something to
    // buy.
    button->SetInteractable(missionSkin ? !buyable
                                        : balance >= static_cast<float>(price) || !buyable);
  }
  if (!useCurrency)
    if (const SkinMissionController* missions = SkinMissionController::Instance())
      Write(MissionText, missions->GetText(item));
  Show(MaxPurchaseText, false);
  Write(LevelText, std::to_string(inventory->GetInventoryCount(item)));
  // Has to follow the Show calls above, since it overrides them: at the maximum neither a price
  // nor a mission line may stay visible.
  if (!buyable) {
    Show(MaxPurchaseText, true);
    Show(CostText, false);
    Show(MissionText, false);
  }
  GameObject* visuals = rVGroup.Visuals.Get();
  if (item.ItemType == ItemType::Upgrade) {
    if (useCurrency)
      ShowHideRV();
    else
      SetActive(rVGroup.Visuals, false);
  } else if (IsVideoSkin(item) && !inventory->IsUnlocked(item)) {
    SetActive(rVGroup.Visuals, true);
    DNQXManager* bridge = DNQXManager::instance.Get();
    if (bridge && visuals) bridge->CheckAdReady(VideoData::v_skin_mfzs, visuals, BubbleOf(visuals));
    // This answer chooses between the two ways to get the skin: a ready video hides the money
    // button, otherwise the offer is hidden and the money button takes its place.
    if (bridge && bridge->CheckAdReady(VideoData::v_skin_mfzs)) {
      Show(moneyBtn, false);
      Show(moneyTxt, false);
    } else {
      SetActive(rVGroup.Visuals, false);
      Show(moneyBtn, true);
      Show(moneyTxt, true);
      // Shows the item's fixed Price, not the count-based one, because MoneyGet charges exactly
      // this.
      Write(moneyTxt, std::to_string(item.Price));
      Show(MissionText, false);
    }
    Write(rVGroup.RewardAmount, kFreeWord);
  } else {
    SetActive(rVGroup.Visuals, false);
  }
  Write(MaxPurchaseText, Localization::GetTranslation("Generic_Unlocked"));
}

// Offers a video when the balance lies strictly between a third of the price, rounded up, and the
// full price. For a price of 100 the third is 34, so a balance of 35 or 99 gets the offer, while
// 34 does not and 100 can pay in full.
void BuyButton::ShowHideRV() {
  InventoryManager* inventory = InventoryManager::Instance();
  if (!_item || !inventory) return;
  const bool gems = useGems(*_item);
  const float balance = gems ? static_cast<float>(Wallet::Gems()) : Wallet::Money();
  const float price = static_cast<float>(inventory->GetPrice(*_item));
  const float videoPrice = std::ceil(price / 3.0f);
  const bool offer = inventory->HasInventory(*_item) && AdsUtil::isRewardEnable() &&
                     balance > videoPrice && balance < price;
  SetActive(rVGroup.Visuals, offer);
  if (!offer) return;
  UseRV = true;
  GameObject* visuals = rVGroup.Visuals.Get();
  if (DNQXManager* bridge = DNQXManager::instance.Get(); bridge && visuals)
    bridge->CheckAdReady(VideoData::v_shop_mfzs, visuals, BubbleOf(visuals));
  if (gems)
    Write(rVGroup.RewardAmount, std::to_string(static_cast<int>(videoPrice)) + kGemIcon);
  else
    TextExtension::SetNumberRichText(rVGroup.RewardAmount.Get(), static_cast<int32_t>(videoPrice));
}

// Checks stock and balance afresh, since both may have changed after Fill. The price is read
// before Grant raises the count, so the player pays for the unit being bought and not the next
// one.
void BuyButton::OnClick() {
  InventoryManager* inventory = InventoryManager::Instance();
  if (!_item || !inventory || !inventory->HasInventory(*_item)) return;
  const int price = inventory->GetPrice(*_item);
  if (useGems(*_item)) {
    if (inventory->CurrentGemsBalance() < price) return;
    inventory->SpendGems(price);
  } else {
    if (inventory->CurrentBalance() < static_cast<float>(price)) return;
    inventory->SpendMoney(static_cast<float>(price));
  }
  Grant();
}

// The label showed the third rounded up; money is charged rounded down.
void BuyButton::WatchRV() {
  InventoryManager* inventory = InventoryManager::Instance();
  if (!_item || !inventory || !inventory->HasInventory(*_item)) return;
  // Only an upgrade is charged here; another item type goes straight to Grant at no cost.
  if (_item->ItemType == ItemType::Upgrade) {
    const int price = inventory->GetPrice(*_item);
    if (useGems(*_item)) {
      // Adding 2 before the integer division rounds up: 100 gives 102 / 3 = 34, and 99 gives 101 /
      // 3 = 33.
      const int third = (price + 2) / 3;
      if (inventory->CurrentGemsBalance() < third) return;
      inventory->SpendGems(third);
    } else {
      // Integer division drops the remainder: 100 gives 33 where the label reads 34, while 99
      // gives 33 in both.
      const int third = price / 3;
      if (inventory->CurrentBalance() < static_cast<float>(third)) return;
      inventory->SpendMoney(static_cast<float>(third));
    }
  }
  Grant();
}

// Reads _item without a check, so each caller must have made sure it is set. The signals come
// after the unlock so that listeners see the new count.
void BuyButton::Grant() {
  if (InventoryManager* inventory = InventoryManager::Instance()) inventory->UnlockItem(*_item);
  OnClicked.Raise();
  if (MessageCenter* center = MessageCenter::Instance()) center->OnPermanentUpgrade.Raise();
}

void BuyButton::MoneyGet() {
  InventoryManager* inventory = InventoryManager::Instance();
  if (!_item || !inventory) return;
  // Too little money ends here with a tip to the player, before anything is spent or unlocked.
  if (Wallet::Money() < static_cast<float>(_item->Price)) {
    if (DNQXManager* bridge = DNQXManager::instance.Get()) bridge->ShowTip("金币不足");
    return;
  }
  Wallet::SpendMoney(static_cast<float>(_item->Price), Flush::Later);
  inventory->UnlockItem(*_item);
  OnClicked.Raise();
  // This call is virtual: on a SkinBuyButton it reaches the equip step, which needs the unlock
  // above to have happened already.
  OnClick();
  Show(moneyBtn, false);
  Show(moneyTxt, false);
}

// The callback names BuyButton::WatchRV explicitly; a plain virtual call would come back to this
// override and ask for another video. Without the bridge nothing is charged or granted.
void BuyUpgradeButton::WatchRV() {
  if (DNQXManager* bridge = DNQXManager::instance.Get())
    bridge->OnShowAd(
        VideoData::v_shop_mfzs, [this] { BuyButton::WatchRV(); }, Ref<Component>(this));
}

void SkinBuyButton::Fill(const Item& item, bool useCurrency, bool showLevel) {
  BuyButton::Fill(item, useCurrency, showLevel);
  // Must come after the base Fill, which writes the unlocked text into the same label.
  MarkWorn();
}

void SkinBuyButton::MarkWorn() {
  const InventoryManager* inventory = InventoryManager::Instance();
  if (!inventory || !_item) return;
  const Item* worn = inventory->GetItem(Wallet::Equipped(ItemType::Skin));
  // If the equipped id matches no skin in the list, the default skin counts as worn. This only
  // reads; it does not equip the default.
  if (!worn || worn->ItemType != ItemType::Skin) worn = inventory->GetDefault(ItemType::Skin);
  const bool onTheArm = worn && worn->ID == _item->ID;
  Write(MaxPurchaseText,
        Localization::GetTranslation(onTheArm ? "Generic_Equipped" : "Generic_Unlocked"));
}

// One tap can buy and equip. The buying part is skipped when missions are on or the skin is not
// for sale.
void SkinBuyButton::OnClick() {
  InventoryManager* inventory = InventoryManager::Instance();
  if (!_item || !inventory) return;
  if (!RemoteConfig::ShopConfig.ShopMissions && inventory->HasInventory(*_item)) {
    const int price = inventory->GetPrice(*_item);
    if (inventory->CurrentBalance() >= static_cast<float>(price)) {
      inventory->SpendMoney(static_cast<float>(price));
      inventory->UnlockItem(*_item);
      // Raises OnClicked alone instead of going through Grant, so this purchase does not announce
      // a permanent upgrade.
      RaiseClicked();
      if (SkinContainer* panel = SkinContainer::Instance())
        if (SkinUnlockPopUp* popUp = panel->UnlockPopUp.Get()) popUp->Show(*_item);
    }
  }
  // Also reached when nothing was bought: an owned skin is equipped, and a locked one the player
  // can't afford is left alone.
  if (inventory->IsUnlocked(*_item)) inventory->SelectItem(*_item);
}

// A skin won by video is owned twice: once by the grant, once more here.
void SkinBuyButton::WatchRV() {
  DNQXManager* bridge = DNQXManager::instance.Get();
  if (!bridge) return;
  bridge->OnShowAd(
      VideoData::v_skin_mfzs,
      [this] {
        InventoryManager* inventory = InventoryManager::Instance();
        // Checked when the callback runs, because the item may have been unlocked since the video
        // was requested.
        if (!_item || !inventory || inventory->IsUnlocked(*_item)) return;
        Grant();
        inventory->UnlockItem(*_item);
        inventory->SelectItem(*_item);
        SetActive(rVGroup.Visuals, false);
      },
      Ref<Component>(this));
}

}  // namespace dh
