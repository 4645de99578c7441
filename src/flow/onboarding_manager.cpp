#include "flow/onboarding_manager.h"

#include <algorithm>

#include "flow/game_manager.h"
#include "flow/player_keys.h"
#include "flow/preloader.h"
#include "platform/engine/key_value_store.h"

namespace dh {

int32_t OnboardingManager::AllIncrementalAccessibleAtGame() const {
  return std::max({LongStartAtGame, OilStartAtGame, PowerStartAtGame, SizeStartAtGame}) + 1;
}

bool OnboardingManager::IsOnboardingActive() const {
  return Preloader::OnboardingConfig.IsEnabled &&
         GetNumberGamePlayed() < AllIncrementalAccessibleAtGame();
}

IncrementalButtonStates OnboardingManager::GetIncrementalStates() const {
  const int32_t count = GetNumberGamePlayed();
  const bool all = count >= AllIncrementalAccessibleAtGame();
  IncrementalButtonStates states;
  states.LongIsFree = count == LongStartAtGame;
  states.LongVisible = all || states.LongIsFree;
  states.OilIsFree = count == OilStartAtGame;
  states.OilVisible = all || states.OilIsFree;
  states.PowerIsFree = count == PowerStartAtGame;
  states.PowerVisible = all || states.PowerIsFree;
  states.SizeIsFree = count == SizeStartAtGame;
  states.SizeVisible = all || states.SizeIsFree;
  return states;
}

void OnboardingManager::Start() {
  // Every run start counts, whether or not the onboarding is switched on, so
  // that switching it on later starts from the player's real game count.
  GameManager* manager = GameManager::Instance();
  if (!manager) return;
  _countedGames = manager;
  manager->OnGameStart.Add(this, [] { SetNumberGamePlayed(GetNumberGamePlayed() + 1); });
}

void OnboardingManager::OnDestroySpecific() {
  if (GameManager* manager = _countedGames.Get()) manager->OnGameStart.Remove(this);
}

int32_t OnboardingManager::GetNumberGamePlayed() {
  return KeyValueStore::GetInt(keys::kOnboardingGameCount, 0);
}

void OnboardingManager::SetNumberGamePlayed(int32_t count) {
  KeyValueStore::SetInt(keys::kOnboardingGameCount, count);
}

}  // namespace dh
