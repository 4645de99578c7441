/*
 * Loops one audio source at a fixed volume and lets the sound switch start or stop it; the first
 * enable sets the source up but does not call Play.
 */
#include "gameplay/sound/ambient_audio.h"

#include "platform/engine/game_object.h"

namespace dh {

void AmbientAuidio::OnEnable() {
  if (_prepared) return;
  _prepared = true;
  audioSource = GetComponent<AudioSource>();
  if (AudioSource* source = audioSource.Get()) {
    source->SetLoop(true);
    source->SetVolume(kVolume);
  }
}

void AmbientAuidio::SoundOff() {
  if (AudioSource* source = audioSource.Get()) source->Stop();
}

void AmbientAuidio::SoundOn() {
  if (AudioSource* source = audioSource.Get()) source->Play();
}

}  // namespace dh
