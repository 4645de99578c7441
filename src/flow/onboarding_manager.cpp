/*
 * Derives the upgrade buttons' visible and free states from one stored game count, compared afresh
 * with the four start games on every call. Start subscribes to the controller's run starts, and
 * each of them raises that count by one.
 */
#include "flow/onboarding_manager.h"

#include <algorithm>

#include "flow/game_manager.h"
#include "kernel/player_keys.h"
#include "kernel/remote_config.h"

namespace dh {

int32_t OnboardingManager::AllIncrementalAccessibleAtGame() const {
  // With the default start games 1, 2, 3 and 3 this gives 3 + 1 = 4.
  return std::max({LongStartAtGame, OilStartAtGame, PowerStartAtGame, SizeStartAtGame}) + 1;
}

bool OnboardingManager::IsOnboardingActive() const {
  return RemoteConfig::OnboardingConfig.IsEnabled &&
         GetNumberGamePlayed() < AllIncrementalAccessibleAtGame();
}

IncrementalButtonStates OnboardingManager::GetIncrementalStates() const {
  const int32_t count = GetNumberGamePlayed();
  const bool all = count >= AllIncrementalAccessibleAtGame();
  IncrementalButtonStates states;
  // Equality makes an upgrade free at one count only. With the defaults, count 0 shows nothing, 2
  // shows oil alone and free, 3 shows power and size, both free, and 4 shows all four at their
  // normal price.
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
  if (GameManager* manager = GameManager::Instance())
    _runStarts =
        manager->OnGameStart.Connect([] { SetNumberGamePlayed(GetNumberGamePlayed() + 1); });
}

int32_t OnboardingManager::GetNumberGamePlayed() { return keys::kOnboardingGameCount.Get(); }

void OnboardingManager::SetNumberGamePlayed(int32_t count) {
  keys::kOnboardingGameCount.Set(count);
}

}  // namespace dh
