#pragma once
// Releases the four incremental upgrades (length, fuel, power, size) one at a
// time over the player's first games: in the game at which an upgrade is
// introduced only its button shows and its first level is free; once all four
// have been introduced every button shows. The upgrade shop turns these
// states into buttons; the controller and the skin missions hold back the
// shop canvas and mission progress while the onboarding is active.

#include <cstdint>

#include "kernel/incremental_button_states.h"
#include "kernel/singleton_mb.h"
#include "platform/engine/event.h"

namespace dh {

class OnboardingManager : public SingletonMB<OnboardingManager> {
 public:
  // Game counts at which each upgrade is introduced (the scene may change them).
  int32_t LongStartAtGame = 1;
  int32_t OilStartAtGame = 2;
  int32_t PowerStartAtGame = 3;
  int32_t SizeStartAtGame = 3;

  // The largest start game plus one: from this count on every button shows.
  int32_t AllIncrementalAccessibleAtGame() const;
  // The remote switch is on and the game count is below AllIncrementalAccessibleAtGame.
  bool IsOnboardingActive() const;
  // The four buttons' states for the current game count (whatever the switch).
  IncrementalButtonStates GetIncrementalStates() const;

  void Start() override;

 private:
  // The persisted "onboarding_game_count".
  static int32_t GetNumberGamePlayed();
  static void SetNumberGamePlayed(int32_t count);

  Connection _runStarts;  // the controller's run starts, counted
};

}  // namespace dh
