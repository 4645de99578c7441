/*
 * Turns taps on the two shop tabs into panel changes and keeps the item panels' buttons, dots and
 * arrows current. A tap enters through the tab's OnCLick, which changes the state and raises
 * OnClicked; ShopButtonGroup hears that, closes the other tab and hides the upgrade panel, and
 * then the tab shows its own item panel. The item panels make their buttons in Fill and later
 * rewrite them, pairing buyButtons with DisplayItems by index. Panels are reached through
 * Instance(), and a step is skipped while its panel has not woken.
 */
#include "economy/shop_panels.h"

#include "economy/inventory_manager.h"
#include "economy/shop.h"
#include "economy/skin_missions.h"
#include "gameplay/fuel/oil.h"
#include "kernel/game_controller.h"
#include "kernel/message_center.h"
#include "kernel/object_helpers.h"
#include "kernel/player_keys.h"
#include "kernel/remote_config.h"
#include "kernel/run_phases.h"
#include "kernel/wallet.h"
#include "monetisation/dnqx_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/tween.h"
#include "platform/engine/ui.h"

namespace dh {
namespace {

void RefillGauge() {
  if (GameController* controller = GameController::Current())
    if (Oil* oil = controller->currentOilUI.Get()) oil->UpdateValues();
}

// The stored level goes along with the position. Nothing here waits for an answer, so the tab
// opens whether or not an ad appears.
void AskInterstitial(const char* position) {
  if (DNQXManager* bridge = DNQXManager::instance.Get())
    bridge->OnShowAdPlaque(position, keys::kLevel.Get());
}

void ShowUpgradePanel() {
  if (IncrementalContainer* panel = IncrementalContainer::Instance()) panel->Show();
}

void HideUpgradePanel() {
  if (IncrementalContainer* panel = IncrementalContainer::Instance()) panel->Hide();
}

template <class Panel>
void HidePanel() {
  if (Panel* panel = Panel::Instance()) panel->Hide();
}

}  // namespace

// --- ShopButton ---

void ShopButton::SwitchState(ShopButtonState newState) {
  // CloseAll asks both tabs to hide whatever their state. Without this return, an already closed
  // tab would animate again and block touches for half a second.
  if (newState == CurrentState) return;
  CurrentState = newState;
  AnimationStarted.Raise();
  // The call is virtual, so the skins tab can ignore it while missions are on.
  if (newState == ShopButtonState::Showing) SwitchNotification(false);
  const glm::vec2 to = newState == ShopButtonState::Showing ? ShowingSize : HiddinSize;
  RectTransform* rect = thisRect.Get();
  if (!rect) {
    // No tween will run, so the end is reported here; otherwise the input that AnimationStarted
    // switched off would stay off.
    AnimationComplete.Raise();
    return;
  }
  // A resize still under way would pull the size towards the old target while the new one runs.
  Tween::KillAll(rect);
  Tween::Resize(
      rect, [rect] { return rect->SizeDelta(); },
      [rect](glm::vec2 size) { rect->SetSizeDelta(size); }, to, kAnimationSeconds)
      .SetSnapping()
      .SetLink(this)
      .OnComplete([this] { AnimationComplete.Raise(); });
}

void ShopButton::SwitchNotification(bool itemAvailable) { SetActive(Notification, itemAvailable); }

// The state changes before OnClicked is raised, so the group's handlers already find this tab
// Showing when they close the other one.
void ShopButton::OnCLick() {
  SwitchState(ShopButtonState::Showing);
  OnClicked.Raise();
}

void ShopButton::AnimationCompleted() {
  Log::Error("Animation Completed");
  AnimationComplete.Raise();
}

// Closing raises no OnClicked, so the group's handlers do not run and the upgrade panel has to be
// brought back here.
void ShopButton::CloseToUpgradePanel(BaseContainer* panel) {
  SwitchState(ShopButtonState::Hidden);
  if (panel) panel->Hide();
  ShowUpgradePanel();
}

// The ad is asked for on opening, not on closing. The base call comes before Show because it makes
// the group hide the other panels first; this tab's panel then appears alone.
void UpgradesButton::OnCLick() {
  if (CurrentState == ShopButtonState::Hidden) {
    AskInterstitial(VideoData::p_level_up);
    ShopButton::OnCLick();
    if (UpgradesContainer* panel = UpgradesContainer::Instance()) panel->Show();
  } else {
    CloseToUpgradePanel(UpgradesContainer::Instance());
  }
}

void SkinButton::OnCLick() {
  if (CurrentState == ShopButtonState::Hidden) {
    AskInterstitial(VideoData::p_game_fail);
    ShopButton::OnCLick();
    if (SkinContainer* panel = SkinContainer::Instance()) panel->Show();
  } else {
    CloseToUpgradePanel(SkinContainer::Instance());
  }
}

void SkinButton::SwitchNotification(bool itemAvailable) {
  // With missions on, false is dropped as well as true, so neither SwitchState nor the skins panel
  // can change the dot.
  if (!RemoteConfig::ShopConfig.ShopMissions) ShopButton::SwitchNotification(itemAvailable);
}

// --- ShopButtonGroup ---

void ShopButtonGroup::Start() {
  if (MessageCenter* center = MessageCenter::Instance())
    _connections.push_back(center->OnSettingsShow.Connect([this] { CloseAll(); }));
  if (!eventSystem) eventSystem = EventSystem::Current();
  // The dh:: prefix is needed because the member of the same name hides the type inside this
  // class.
  if (dh::SkinButton* skins = SkinButton.Get()) {
    _connections.push_back(skins->OnClicked.Connect([this] {
      if (dh::UpgradesButton* other = UpgradesButton.Get())
        other->SwitchState(ShopButtonState::Hidden);
      HidePanel<UpgradesContainer>();
      HideUpgradePanel();
    }));
    Follow(*skins);
  }
  if (dh::UpgradesButton* upgrades = UpgradesButton.Get()) {
    _connections.push_back(upgrades->OnClicked.Connect([this] {
      if (dh::SkinButton* other = SkinButton.Get()) other->SwitchState(ShopButtonState::Hidden);
      HidePanel<SkinContainer>();
      HideUpgradePanel();
    }));
    Follow(*upgrades);
  }
  if (GameController* controller = GameController::Current())
    _connections.push_back(controller->OnGameStart.Connect([this] { CloseAll(); }));
}

// No touch reaches the screen while a tab animates.
void ShopButtonGroup::Follow(ShopButton& tab) {
  // Input is set outright, not counted. When one tab opens as the other closes, both report a
  // start and an end, and the repeated calls do no harm.
  _connections.push_back(tab.AnimationStarted.Connect([this] {
    if (EventSystem* events = eventSystem.Get()) events->SetEnabled(false);
  }));
  _connections.push_back(tab.AnimationComplete.Connect([this] {
    if (EventSystem* events = eventSystem.Get()) events->SetEnabled(true);
  }));
}

void ShopButtonGroup::HideUpgrades() {
  if (dh::UpgradesButton* tab = UpgradesButton.Get()) tab->SwitchState(ShopButtonState::Hidden);
  ShowUpgradePanel();
}

void ShopButtonGroup::HideSkins() {
  if (dh::SkinButton* tab = SkinButton.Get()) tab->SwitchState(ShopButtonState::Hidden);
  ShowUpgradePanel();
}

// Calling this with everything closed starts no animation, since SwitchState ignores an unchanged
// state, but it still refreshes the upgrade panel's prices through Show.
void ShopButtonGroup::CloseAll() {
  HidePanel<UpgradesContainer>();
  HidePanel<SkinContainer>();
  if (dh::SkinButton* tab = SkinButton.Get()) tab->SwitchState(ShopButtonState::Hidden);
  if (dh::UpgradesButton* tab = UpgradesButton.Get()) tab->SwitchState(ShopButtonState::Hidden);
  ShowUpgradePanel();
}

// --- ShopCanvas ---

void ShopCanvas::Start() {
  _decision = RunPhases::ShopCanvas.Connect([this](bool show) { show ? Show() : Hide(); });
}

// The group's alpha and touch flags change, not the object's active state, so the tabs and panels
// underneath keep their own states while the layer is invisible.
void ShopCanvas::Show() {
  if (CanvasGroup* group = Group.Get()) {
    group->SetInteractable(true);
    group->SetBlocksRaycasts(true);
    group->SetAlpha(1.0f);
  }
}

void ShopCanvas::Hide() {
  if (CanvasGroup* group = Group.Get()) {
    group->SetInteractable(false);
    group->SetBlocksRaycasts(false);
    group->SetAlpha(0.0f);
  }
}

// --- BaseContainer ---

bool BaseContainer::Affordable(const Item& item) {
  // Without an inventory nothing is affordable. A balance equal to the price is enough: at a price
  // of 500, 500 passes and 499 does not.
  const InventoryManager* inventory = InventoryManager::Instance();
  return inventory && inventory->HasInventory(item) &&
         Wallet::Money() >= static_cast<float>(inventory->GetPrice(item));
}

// Call this once per panel: buttons are appended, so a second call would add another set beyond
// the items that the refresh loops pair by index.
void BaseContainer::MakeButtons(bool useCurrency, bool showLevel) {
  GameObject* parent = content.Get();
  for (const Item& item : DisplayItems) {
    GameObject* copy = buttonTemplate.IsValid() ? buttonTemplate.Instantiate(parent) : nullptr;
    BuyButton* button = copy ? copy->GetComponent<BuyButton>() : nullptr;
    if (!button) {
      Log::Error("Shop panel " + GetGameObject()->Name() +
                 ": its button template has no BuyButton");
      // Stopping keeps the pairing intact. If the second item were skipped instead, the third
      // item's button would sit at index 1 and be refilled with the second item's data. The loops
      // elsewhere check both sizes because the button list may be short.
      return;
    }
    copy->SetName(item.ID);  // each button answers to its item's ID (scripts, the bot)
    button->Fill(item, useCurrency, showLevel);
    buyButtons.emplace_back(button);
    _buttonClicks.push_back(button->OnClicked.Connect([this] { OnClicked(); }));
  }
}

void BaseContainer::Fill() {
  MakeButtons(true, false);
  Hide();
}

// The buttons are rewritten before the panel becomes visible, so it never opens with the prices of
// its last showing.
void BaseContainer::Show() {
  Refresh();
  if (MessageCenter* center = MessageCenter::Instance()) center->OnShopShow.Raise();
  GetGameObject()->SetActive(true);
}

void BaseContainer::Hide() { GetGameObject()->SetActive(false); }

// --- UpgradesContainer ---

namespace {
ShopButton* UpgradesTab() {
  ShopButtonGroup* group = ShopButtonGroup::Instance();
  return group ? group->UpgradesButton.Get() : nullptr;
}
ShopButton* SkinsTab() {
  ShopButtonGroup* group = ShopButtonGroup::Instance();
  return group ? group->SkinButton.Get() : nullptr;
}
}  // namespace

// The dot starts off and the loop can only turn it on, so one affordable item is enough. With 300
// in hand and prices of 200 and 500, the first item lights it and the second leaves it lit.
void UpgradesContainer::Fill() {
  if (ShopButton* tab = UpgradesTab()) tab->SwitchNotification(false);
  MakeButtons(true, true);
  for (const Item& item : DisplayItems)
    if (Affordable(item))
      if (ShopButton* tab = UpgradesTab()) tab->SwitchNotification(true);
  Hide();
}

void UpgradesContainer::Refresh() {
  if (ShopButton* tab = UpgradesTab()) tab->SwitchNotification(false);
  for (size_t i = 0; i < buyButtons.size() && i < DisplayItems.size(); ++i) {
    if (BuyButton* button = buyButtons[i].Get()) button->Fill(DisplayItems[i], true, true);
    if (Affordable(DisplayItems[i]))
      if (ShopButton* tab = UpgradesTab()) tab->SwitchNotification(true);
  }
}

// A purchase lowers the balance for all items, so every button is rewritten, not just the one
// tapped.
void UpgradesContainer::OnClicked() {
  for (size_t i = 0; i < buyButtons.size() && i < DisplayItems.size(); ++i)
    if (BuyButton* button = buyButtons[i].Get()) button->Fill(DisplayItems[i], true, true);
  RefillGauge();
}

// --- SkinContainer ---

void SkinContainer::Start() {
  // Both subscriptions are made before Fill, which ends by hiding this object. The skin handler
  // reads buyButtons when it runs, so it also covers buttons made later.
  _announce = RunPhases::ShowSkinUnlock.Connect([this](const Item& item) {
    if (SkinUnlockPopUp* popUp = UnlockPopUp.Get()) popUp->Show(item);
  });
  if (InventoryManager* inventory = InventoryManager::Instance())
    _skinChanged = inventory->OnSkinChanged.Connect([this] {
      for (const Ref<BuyButton>& button : buyButtons)
        if (auto* skin = dynamic_cast<SkinBuyButton*>(button.Get())) skin->MarkWorn();
    });
  Fill();
}

void SkinContainer::Fill() {
  if (ShopButton* tab = SkinsTab()) tab->SwitchNotification(false);
  // While missions are on, skins are not sold: the buttons are filled without currency and no
  // balance lights the dot.
  const bool sold = !RemoteConfig::ShopConfig.ShopMissions;
  MakeButtons(sold, false);
  for (const Item& item : DisplayItems)
    if (sold && Affordable(item))
      if (ShopButton* tab = SkinsTab()) tab->SwitchNotification(true);
  UpdateArrows();
  Hide();
}

void SkinContainer::Refresh() {
  if (ShopButton* tab = SkinsTab()) tab->SwitchNotification(false);
  const bool sold = !RemoteConfig::ShopConfig.ShopMissions;
  for (size_t i = 0; i < buyButtons.size() && i < DisplayItems.size(); ++i) {
    if (BuyButton* button = buyButtons[i].Get()) button->Fill(DisplayItems[i], sold, false);
    // No check of sold is needed here, because SkinButton::SwitchNotification drops the call while
    // missions are on.
    if (Affordable(DisplayItems[i]))
      if (ShopButton* tab = SkinsTab()) tab->SwitchNotification(true);
  }
}

void SkinContainer::OnClicked() {
  Refresh();
  RefillGauge();
}

void SkinContainer::UpdateArrows() {
  const ScrollRect* scroll = Scroll.Get();
  // The position runs from 0 at the left end to 1 at the right. At 0.05 just the right arrow
  // shows, at 0.5 both, at 0.95 just the left. Without a scroll view it counts as 0.
  const float at = scroll ? scroll->HorizontalNormalizedPosition() : 0.0f;
  SetActive(LeftArrow, at > 0.1f);
  SetActive(RightArrow, at < 0.9f);
}

// --- IncrementalContainer ---

void IncrementalContainer::Show() {
  GetGameObject()->SetActive(true);
  // Money may have been spent in the item panels while this one was hidden, so the buttons are
  // re-read at each showing.
  if (Shop* shop = Shop::Instance()) shop->CheckButtons();
}

void IncrementalContainer::Hide() { GetGameObject()->SetActive(false); }

void IncrementalContainer::CheckTor() {
  // Every hint is cleared before the early return, so a length hint shown earlier disappears the
  // next time the panel is enabled.
  for (const Ref<GameObject>* area :
       {&IncrementalLongOnboardingArea, &IncrementalOilOnboardingArea,
        &IncrementalPowerOnboardingArea, &IncrementalSizeOnboardingArea})
    SetActive(*area, false);
  if (keys::kLevel.Get() != 1 || keys::kLongTor.Exists()) return;
  const Shop* shop = Shop::Instance();
  const int32_t price = shop ? shop->CurrentCost(IncrementalUpgrade::Length) : -1;
  if (Wallet::Money() > static_cast<float>(price)) {
    SetActive(IncrementalLongOnboardingArea, true);
    // The key is stored when the hint appears, not when length is bought, so ignoring the hint
    // does not bring it back.
    keys::kLongTor.Set(1);
  }
}

// Once the length key exists, CheckTor shows no hint.
void IncrementalContainer::SetAllTor() {
  for (const keys::IntKey* key : {&keys::kLongTor, &keys::kOilTor, &keys::kPowTor, &keys::kSizeTor})
    key->Set(1);
}

}  // namespace dh
