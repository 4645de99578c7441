// The controller's level outcomes: the out-of-fuel screens, level
// completion, the timed double-coin buff and the periodic add-fuel offer.

#include <chrono>
#include <cmath>
#include <cstdio>

#include "economy/inventory_manager.h"
#include "economy/upgrade_purchase.h"
#include "flow/game_manager.h"
#include "flow/game_manager_shared.h"
#include "flow/local_clock.h"
#include "gameplay/fuel/oil.h"
#include "gameplay/sound/gameplay_haptic.h"
#include "gameplay/sound/ui_audio.h"
#include "gameplay/steering/tap_control.h"
#include "kernel/mission_progress.h"
#include "kernel/object_helpers.h"
#include "kernel/player_keys.h"
#include "kernel/run_phases.h"
#include "kernel/wallet.h"
#include "monetisation/dnqx_manager.h"
#include "platform/engine/animator.h"
#include "platform/engine/scene.h"
#include "platform/engine/text.h"
#include "platform/engine/ui.h"

namespace dh {
namespace {

using namespace game_manager_shared;

// The two components are looked up separately, so if one is absent the other still plays.
void PlayOutcome(const GameManager& manager, UISoundType sound, HapticType haptic) {
  if (UIAudio* audio = manager.UIAudio.Get()) audio->PlaySound(sound);
  if (GameplayHaptic* vibration = manager.GameplayHaptic.Get()) vibration->PlayHaptic(haptic);
}

}  // namespace

std::string GameManager::EarnedText(float earnings) {
  char text[32];
  // Rounds up before printing: 12.1 gives "+13" and 0 gives "+0".
  std::snprintf(text, sizeof text, "+%lld", static_cast<long long>(std::ceil(earnings)));
  return text;
}

std::string GameManager::CountdownText(int32_t seconds) {
  char text[16];
  // Worked example: 3725 seconds gives 1 hour, 62 % 60 = 2 minutes and 5 seconds, shown as
  // "01:02:05".
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60,
                seconds % 60);
  return text;
}

// --- Out of fuel ---

void GameManager::OilLostNoRV() {
  if (finised) return;
  CloseAddOilOffer();
  SetActive(_outOf, true);
  SetActive(_game, false);
  StartCoroutine(OilLostNoRVRoutine());
  // Written now, while the run is still open; the routine calls FinishGame half a second later.
  if (Text* earned = _earned.Get()) earned->SetText(EarnedText(RunEarnings()));
  RunPhases::Ask(RunPhases::CountGame);
  PlayOutcome(*this, UISoundType::LostFuel, HapticType::LostFuel);
}

// The summary stays up for 1.4 seconds: 0.5 before the run is finished and 0.9 after. The
// interstitial phase passes while the summary is still showing, and only then is it hidden.
Routine GameManager::OilLostNoRVRoutine() {
  co_await Wait(0.5f);
  FinishGame();
  co_await Wait(0.9f);
  RunPhases::Pass(RunPhases::TryShowInterstitial, {});
  SetActive(_outOf, false);
}

void GameManager::OilLostOilRV() {
  if (finised) return;
  CloseAddOilOffer();
  SetActive(_outOfOilRv, true);
  SetActive(_game, false);
  PlayOutcome(*this, UISoundType::LostFuel, HapticType::LostFuel);
  StopTime();
  // The decline button starts hidden and comes back through ShowBtn after 1.5 seconds, a quarter
  // of a second after ShowPlaque has run.
  SetActive(noThankBtn, false);
  Invoke("ShowPlaque", 1.25f, [this] { ShowPlaque(); });
  Invoke("ShowBtn", 1.5f, [this] { ShowBtn(); });
  if (DNQXManager* bridge = Bridge()) bridge->OnShowMSG(kMessageAd);
}

void GameManager::ShowPlaque() {
  if (DNQXManager* bridge = Bridge()) bridge->OnShowAdPlaqueOppo("level_win", LevelNumber());
}

void GameManager::OnEndGame() {
  if (DNQXManager* bridge = Bridge()) bridge->OnShowAdPlaqueNoOppo("level_win", LevelNumber());
}

void GameManager::ShowBtn() { SetActive(noThankBtn, true); }

void GameManager::ShowBonusLevelRVScreen() {
  if (finised) return;
  CloseAddOilOffer();
  SetActive(_bonusLevelRv, true);
  SetActive(_game, false);
  PlayOutcome(*this, UISoundType::LostFuel, HapticType::LostFuel);
}

// Undoes OilLostOilRV from the callback given to OnShowAd: the game screen replaces the refill
// screen, fuel use and steering start again, and the message ad goes. Without a bridge nothing
// happens and the refill screen stays.
void GameManager::FIllTank() {
  DNQXManager* bridge = Bridge();
  if (!bridge) return;
  bridge->OnShowAd(
      "dj_mfzs",
      [this] {
        SetActive(_outOfOilRv, false);
        SetActive(_game, true);
        if (Oil* oil = currentOilUI.Get()) {
          oil->UpdateValues();
          oil->StartSpendingOil();
        }
        if (TapControl* tap = GetComponent<TapControl>()) tap->StartControl();
        // Looked up again instead of captured, because the callback may run later than the call
        // that fetched the first pointer.
        if (DNQXManager* b = Bridge()) b->OnHideMSG(kMessageAd);
      },
      this);
}

// Earnings are rounded up before doubling, to match the amount on screen: 12.1 shows as "+13", so
// 26 is added. Doubling first would give 24.2.
void GameManager::GetXMoney() {
  DNQXManager* bridge = Bridge();
  if (!bridge) return;
  bridge->OnShowAd(
      "double_mfzs",
      [this] {
        // The run's earnings were credited while digging: twice more makes three.
        // The money counter redraws on the wallet's change.
        Wallet::AddMoney(std::ceil(RunEarnings()) * 2.0f, Flush::Later);
        // Must come after the payment, which reads the run's earnings; closing the run resets
        // them.
        EndGame();
      },
      this);
}

// --- Level completion ---

void GameManager::FinishLevel() {
  if (finised) return;
  CloseAddOilOffer();
  if (DNQXManager* bridge = Bridge()) bridge->OnShowMSG(kMessageAd);
  StopTime();
  // From here the guards in the other outcomes turn them away, and a second FinishLevel cannot
  // advance the level again. The flag stays set until RestartLevelRoutine reloads the scene.
  finised = true;
  SetActive(_finish, true);
  // Advances at once, not after the two-second wait, so LevelNumber() already gives the next level
  // while the finish screen is up.
  keys::kLevel.Add(1);
  PlayOutcome(*this, UISoundType::Win, HapticType::Win);
  MissionProgress::Report(SkinMissionType::CompleteLevel, 1);
  UpgradePurchase::ResetAllSells();
  StartCoroutine(RestartLevelRoutine());
}

Routine GameManager::RestartLevelRoutine() {
  co_await Wait(2.0f);
  if (DNQXManager* bridge = Bridge()) bridge->OnHideMSG(kMessageAd);
  RunPhases::Pass(RunPhases::TryShowInterstitial, {});
  SceneManager::LoadSceneAsync(kGameScene);
}

// --- The double-coin buff ---

void GameManager::SetTime() {
  DNQXManager* bridge = Bridge();
  if (!bridge) return;
  bridge->OnShowAd(
      "buff_mfzs",
      [this] {
        // A countdown still running must be stopped first. Otherwise, with 20 seconds left on it,
        // it would reach StopTime 20 seconds into the new minute and end the new buff early.
        if (_showTime) StopCoroutine(_showTime);
        _showTime = StartCoroutine(ShowTime());
      },
      this);
}

Routine GameManager::ShowTime() {
  // The buff runs one minute from now, counted in whole seconds of the local
  // clock (which reads whole seconds, so exactly 60; a system clock read here
  // would also make a replayed session differ).
  using namespace std::chrono;
  const LocalDateTime now = LocalClock::Now();
  auto remaining = static_cast<int32_t>(duration_cast<seconds>((now + seconds(60)) - now).count());

  if (Text* text = doubleMoneyTxt.Get()) {
    text->GetGameObject()->SetActive(true);
    // A fixed text, since CountdownText(60) would give "00:01:00". The next texts run from
    // "00:00:59" down to "00:00:00".
    text->SetText("00:00:60");
  }
  if (Button* button = doubleMoneyBtn.Get()) button->SetInteractable(false);
  cionNum = 2;

  while (remaining > 0) {
    co_await Wait(1.0f);
    --remaining;
    if (Text* text = doubleMoneyTxt.Get()) text->SetText(CountdownText(remaining));
  }
  StopTime();
}

// Sets the button, the label and cionNum to their idle values whatever they were, so it may also
// be called when no buff is running.
void GameManager::StopTime() {
  if (Button* button = doubleMoneyBtn.Get()) button->SetInteractable(true);
  if (Text* text = doubleMoneyTxt.Get()) text->GetGameObject()->SetActive(false);
  cionNum = 1;
}

// --- The add-fuel offer ---

void GameManager::ShowAddOil() {
  if (finised) return;  // the level is complete: nothing opens over its screen
  // The offer needs a tank that is neither full nor empty, and it waits while the settings panel
  // is open or the offer itself is already up.
  if (FuelPartlyUsed() && !IsActiveSelf(addOil) && !IsActiveSelf(_setting)) {
    SetActive(addOil, true);
    // The periodic offers pause while this one is open. OnClickAddOil starts them again, so
    // closing the panel must go through it, as CloseAddOilOffer does.
    StopAddOilOffers();
  }
}

void GameManager::OnClickAddOil() { StartAddOilOffers(); }

// An end-of-run screen takes the screen: an add-fuel offer still open goes,
// as its close button would take it, instead of staying stacked above it.
void GameManager::CloseAddOilOffer() {
  // Without this check, each end-of-run screen would restart the periodic offers even when no
  // offer was open.
  if (!IsActiveSelf(addOil)) return;
  SetActive(addOil, false);
  OnClickAddOil();
}

void GameManager::DeclineRefill() {
  if (finised) return;
  SetActive(_outOfOilRv, false);
  if (DNQXManager* bridge = Bridge()) bridge->OnHideMSG(kMessageAd);
  BackToMenu();
}

// Both bounds are strict: with a maximum of 100, 99 counts, while 100 and 0 do not. A missing
// gauge gives false.
bool GameManager::FuelPartlyUsed() const {
  const Oil* oil = currentOilUI.Get();
  return oil && oil->CurrentOilValue > 0.0f && oil->CurrentOilValue < oil->MaxOil;
}

// --- Skin unlocked by a mission ---

void GameManager::TryShowSkinUnlock() {
  if (DNQXManager* bridge = Bridge()) bridge->OnTjCustom("app_home_show");
  const std::string itemId = keys::kUnlockedItem.Get();
  if (itemId.empty()) return;
  InventoryManager* inventory = InventoryManager::Instance();
  if (const Item* item = inventory ? inventory->GetItem(itemId) : nullptr) {
    RunPhases::Raise(RunPhases::ShowSkinUnlock, *item);
    inventory->SelectItem(*item);
  }
  // Cleared even when the inventory or the item was not found, so an id is handled once and an
  // unknown one is not tried again on later calls.
  keys::kUnlockedItem.Set("");
}

}  // namespace dh
