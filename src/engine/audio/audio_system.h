#pragma once
// The running engine's sound: the backend (OpenAL Soft or the silent one),
// the listener's volume and mute, and the reasons the device is paused.

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "audio/audio_backend.h"
#include "platform/engine/engine.h"

namespace dh::detail {

class AudioSystem final : public EngineSystem {
 public:
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend) : _backend(std::move(backend)) {}
  static AudioSystem* Current();  // of the running engine, or nullptr

  using DeviceOpener = std::function<std::unique_ptr<AudioBackend>()>;
  // A device when `tryDevice` and `open` gives one, else the silent backend
  // (with one warning when a device was wanted).
  static std::unique_ptr<AudioBackend> OpenBackend(bool tryDevice, const DeviceOpener& open);

  AudioBackend& Backend() { return *_backend; }

  float ListenerVolume() const { return _volume; }
  bool Muted() const { return _muted; }
  void SetListener(float volume, bool muted);
  void SetPaused(const std::string& reason, bool paused);
  bool Paused() const { return !_pauseReasons.empty(); }

  Signal<AudioSource, const SoundStart&> started;  // see AudioDevice::Started

 private:
  std::unique_ptr<AudioBackend> _backend;
  float _volume = 1.0f;
  bool _muted = false;
  std::set<std::string> _pauseReasons;
};

// OpenAL Soft on the default device; nullptr when none opens (or the build
// has no OpenAL).
std::unique_ptr<AudioBackend> OpenOpenAL();

// The silent backend on the running engine's real-time clock.
std::unique_ptr<AudioBackend> NullBackend();

}  // namespace dh::detail
