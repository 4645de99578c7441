#pragma once
// The sounds of digging: the machine's hum, whose pitch follows the steering
// input (the scene's steering controller's source), and short dig and
// scratch sounds played from a small pool of audio sources. Per-type limits on how many play at
// once and how often one may start keep a burst of breaks from flooding the mixer.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gameplay/sound/sound_types.h"
#include "platform/engine/audio.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace dh {

class GameplayAudio : public Component, public ISwichSound {
 public:
  static constexpr int kPoolSize = 5;
  static constexpr int kMaxDigSounds = 5;
  static constexpr int kMaxScratchSounds = 3;
  static constexpr float kDigInterval = 0.05f;     // seconds between dig sound starts
  static constexpr float kScratchInterval = 0.1f;  // seconds between scratch sound starts

  // --- Set by the scene ---
  std::vector<AudioClipPtr> _digSounds;
  std::vector<AudioClipPtr> _scratchSounds;
  Ref<AudioSource> _machineAudioSource;  // looping hum

  void OnEnable() override;
  void Start() override;
  void FixedUpdate() override;
  void OnDisable() override;

  // The gate: sound is on, fewer than the limit of that type play and its
  // start timer has run out.
  bool MayPlay(GameplaySoundType type) const;
  // Gate, then the dig or scratch sound.
  void PlaySound(GameplaySoundType type);
  // Plays one dig sound; the caller has checked the gate.
  void DigSound();
  void ScratchSound();

  void SoundOff() override;
  void SoundOn() override;

  int CurrentDigSounds() const { return _currentDigSounds; }
  int CurrentScratchSounds() const { return _currentScratchSounds; }
  const std::vector<Ref<AudioSource>>& Pool() const { return _audioSources; }

 private:
  AudioSource* AddPoolSource();
  size_t FreeSource();  // index into the pool
  // Plays a random clip of `clips` on a free source and gives the count back
  // once the clip's length has passed.
  void PlayFromPool(GameplaySoundType type, float minPitch, float maxPitch);
  Routine ReleaseAfter(size_t slot, uint32_t play, float seconds, GameplaySoundType type);
  int& Count(GameplaySoundType type);

  std::vector<Ref<AudioSource>> _audioSources;
  // Plays started on each pooled source: a release stops its source only if
  // no later sound has taken it (a raised pitch ends a clip early).
  std::vector<uint32_t> _plays;
  int _currentDigSounds = 0;
  int _currentScratchSounds = 0;
  float _scratchSoundTimer = 0.0f;
  float _digSoundTimer = 0.0f;
  bool _canPlay = true;
  bool _registered = false;
};

}  // namespace dh
