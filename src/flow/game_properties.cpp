/*
 * Reads and writes a few saved player values, such as the cash balance, a level number and the
 * sound and haptic switches. The getters go straight to the key-value store, so no copy is kept
 * here that could go stale. The wallet looked up in Awake serves only as the display to redraw
 * after SetMoney.
 */
#include "flow/game_properties.h"

#include "economy/money.h"
#include "flow/player_keys.h"
#include "platform/engine/engine.h"
#include "platform/engine/key_value_store.h"

namespace dh {

void GameProperties::Awake() { wallet = FindObjectOfType<dh::Money>(); }

float GameProperties::Money() { return KeyValueStore::GetFloat(keys::kMoney, 0.0f); }

// Takes a change, not a new balance: with 100 stored, -30 leaves 70. The store is written before
// the display updates.
void GameProperties::SetMoney(float delta) {
  KeyValueStore::SetFloat(keys::kMoney, Money() + delta);
  if (dh::Money* display = wallet.Get()) display->UpdateValue();
}

int32_t GameProperties::Level() { return KeyValueStore::GetInt(keys::kLevelSecond, 0); }

void GameProperties::NextLevel() {
  KeyValueStore::SetInt(keys::kLevelSecond, Level() + 1);
  // The level-completion skin missions advance by one here once missions exist.
}

// A key that was never written counts as on.
bool GameProperties::IsSoundEnable() { return KeyValueStore::GetInt(keys::kSound, 1) == 1; }
void GameProperties::SetSoundEnable(bool on) { KeyValueStore::SetInt(keys::kSound, on ? 1 : 0); }

bool GameProperties::IsHapticEnable() { return KeyValueStore::GetInt(keys::kHaptic, 1) == 1; }
void GameProperties::SetHapticEnable(bool on) { KeyValueStore::SetInt(keys::kHaptic, on ? 1 : 0); }

void GameProperties::RateUsShown() { KeyValueStore::SetInt(keys::kRateUsShown, 1); }
bool GameProperties::WasRateUsShown() { return KeyValueStore::GetInt(keys::kRateUsShown, 0) == 1; }

}  // namespace dh
