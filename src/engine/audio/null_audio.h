#pragma once
// The silent backend: plays nothing, but keeps each voice's playback position
// on a clock, so a clip that is not looping ends after length / pitch seconds.

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "audio/audio_backend.h"

namespace dh::detail {

class NullAudioBackend final : public AudioBackend {
 public:
  // `clock` gives seconds (the engine's real time); it must not go back.
  explicit NullAudioBackend(std::function<double()> clock) : _clock(std::move(clock)) {}

  std::string_view Name() const override { return "null"; }
  uint32_t CreateVoice() override;
  void DestroyVoice(uint32_t voice) override { _voices.erase(voice); }
  void Play(uint32_t voice, const AudioClipPtr& clip, const VoiceSettings& settings) override;
  void PlayOneShot(uint32_t voice, const AudioClipPtr& clip, float volumeScale) override;
  void Stop(uint32_t voice) override;
  void SetPaused(uint32_t voice, bool paused) override;
  void Configure(uint32_t voice, const VoiceSettings& settings) override;
  bool IsPlaying(uint32_t voice) override;
  float Time(uint32_t voice) override;
  void SetListenerGain(float) override {}
  void SetDevicePaused(bool paused) override;

 private:
  // A clip being played: at device time `since` it was `position` seconds in.
  struct Sound {
    AudioClipPtr clip;
    double position = 0.0;
    double since = 0.0;
  };
  struct Voice {
    std::optional<Sound> clip;
    std::vector<Sound> shots;
    VoiceSettings settings;
    bool paused = false;
    double pausedAt = 0.0;
  };
  double DeviceTime() const;  // the clock, less the time the device was paused
  double Now(const Voice& voice) const { return voice.paused ? voice.pausedAt : DeviceTime(); }
  double Position(const Voice& voice, const Sound& sound) const;
  void Rebase(Voice& voice);  // positions measured from now
  void Prune(Voice& voice);   // drops sounds that have played out
  Voice* Find(uint32_t voice);

  std::function<double()> _clock;
  std::unordered_map<uint32_t, Voice> _voices;
  uint32_t _nextVoice = 1;
  bool _devicePaused = false;
  double _devicePausedAt = 0.0;
  double _pausedTotal = 0.0;
};

}  // namespace dh::detail
