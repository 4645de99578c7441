#pragma once
// Sound: clips (16-bit PCM WAV files under the assets' sounds/ folder), audio
// sources that play them, the listener's volume and mute, and a device pause.
//
// Windowed runs play through OpenAL Soft when a sound device opens. Headless
// runs, and windowed runs without a device, use a silent backend that still
// tracks playback on the engine's real-time clock: a source that is not
// looping stops being IsPlaying() once its clip has played out, at a rate
// scaled by its pitch. Missing sound is never an error: one warning, silence.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace dh {

// Immutable sample data, shared by every source that plays it.
class AudioClip {
 public:
  // Loads a WAV file given relative to the assets root ("sounds/dig_01.wav").
  // Loaded clips are cached by path. Returns nullptr (and logs an error) when
  // the file is missing or is not 16-bit PCM with one or two channels.
  static std::shared_ptr<const AudioClip> Load(const std::string& relativePath);
  // Decodes WAV bytes; nullptr (and an error naming `name`) when malformed.
  static std::shared_ptr<const AudioClip> Decode(std::string_view bytes, const std::string& name);
  // A clip from raw interleaved samples (generated sounds, tests).
  static std::shared_ptr<const AudioClip> FromSamples(std::string name, int frequency, int channels,
                                                      std::vector<int16_t> samples);

  const std::string& Name() const { return _name; }
  int Frequency() const { return _frequency; }  // samples per second per channel
  int Channels() const { return _channels; }
  int FrameCount() const { return static_cast<int>(_samples.size()) / _channels; }
  float Length() const { return static_cast<float>(FrameCount()) / _frequency; }  // seconds
  const std::vector<int16_t>& Samples() const { return _samples; }                // interleaved

  AudioClip(std::string name, int frequency, int channels, std::vector<int16_t> samples);

 private:
  std::string _name;
  int _frequency;
  int _channels;
  std::vector<int16_t> _samples;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// One entry of sounds/sounds.json: the clips of a sound type with their
// default loop flag and volume.
struct SoundEntry {
  std::vector<AudioClipPtr> clips;  // clips that failed to load are left out
  bool loop = false;
  float volume = 1.0f;
};

// Reads a sound table ("sounds/sounds.json") and loads its clips. Entries
// are keyed by sound name ("DigSound"); a malformed table logs an error and
// gives an empty map, a missing clip logs an error and is skipped.
std::map<std::string, SoundEntry> LoadSoundTable(const std::string& relativePath);
// The same from the table's text; clips are named from `relativePath`'s folder.
std::map<std::string, SoundEntry> ReadSoundTable(const std::string& text,
                                                 const std::string& relativePath);

// Plays one clip (looping or not) and any number of overlapping one-shots.
// A source plays nothing while its object is hidden or it is disabled: it
// stops when disabled and, with PlayOnAwake, starts again when re-enabled.
class AudioSource : public Component {
 public:
  static constexpr float kMinimumPitch = 0.01f;  // the backend refuses pitch 0

  ~AudioSource() override;

  const AudioClipPtr& Clip() const { return _clip; }
  void SetClip(AudioClipPtr clip);  // does not start or stop playback
  bool Loop() const { return _loop; }
  void SetLoop(bool loop);
  float Volume() const { return _volume; }
  void SetVolume(float volume);  // clamped to [0, 1]
  float Pitch() const { return _pitch; }
  void SetPitch(float pitch);  // raised to kMinimumPitch when lower; changes the playing rate
  bool PlayOnAwake() const { return _playOnAwake; }
  void SetPlayOnAwake(bool play) { _playOnAwake = play; }  // "play on start"; on by default

  // Plays the clip from its beginning (restarting it if it plays). Without a
  // clip, or on a hidden or disabled source, nothing happens.
  void Play();
  // Stops the clip and every one-shot of this source.
  void Stop();
  // Pauses the clip where it is; UnPause continues it.
  void Pause();
  void UnPause();
  // The clip or a one-shot is playing (a paused clip is not).
  bool IsPlaying() const;
  bool IsPaused() const { return _paused; }
  // Seconds into the clip (0 when it does not play).
  float Time() const;
  // Plays `clip` once over whatever plays, at this source's volume times
  // `volumeScale` and at its pitch; it leaves Clip() alone.
  void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool CanPlay() const;
  uint32_t _voice = 0;  // the backend's handle; 0 before Awake
  AudioClipPtr _clip;
  bool _loop = false;
  float _volume = 1.0f;
  float _pitch = 1.0f;
  bool _playOnAwake = true;
  bool _paused = false;
};

// The one listener: a master volume and mute over every source.
class AudioListener {
 public:
  static float Volume();
  static void SetVolume(float volume);  // clamped to [0, 1]
  static bool Muted();
  static void SetMuted(bool muted);
};

// A sound that started playing: a source's clip, or a one-shot over it.
struct SoundStart {
  const AudioSource* source = nullptr;
  const AudioClip* clip = nullptr;
  bool oneShot = false;
  bool loop = false;
  float volume = 1.0f;  // the source's, times a one-shot's scale
  float pitch = 1.0f;
};

// The sound device as a whole.
class AudioDevice {
 public:
  // Pauses all sound while any reason holds ("focus", "ad"); playback time
  // stands still meanwhile. Each reason is set and cleared on its own.
  static void SetPaused(const std::string& reason, bool paused);
  static bool IsPaused();
  // "openal" when sound reaches a device, "null" when the game runs silent.
  static std::string_view BackendName();
  // Raised for every sound that starts, in order (the sound log of a
  // session recording).
  static Signal<AudioSource, const SoundStart&>& Started();
};

}  // namespace dh
