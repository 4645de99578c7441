#pragma once
// The looping background ambience, from the audio source on its own object.

#include "gameplay/sound/sound_types.h"
#include "platform/engine/audio.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace dh {

class AmbientAuidio : public Component, public ISwichSound {
 public:
  static constexpr float kVolume = 0.4f;

  Ref<AudioSource> audioSource;

  void OnEnable() override;
  void SoundOff() override;
  void SoundOn() override;

 private:
  bool _prepared = false;
};

}  // namespace dh
