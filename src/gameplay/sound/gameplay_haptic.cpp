/*
 * Turns game events into vibrations, gated by a switch and a lock-out timer that runs down each
 * frame. All types wait for the timer but only Dig sets it, so a Win within 0.3 seconds of a dig
 * is dropped, not delayed.
 */
#include "gameplay/sound/gameplay_haptic.h"

#include <array>

#include "kernel/game_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"

namespace dh {

void GameplayHaptic::Update() { hapticTimer -= Time::DeltaTime(); }

HapticImpact GameplayHaptic::ImpactOf(HapticType type) {
  static constexpr std::array<HapticImpact, 3> kDigImpacts{
      HapticImpact::Selection, HapticImpact::Rigid, HapticImpact::Light};
  switch (type) {
    case HapticType::Dig: return kDigImpacts[static_cast<size_t>(Random::Range(0, 3))];
    case HapticType::Win: return HapticImpact::Success;
    case HapticType::LostFuel: return HapticImpact::Rigid;
    case HapticType::Small: return HapticImpact::Light;
    case HapticType::Big: break;
  }
  return HapticImpact::Heavy;
}

void GameplayHaptic::PlayHaptic(HapticType type) {
  if (!canPlay || hapticTimer > 0.0f) return;
  Haptics::Play(ImpactOf(type));
  if (type == HapticType::Dig) hapticTimer = kDigLockout;
}

void GameplayHaptic::PlayInScene(HapticType type) {
  GameController* controller = GameController::Current();
  GameplayHaptic* haptic = controller ? controller->GameplayHaptic.Get() : nullptr;
  // With no controller, or none holding the haptics yet, the component is looked up by object
  // name; if that fails too, the event passes silently.
  if (!haptic)
    if (GameObject* manager = GameObject::Find("Manager"))
      haptic = manager->GetComponent<GameplayHaptic>();
  if (haptic) haptic->PlayHaptic(type);
}

}  // namespace dh
