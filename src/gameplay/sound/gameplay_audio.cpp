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
  _scratchSoundTimer -= step;
  _digSoundTimer -= step;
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
  _currentDigSounds = 0;
  _currentScratchSounds = 0;
}

bool GameplayAudio::MayPlay(GameplaySoundType type) const {
  if (!_canPlay) return false;
  if (type == GameplaySoundType::Scratch)
    return _currentScratchSounds < kMaxScratchSounds && _scratchSoundTimer < 0.0f;
  return _currentDigSounds < kMaxDigSounds && _digSoundTimer < 0.0f;
}

void GameplayAudio::PlaySound(GameplaySoundType type) {
  if (!MayPlay(type)) return;
  if (type == GameplaySoundType::Scratch)
    ScratchSound();
  else
    DigSound();
}

void GameplayAudio::DigSound() {
  _digSoundTimer = kDigInterval;
  PlayFromPool(GameplaySoundType::DigSound, 1.0f, 1.3f);
}

void GameplayAudio::ScratchSound() {
  _scratchSoundTimer = kScratchInterval;
  PlayFromPool(GameplaySoundType::Scratch, 1.0f, 1.5f);
}

int& GameplayAudio::Count(GameplaySoundType type) {
  return type == GameplaySoundType::Scratch ? _currentScratchSounds : _currentDigSounds;
}

void GameplayAudio::PlayFromPool(GameplaySoundType type, float minPitch, float maxPitch) {
  const std::vector<AudioClipPtr>& clips =
      type == GameplaySoundType::Scratch ? _scratchSounds : _digSounds;
  if (clips.empty() || !IsActiveAndEnabled()) return;  // the table logged the missing clips
  const AudioClipPtr& clip = clips[static_cast<size_t>(Random::Range(0, int(clips.size())))];
  if (!clip) return;
  const size_t slot = FreeSource();
  AudioSource* source = _audioSources[slot].Get();
  ++Count(type);
  source->SetVolume(kPoolVolume);
  source->SetClip(clip);
  source->SetPitch(Random::Range(minPitch, maxPitch));
  source->Play();
  StartCoroutine(ReleaseAfter(slot, ++_plays[slot], clip->Length(), type));
}

Routine GameplayAudio::ReleaseAfter(size_t slot, uint32_t play, float seconds,
                                    GameplaySoundType type) {
  co_await Wait(seconds);
  if (_plays[slot] == play)
    if (AudioSource* source = _audioSources[slot].Get()) source->Stop();
  --Count(type);
}

AudioSource* GameplayAudio::AddPoolSource() {
  auto* source = GetGameObject()->AddComponent<AudioSource>();
  source->SetPlayOnAwake(false);
  source->SetLoop(false);
  _audioSources.push_back(source);
  _plays.push_back(0);
  return source;
}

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
    machine->SetPitch(0.0f);
    machine->Play();
  }
}

}  // namespace dh
