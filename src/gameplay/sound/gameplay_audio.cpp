/*
 * Plays short sounds from a pool of sources under per-type limits, and sets the machine's pitch on
 * each physics step. A request passes MayPlay, then PlayFromPool restarts the type's timer, takes
 * an idle source and raises the type's count; ReleaseAfter lowers the count once the clip's length
 * has passed. Counts and timers are indexed by the enum value, sources and play numbers by pool
 * slot.
 */
#include "gameplay/sound/gameplay_audio.h"

#include <glm/geometric.hpp>

#include "gameplay/steering/control.h"
#include "kernel/game_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"

namespace dh {
namespace {
constexpr float kPoolVolume = 0.5f;
constexpr float kHumJitter = 0.1f;
}  // namespace

void GameplayAudio::OnEnable() {
  if (_registered) return;
  if (GameController* controller = GameController::Current()) {
    controller->GameplayAudio = this;
    _registered = true;
  }
}

void GameplayAudio::Start() {
  for (int i = 0; i < kPoolSize; ++i) AddPoolSource();
}

void GameplayAudio::FixedUpdate() {
  const float step = Time::FixedDeltaTime();
  for (float& timer : _timers) timer -= step;
  // About 0 standing still, about 1 at full input.
  if (AudioSource* machine = _machineAudioSource.Get())
    machine->SetPitch(glm::length(Control::SceneDirection()) +
                      Random::Range(-kHumJitter, kHumJitter));
}

void GameplayAudio::OnDisable() {
  // Hiding ends the routines that give the counts back, so give them back here.
  StopAllCoroutines();
  for (const Ref<AudioSource>& source : _audioSources)
    if (AudioSource* s = source.Get()) s->Stop();
  _counts.fill(0);
}

// The timer must be below zero, not at it, so nothing passes until the first physics step has run.
// With a 0.02 s step, a dig interval of 0.05 goes 0.03, 0.01, -0.01 and reopens on the third step.
bool GameplayAudio::MayPlay(GameplaySoundType type) const {
  const auto index = static_cast<size_t>(type);
  return _canPlay && _counts[index] < LimitsOf(type).maxAtOnce && _timers[index] < 0.0f;
}

void GameplayAudio::PlaySound(GameplaySoundType type) {
  if (MayPlay(type)) PlayFromPool(type);
}

void GameplayAudio::PlayInScene(GameplaySoundType type) {
  GameController* controller = GameController::Current();
  if (GameplayAudio* audio = controller ? controller->GameplayAudio.Get() : nullptr)
    audio->PlaySound(type);
}

// Goes past the gate: without a MayPlay check first, this plays even when sound is switched off or
// the limit is reached.
void GameplayAudio::DigSound() { PlayFromPool(GameplaySoundType::DigSound); }

void GameplayAudio::ScratchSound() { PlayFromPool(GameplaySoundType::Scratch); }

const std::vector<AudioClipPtr>& GameplayAudio::Clips(GameplaySoundType type) const {
  switch (type) {
    case GameplaySoundType::Scratch: return _scratchSounds;
    case GameplaySoundType::Missile: return _missileSounds;
    case GameplaySoundType::Explosion: return _explosionSounds;
    case GameplaySoundType::Booster: return _boosterSounds;
    case GameplaySoundType::Bonus: return _bonusSounds;
    case GameplaySoundType::DigSound: break;
  }
  return _digSounds;
}

void GameplayAudio::PlayFromPool(GameplaySoundType type) {
  const auto index = static_cast<size_t>(type);
  const Limits& limits = LimitsOf(type);
  _timers[index] = limits.interval;
  const std::vector<AudioClipPtr>& clips = Clips(type);
  // Starting nothing while disabled keeps the counts at the zero OnDisable left. From here on, the
  // raised count must be paired with the ReleaseAfter that lowers it.
  if (clips.empty() || !IsActiveAndEnabled()) return;  // the table logged the missing clips
  const AudioClipPtr& clip = clips[static_cast<size_t>(Random::Range(0, int(clips.size())))];
  if (!clip) return;
  const size_t slot = FreeSource();
  AudioSource* source = _audioSources[slot].Get();
  ++_counts[index];
  source->SetVolume(kPoolVolume);
  source->SetClip(clip);
  source->SetPitch(Random::Range(limits.minPitch, limits.maxPitch));
  source->Play();
  StartCoroutine(ReleaseAfter(slot, ++_plays[slot], clip->Length(), type));
}

// At pitch 1.25 a 1 s clip ends after 0.8 s, and another sound may take the slot before this
// wakes. The slot's play number has then moved on, so the source is left alone, but this sound's
// count is still given back.
Routine GameplayAudio::ReleaseAfter(size_t slot, uint32_t play, float seconds,
                                    GameplaySoundType type) {
  co_await Wait(seconds);
  if (_plays[slot] == play)
    if (AudioSource* source = _audioSources[slot].Get()) source->Stop();
  --_counts[static_cast<size_t>(type)];
}

// Both vectors grow together, since a slot number indexes each of them.
AudioSource* GameplayAudio::AddPoolSource() {
  auto* source = GetGameObject()->AddComponent<AudioSource>();
  source->SetPlayOnAwake(false);
  source->SetLoop(false);
  _audioSources.push_back(source);
  _plays.push_back(0);
  return source;
}

// When every source is busy the pool grows beyond kPoolSize, so the returned slot is always
// usable.
size_t GameplayAudio::FreeSource() {
  for (size_t slot = 0; slot < _audioSources.size(); ++slot)
    if (AudioSource* source = _audioSources[slot].Get(); source && !source->IsPlaying())
      return slot;
  AddPoolSource();
  return _audioSources.size() - 1;
}

void GameplayAudio::SoundOff() {
  _canPlay = false;
  if (AudioSource* machine = _machineAudioSource.Get()) machine->Stop();
}

void GameplayAudio::SoundOn() {
  _canPlay = true;
  if (AudioSource* machine = _machineAudioSource.Get()) {
    // The hum restarts at pitch 0, and the next FixedUpdate sets it from the steering.
    machine->SetPitch(0.0f);
    machine->Play();
  }
}

}  // namespace dh
