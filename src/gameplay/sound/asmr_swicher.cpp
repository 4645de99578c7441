/*
 * Passes the saved sound and haptic settings on to the components that obey them. Start must look
 * up the haptics before applying the settings, because SwichHaptic returns early while that
 * reference is empty.
 */
#include "gameplay/sound/asmr_swicher.h"

#include "gameplay/sound/gameplay_haptic.h"
#include "gameplay/sound/sound_types.h"
#include "kernel/game_properties.h"
#include "platform/engine/input.h"

namespace dh {

void ASMRSwicher::Start() {
  gameProperties = GetComponent<GameProperties>();
  haptic = GetComponent<GameplayHaptic>();
  SwichSound(GameProperties::IsSoundEnable());
  SwichHaptic(GameProperties::IsHapticEnable());
}

void ASMRSwicher::SwichSound(bool on) {
  for (const Ref<GameObject>& entry : soundObjects) {
    GameObject* object = entry.Get();
    // An entry that is gone or carries no ISwichSound is skipped, and the rest are still switched.
    ISwichSound* sound = object ? object->GetComponent<ISwichSound>() : nullptr;
    if (!sound) continue;
    if (on)
      sound->SoundOn();
    else
      sound->SoundOff();
  }
}

void ASMRSwicher::SwichHaptic(bool on) {
  GameplayHaptic* target = haptic.Get();
  if (!target) return;
  if (on && Device::Platform() != RuntimePlatform::Android)
    target->HapticOn();
  else
    target->HapticOff();
}

}  // namespace dh
