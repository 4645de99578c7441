/*
 * Works out what would be playing from the clock alone, with no timer or thread. Starting a sound
 * records a position and a device time, and later queries multiply the time since then by the
 * pitch. SetPaused and Configure settle positions through Rebase before they change a voice, and
 * IsPlaying and Time drop finished sounds through Prune before they answer.
 */
#include "audio/null_audio.h"

#include <cmath>

namespace dh::detail {

uint32_t NullAudioBackend::CreateVoice() {
  const uint32_t id = _nextVoice++;
  _voices[id] = Voice{};
  return id;
}

NullAudioBackend::Voice* NullAudioBackend::Find(uint32_t voice) {
  auto it = _voices.find(voice);
  return it == _voices.end() ? nullptr : &it->second;
}

// Stands still while the device is paused: with 2 s of earlier pauses, a pause at clock 10 and the
// clock now at 13, it gives 13 - 2 - 3 = 8, the same as when the pause began.
double NullAudioBackend::DeviceTime() const {
  const double now = _clock();
  return now - _pausedTotal - (_devicePaused ? now - _devicePausedAt : 0.0);
}

// Not wrapped at the clip's length, so a looping clip runs past it: 1 s in at time 5, with pitch
// 1.5, is 4 s in at time 7.
double NullAudioBackend::Position(const Voice& voice, const Sound& sound) const {
  return sound.position + (Now(voice) - sound.since) * voice.settings.pitch;
}

void NullAudioBackend::Rebase(Voice& voice) {
  const double now = Now(voice);
  auto rebase = [&](Sound& sound) {
    sound.position = Position(voice, sound);
    sound.since = now;
  };
  if (voice.clip) rebase(*voice.clip);
  for (Sound& shot : voice.shots) rebase(shot);
}

void NullAudioBackend::Prune(Voice& voice) {
  if (voice.clip && !voice.settings.loop &&
      Position(voice, *voice.clip) >= voice.clip->clip->Length())
    voice.clip.reset();
  std::erase_if(voice.shots,
                [&](const Sound& shot) { return Position(voice, shot) >= shot.clip->Length(); });
}

void NullAudioBackend::Play(uint32_t id, const AudioClipPtr& clip, const VoiceSettings& settings) {
  Voice* voice = Find(id);
  if (!voice || !clip) return;
  voice->settings = settings;
  voice->paused = false;
  voice->clip = Sound{clip, 0.0, DeviceTime()};
}

void NullAudioBackend::PlayOneShot(uint32_t id, const AudioClipPtr& clip, float) {
  Voice* voice = Find(id);
  if (!voice || !clip) return;
  Prune(*voice);
  voice->shots.push_back(Sound{clip, 0.0, Now(*voice)});
}

void NullAudioBackend::Stop(uint32_t id) {
  if (Voice* voice = Find(id)) {
    voice->clip.reset();
    voice->shots.clear();
    voice->paused = false;
  }
}

void NullAudioBackend::SetPaused(uint32_t id, bool paused) {
  Voice* voice = Find(id);
  if (!voice || voice->paused == paused) return;
  // Has to come before the flag changes, because Now() depends on it.
  Rebase(*voice);  // positions as they stand now
  voice->paused = paused;
  voice->pausedAt = DeviceTime();
  // Paused, Now() stays at pausedAt; resumed, time runs on from here.
  if (voice->clip) voice->clip->since = voice->pausedAt;
  for (Sound& shot : voice->shots) shot.since = voice->pausedAt;
}

void NullAudioBackend::Configure(uint32_t id, const VoiceSettings& settings) {
  Voice* voice = Find(id);
  if (!voice) return;
  // Ended sounds go first, or switching loop on would bring a finished clip back.
  Prune(*voice);
  Rebase(*voice);  // the time so far ran at the old pitch
  // A looping clip whose loop is switched off finishes its current cycle.
  if (voice->clip && voice->settings.loop && !settings.loop)
    voice->clip->position = std::fmod(voice->clip->position, voice->clip->clip->Length());
  voice->settings = settings;
}

bool NullAudioBackend::IsPlaying(uint32_t id) {
  Voice* voice = Find(id);
  if (!voice || voice->paused) return false;
  Prune(*voice);
  return voice->clip || !voice->shots.empty();
}

float NullAudioBackend::Time(uint32_t id) {
  Voice* voice = Find(id);
  if (!voice) return 0.0f;
  Prune(*voice);
  if (!voice->clip) return 0.0f;
  const double length = voice->clip->clip->Length();
  const double position = Position(*voice, *voice->clip);
  return static_cast<float>(length > 0.0 ? std::fmod(position, length) : 0.0);
}

void NullAudioBackend::SetDevicePaused(bool paused) {
  // A repeated pause must not move _devicePausedAt, or the time already held would count as
  // played.
  if (paused == _devicePaused) return;
  const double now = _clock();
  if (paused) {
    _devicePausedAt = now;
  } else {
    _pausedTotal += now - _devicePausedAt;
  }
  _devicePaused = paused;
}

}  // namespace dh::detail
