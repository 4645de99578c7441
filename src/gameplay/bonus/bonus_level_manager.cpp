/*
 * Counts runs in the store and, when enough have passed, arms an offer that other code learns of
 * through two RunPhases questions. OnGameStarted does the counting and arming, OnRVClicked takes
 * the acceptance, and Activate marks the level and ends the current run. The level has no flag of
 * its own: it is active while the return count equals the one noted at activation.
 */
#include "gameplay/bonus/bonus_level_manager.h"

#include "gameplay/fuel/oil.h"
#include "kernel/game_controller.h"
#include "kernel/object_helpers.h"
#include "kernel/player_keys.h"
#include "kernel/remote_config.h"
#include "kernel/run_phases.h"
#include "kernel/wallet.h"
#include "monetisation/ads_util.h"
#include "platform/engine/log.h"
#include "platform/engine/ui.h"

namespace dh {

int32_t BonusLevelManager::GamesSinceLastBonusLevel() { return keys::kBonusLevelGameCount.Get(); }
void BonusLevelManager::SetGamesSinceLastBonusLevel(int32_t games) {
  keys::kBonusLevelGameCount.Set(games);
}
int32_t BonusLevelManager::NumberBonusLevelActivated() {
  return keys::kBonusLevelNumberActivated.Get();
}
void BonusLevelManager::SetNumberBonusLevelActivated(int32_t count) {
  keys::kBonusLevelNumberActivated.Set(count);
}

// Activation at return count 7 notes 7, so this holds until the count becomes 8. The initial -1
// keeps it false as long as counts are not negative.
bool BonusLevelManager::IsBonusLevelActive() const {
  return m_BonusLevelReturnId == keys::kReturnFromGame.Get();
}

void BonusLevelManager::Start() {
  CanShowBonusLevelRV = false;
  // Both questions are connected before the remote switch is checked, so they get an answer even
  // when the feature is off.
  _activeQuestion = RunPhases::BonusLevelActive.Connect([this] { return IsBonusLevelActive(); });
  _offerQuestion = RunPhases::BonusLevelOffer.Connect([this] { return CanShowBonusLevelRV; });
  if (!RemoteConfig::BonusLevelConfig.IsEnabled) return;
  if (GameController* controller = GameController::Current()) {
    _gameStart = controller->OnGameStart.Connect([this] { OnGameStarted(); });
    _gameEnd = controller->OnGameEnd.Connect([this] { OnGameEnded(); });
  }
}

void BonusLevelManager::OnGameStarted() {
  // The bonus run itself neither counts towards the next offer nor carries one.
  if (IsBonusLevelActive()) {
    CanShowBonusLevelRV = false;
    return;
  }
  GameController* controller = GameController::Current();
  const Oil* oil = controller ? controller->currentOilUI.Get() : nullptr;
  // With a tank of 30, starting at 10 or more counts as 2 runs and less as 1. Without a gauge the
  // run counts as 1.
  const int32_t runs = oil ? RunsCounted(oil->CurrentOilValue, oil->MaxOil) : 1;
  keys::kBonusLevelGameCount.Add(runs);
  if (GamesSinceLastBonusLevel() < RemoteConfig::BonusLevelConfig.GamesBetweenBonusLevels) return;

  // The count restarts from zero and any surplus is dropped: with a threshold of 5, a count of 4
  // plus 2 arms the offer and leaves 0, not 1.
  SetGamesSinceLastBonusLevel(0);
  CanShowBonusLevelRV = true;
  // The first bonus level is free, so neither the video icon nor the decline button is shown until
  // one has been activated.
  const bool paid = NumberBonusLevelActivated() > 0;
  SetActive(_RVIcon, paid);
  SetActive(_noThanksButton, paid);
  if (UiImage* icon = _bonusLevelIcon.Get())
    if (const std::string picture = BonusIcon(); !picture.empty()) icon->SetSprite(picture);
}

void BonusLevelManager::OnGameEnded() { CanShowBonusLevelRV = false; }

std::string BonusLevelManager::BonusIcon() const {
  const std::string equipped = Wallet::Equipped(ItemType::Skin);
  for (const Item& skin : _skins)
    if (skin.ID == equipped) return skin.IconBonus;
  return {};
}

void BonusLevelManager::OnRVClicked() {
  if (NumberBonusLevelActivated() == 0) {
    Activate();
    return;
  }
  AdsUtil::ShowReward(
      [this](bool success) {
        if (success) {
          Activate();
        } else if (GameController* controller = GameController::Current()) {
          // The out-of-fuel flow again: the offer stays while a video is available.
          controller->FuelLost();
        }
      },
      kPlacement, Ref<Component>(this));
}

void BonusLevelManager::Activate() {
  keys::kBonusLevelNumberActivated.Add(1);
  // Noted before EndGame, because ending the run moves the return count on; taken afterwards, the
  // id would match the wrong run.
  m_BonusLevelReturnId = keys::kReturnFromGame.Get();
  Log::Info("Bonus level activated at return " + std::to_string(m_BonusLevelReturnId));
  if (GameController* controller = GameController::Current()) controller->EndGame();
}

}  // namespace dh
