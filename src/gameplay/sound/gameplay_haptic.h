#pragma once
// Maps the game's haptic events to impacts of the haptics facility. A dig
// impact locks every haptic out for a short while, so a burst of breaks
// vibrates at most once per lock-out.

#include "gameplay/sound/sound_types.h"
#include "platform/engine/component.h"
#include "platform/engine/haptics.h"

namespace dh {

class GameplayHaptic : public Component {
 public:
  static constexpr float kDigLockout = 0.3f;  // seconds

  float hapticTimer = 0.0f;  // lock-out left
  bool canPlay = true;

  void Update() override;
  void PlayHaptic(HapticType type);
  // The scene's haptics (on "Manager"), when there are any.
  static void PlayInScene(HapticType type);
  void HapticOn() { canPlay = true; }
  void HapticOff() { canPlay = false; }

  // The impact an event plays; a dig picks one of three at random.
  static HapticImpact ImpactOf(HapticType type);
};

}  // namespace dh
