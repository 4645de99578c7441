#pragma once
// A few of the player's persisted values behind named operations. Nothing is
// cached: every read goes to the key-value store. Lives on the "Manager"
// object. The table of every persisted key is kernel/player_keys.h; money
// changes go through the Wallet, which also redraws the money counter.

#include <cstdint>

#include "platform/engine/component.h"

namespace dh {

class GameProperties : public Component {
 public:
  static float Money();               // "Money", default 0
  static void SetMoney(float delta);  // adds delta (not committed at once)
  static int32_t Level();             // "level" (lower case), default 0
  static void NextLevel();            // "level" + 1, and the level-completion missions
  static bool IsSoundEnable();        // "Sound" == 1, default 1
  static void SetSoundEnable(bool on);
  static bool IsHapticEnable();  // "Haptic" == 1, default 1
  static void SetHapticEnable(bool on);
  static void RateUsShown();     // "RateUsShown" = 1
  static bool WasRateUsShown();  // "RateUsShown" == 1, default 0
};

}  // namespace dh
