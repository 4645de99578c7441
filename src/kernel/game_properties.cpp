/*
 * Forwards each named operation to the wallet, the mission progress or the player's keys and keeps
 * no state of its own.
 */
#include "kernel/game_properties.h"

#include "kernel/mission_progress.h"
#include "kernel/player_keys.h"
#include "kernel/wallet.h"

namespace dh {

float GameProperties::Money() { return Wallet::Money(); }

void GameProperties::SetMoney(float delta) { Wallet::AddMoney(delta, Flush::Later); }

int32_t GameProperties::Level() { return keys::kLevelSecond.Get(); }

// The level is raised before the report, so whatever the report sets off already reads the new
// level.
void GameProperties::NextLevel() {
  keys::kLevelSecond.Add(1);
  MissionProgress::Report(SkinMissionType::CompleteLevel, 1);
}

// A stored value other than 1 reads as off.
bool GameProperties::IsSoundEnable() { return keys::kSound.Get() == 1; }
void GameProperties::SetSoundEnable(bool on) { keys::kSound.Set(on ? 1 : 0); }

bool GameProperties::IsHapticEnable() { return keys::kHaptic.Get() == 1; }
void GameProperties::SetHapticEnable(bool on) { keys::kHaptic.Set(on ? 1 : 0); }

void GameProperties::RateUsShown() { keys::kRateUsShown.Set(1); }
bool GameProperties::WasRateUsShown() { return keys::kRateUsShown.Get() == 1; }

}  // namespace dh
