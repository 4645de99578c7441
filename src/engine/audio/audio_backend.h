#pragma once
// What the audio sources need from a sound backend. Voices are the backend's
// side of an audio source: one clip at a time plus overlapping one-shots.

#include <cstdint>
#include <string_view>

#include "platform/engine/audio.h"

namespace dh::detail {

struct VoiceSettings {
  bool loop = false;
  float volume = 1.0f;
  float pitch = 1.0f;  // already clamped to AudioSource::kMinimumPitch
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual std::string_view Name() const = 0;

  virtual uint32_t CreateVoice() = 0;  // never 0
  virtual void DestroyVoice(uint32_t voice) = 0;
  // Starts `clip` from its beginning, replacing the voice's clip.
  virtual void Play(uint32_t voice, const AudioClipPtr& clip, const VoiceSettings& settings) = 0;
  // Starts `clip` once beside whatever plays, at volume x volumeScale.
  virtual void PlayOneShot(uint32_t voice, const AudioClipPtr& clip, float volumeScale) = 0;
  // Stops the clip and the one-shots.
  virtual void Stop(uint32_t voice) = 0;
  // Holds or continues the clip and the one-shots.
  virtual void SetPaused(uint32_t voice, bool paused) = 0;
  // New loop, volume and pitch, applied to what plays now.
  virtual void Configure(uint32_t voice, const VoiceSettings& settings) = 0;
  // The clip or a one-shot plays (and the voice is not paused).
  virtual bool IsPlaying(uint32_t voice) = 0;
  // Seconds into the clip; 0 when it does not play.
  virtual float Time(uint32_t voice) = 0;

  virtual void SetListenerGain(float gain) = 0;
  virtual void SetDevicePaused(bool paused) = 0;
};

}  // namespace dh::detail
