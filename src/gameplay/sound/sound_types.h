#pragma once
// The kinds of sound and vibration the game plays, and the switch every
// sound component answers to when the player turns sound off or on.

#include <cstdint>

namespace dh {

// The digging one-shots, then the boosters': a missile launched, a missile
// or TNT exploding, a pickup collected, a coin of the bonus wall.
enum class GameplaySoundType : int32_t {
  DigSound = 0,
  Scratch = 1,
  Missile = 2,
  Explosion = 3,
  Booster = 4,
  Bonus = 5,
};
inline constexpr int kGameplaySoundTypes = 6;
enum class UISoundType : int32_t { Button = 0, Upgrade = 1, LostFuel = 2, Win = 3 };
enum class HapticType : int32_t { Dig = 0, Win = 1, LostFuel = 2, Small = 3, Big = 4 };

// Everything the sound setting switches.
class ISwichSound {
 public:
  virtual ~ISwichSound() = default;
  virtual void SoundOff() = 0;
  virtual void SoundOn() = 0;
};

}  // namespace dh
