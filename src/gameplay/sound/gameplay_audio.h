#pragma once
// The sounds of digging: the machine's hum, whose pitch follows the steering
// input (the scene's steering controller's source), and short one-shots
// (dig, scratch, and the boosters' missile, explosion, pickup and bonus coin)
// played from a small pool of audio sources. Per-type limits on how many
// play at once and how often one may start keep a burst of breaks (or of
// explosions) from flooding the mixer.

#include <array>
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

  // How one type of one-shot plays: at most `maxAtOnce` together, starts at
  // least `interval` seconds apart, a pitch drawn from [minPitch, maxPitch].
  struct Limits {
    int maxAtOnce;
    float interval;
    float minPitch;
    float maxPitch;
  };
  static constexpr std::array<Limits, kGameplaySoundTypes> kLimits{{
      {kMaxDigSounds, kDigInterval, 1.0f, 1.3f},          // DigSound
      {kMaxScratchSounds, kScratchInterval, 1.0f, 1.5f},  // Scratch
      {2, 0.2f, 0.95f, 1.05f},                            // Missile: a salvo fires 1 a second
      {2, 0.15f, 0.9f, 1.1f},                             // Explosion
      {1, 0.3f, 1.0f, 1.0f},                              // Booster
      {3, 0.08f, 0.95f, 1.25f},                           // Bonus: one coin per break
  }};
  static const Limits& LimitsOf(GameplaySoundType type) {
    return kLimits[static_cast<size_t>(type)];
  }

  // --- Set by the scene ---
  std::vector<AudioClipPtr> _digSounds;
  std::vector<AudioClipPtr> _scratchSounds;
  std::vector<AudioClipPtr> _missileSounds;
  std::vector<AudioClipPtr> _explosionSounds;
  std::vector<AudioClipPtr> _boosterSounds;
  std::vector<AudioClipPtr> _bonusSounds;
  Ref<AudioSource> _machineAudioSource;  // looping hum

  void OnEnable() override;
  void Start() override;
  void FixedUpdate() override;
  void OnDisable() override;

  // The gate: sound is on, fewer than the limit of that type play and its
  // start timer has run out.
  bool MayPlay(GameplaySoundType type) const;
  // Gate, then the sound of that type.
  void PlaySound(GameplaySoundType type);
  // Plays one dig sound; the caller has checked the gate.
  void DigSound();
  void ScratchSound();
  // The scene's gameplay sounds (registered with the controller), gate and play.
  static void PlayInScene(GameplaySoundType type);

  void SoundOff() override;
  void SoundOn() override;

  int CurrentDigSounds() const { return Count(GameplaySoundType::DigSound); }
  int CurrentScratchSounds() const { return Count(GameplaySoundType::Scratch); }
  int Count(GameplaySoundType type) const { return _counts[static_cast<size_t>(type)]; }
  const std::vector<Ref<AudioSource>>& Pool() const { return _audioSources; }

 private:
  AudioSource* AddPoolSource();
  size_t FreeSource();  // index into the pool
  const std::vector<AudioClipPtr>& Clips(GameplaySoundType type) const;
  // Starts the type's timer and plays a random clip of it on a free source,
  // giving the count back once the clip's length has passed.
  void PlayFromPool(GameplaySoundType type);
  Routine ReleaseAfter(size_t slot, uint32_t play, float seconds, GameplaySoundType type);

  std::vector<Ref<AudioSource>> _audioSources;
  // Plays started on each pooled source: a release stops its source only if
  // no later sound has taken it (a raised pitch ends a clip early).
  std::vector<uint32_t> _plays;
  std::array<int, kGameplaySoundTypes> _counts{};    // sounds of each type playing now
  std::array<float, kGameplaySoundTypes> _timers{};  // seconds until another may start
  bool _canPlay = true;
  bool _registered = false;
};

}  // namespace dh
