// Sound through OpenAL Soft: one OpenAL source per audio source's clip and
// one per one-shot, buffers shared by clip.

#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#else
// Emscripten's OpenAL (over the Web Audio API) offers the device pause
// extension without the header that declares it.
using LPALCDEVICEPAUSESOFT = void (*)(ALCdevice* device);
using LPALCDEVICERESUMESOFT = void (*)(ALCdevice* device);
#endif

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "audio/audio_system.h"
#include "platform/engine/log.h"

namespace dh::detail {
namespace {

// Owns the device and context and maps voice ids to OpenAL sources. A voice's clip source is made
// at its first Play and reused until the voice is released, while each one-shot gets a source of
// its own that Prune, Stop or Release deletes. Calls with an unknown id do nothing.
class OpenALBackend final : public AudioBackend {
 public:
  OpenALBackend(ALCdevice* device, ALCcontext* context) : _device(device), _context(context) {
    // The extension is optional; without it both pointers stay null and SetDevicePaused holds the
    // sources one by one.
    if (alcIsExtensionPresent(_device, "ALC_SOFT_pause_device")) {
      _pauseDevice =
          reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(_device, "alcDevicePauseSOFT"));
      _resumeDevice = reinterpret_cast<LPALCDEVICERESUMESOFT>(
          alcGetProcAddress(_device, "alcDeviceResumeSOFT"));
    }
  }

  // The order matters: OpenAL refuses to delete a buffer still attached to a source, so sources go
  // first. Both need the context current, and the device can close only after its context is
  // destroyed.
  ~OpenALBackend() override {
    for (auto& [id, voice] : _voices) Release(voice);
    for (auto& [clip, buffer] : _buffers) alDeleteBuffers(1, &buffer.name);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(_context);
    alcCloseDevice(_device);
  }

  std::string_view Name() const override { return "openal"; }

  uint32_t CreateVoice() override {
    const uint32_t id = _nextVoice++;
    _voices[id] = Voice{};
    return id;
  }

  void DestroyVoice(uint32_t id) override {
    if (auto it = _voices.find(id); it != _voices.end()) {
      Release(it->second);
      _voices.erase(it);
    }
  }

  void Play(uint32_t id, const AudioClipPtr& clip, const VoiceSettings& settings) override {
    Voice* voice = Find(id);
    if (!voice || !clip) return;
    voice->settings = settings;
    voice->paused = false;
    // Source 0 means none made yet, so a voice that has never played a clip takes none of the
    // device's limited sources for it.
    if (voice->source == 0 && !NewSource(voice->source)) return;
    // OpenAL rejects a new AL_BUFFER on a playing or paused source, so it is stopped first.
    alSourceStop(voice->source);
    alSourcei(voice->source, AL_BUFFER, static_cast<ALint>(Buffer(clip)));
    Apply(voice->source, settings, 1.0f, settings.loop);
    alSourcePlay(voice->source);
  }

  void PlayOneShot(uint32_t id, const AudioClipPtr& clip, float volumeScale) override {
    Voice* voice = Find(id);
    if (!voice || !clip) return;
    // Frees the sources of finished one-shots before asking for another.
    Prune(*voice);
    ALuint source = 0;
    if (!NewSource(source)) return;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(Buffer(clip)));
    // A one-shot does not loop even when the voice's settings do.
    Apply(source, voice->settings, volumeScale, false);
    alSourcePlay(source);
    voice->shots.push_back({source, volumeScale});
  }

  void Stop(uint32_t id) override {
    Voice* voice = Find(id);
    if (!voice) return;
    // The clip's source is only stopped, ready for the next Play; deleting a one-shot's source
    // also stops it.
    if (voice->source) alSourceStop(voice->source);
    for (const Shot& shot : voice->shots) alDeleteSources(1, &shot.source);
    voice->shots.clear();
  }

  void SetPaused(uint32_t id, bool paused) override {
    if (Voice* voice = Find(id)) {
      // Remembered as well as applied, so that a device resume without the extension leaves this
      // voice held.
      voice->paused = paused;
      Hold(*voice, paused);
    }
  }

  void Configure(uint32_t id, const VoiceSettings& settings) override {
    Voice* voice = Find(id);
    if (!voice) return;
    voice->settings = settings;
    if (voice->source) Apply(voice->source, settings, 1.0f, settings.loop);
    for (const Shot& shot : voice->shots) Apply(shot.source, settings, shot.volumeScale, false);
  }

  bool IsPlaying(uint32_t id) override {
    Voice* voice = Find(id);
    if (!voice) return false;
    Prune(*voice);
    return (voice->source && State(voice->source) == AL_PLAYING) ||
           std::any_of(voice->shots.begin(), voice->shots.end(),
                       [](const Shot& shot) { return State(shot.source) == AL_PLAYING; });
  }

  float Time(uint32_t id) override {
    Voice* voice = Find(id);
    // A paused clip still reports its offset; only a stopped or absent one gives 0.
    if (!voice || !voice->source || State(voice->source) == AL_STOPPED) return 0.0f;
    ALfloat seconds = 0.0f;
    alGetSourcef(voice->source, AL_SEC_OFFSET, &seconds);
    return seconds;
  }

  void SetListenerGain(float gain) override { alListenerf(AL_GAIN, gain); }

  void SetDevicePaused(bool paused) override {
    if (_pauseDevice && _resumeDevice) {
      paused ? _pauseDevice(_device) : _resumeDevice(_device);
      return;
    }
    // Without the extension every source is held, and later resumed unless
    // its audio source paused it itself.
    for (auto& [id, voice] : _voices)
      if (!voice.paused) Hold(voice, paused);
  }

 private:
  // The scale is kept because Configure works out the gain afresh: voice volume 0.5 with scale 0.8
  // gives 0.4.
  struct Shot {
    ALuint source = 0;
    float volumeScale = 1.0f;
  };
  struct Voice {
    ALuint source = 0;
    std::vector<Shot> shots;
    VoiceSettings settings;
    bool paused = false;
  };
  // Holding the clip also protects the map's key: a freed clip's address could be reused by
  // another clip, which would then find the wrong buffer.
  struct ClipBuffer {
    AudioClipPtr clip;  // kept alive while its buffer exists
    ALuint name = 0;
  };

  // The state checks matter on resume: alSourcePlay restarts a source that is already playing and
  // replays one that has ended, so only paused sources are started.
  static void Hold(Voice& voice, bool paused) {
    auto hold = [paused](ALuint source) {
      ALint state = 0;
      alGetSourcei(source, AL_SOURCE_STATE, &state);
      if (paused && state == AL_PLAYING) alSourcePause(source);
      if (!paused && state == AL_PAUSED) alSourcePlay(source);
    };
    if (voice.source) hold(voice.source);
    for (const Shot& shot : voice.shots) hold(shot.source);
  }

  static ALint State(ALuint source) {
    // Stays AL_STOPPED if the query fails, so such a source counts as finished.
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
  }

  static void Apply(ALuint source, const VoiceSettings& settings, float volumeScale, bool loop) {
    alSourcef(source, AL_GAIN, settings.volume * volumeScale);
    // OpenAL accepts only a pitch above zero, so the minimum is enforced here too.
    alSourcef(source, AL_PITCH, std::max(settings.pitch, AudioSource::kMinimumPitch));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  }

  bool NewSource(ALuint& source) {
    // Clears any error left by earlier calls, so that the check below speaks for alGenSources
    // alone.
    alGetError();
    alGenSources(1, &source);
    if (alGetError() == AL_NO_ERROR) return true;
    source = 0;
    if (!_warnedSources)
      Log::Warning("The sound device has no free sources; some sounds are dropped");
    _warnedSources = true;
    return false;
  }

  // Uploads a clip at its first use and returns the same buffer afterwards; buffers last until the
  // backend is destroyed. alBufferData copies the samples and takes their size in bytes, so 88200
  // 16-bit samples are passed as 176400.
  ALuint Buffer(const AudioClipPtr& clip) {
    if (auto it = _buffers.find(clip.get()); it != _buffers.end()) return it->second.name;
    ClipBuffer buffer{clip, 0};
    alGenBuffers(1, &buffer.name);
    const auto& samples = clip->Samples();
    alBufferData(buffer.name, clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                 samples.data(), static_cast<ALsizei>(samples.size() * sizeof(int16_t)),
                 clip->Frequency());
    _buffers.emplace(clip.get(), buffer);
    return buffer.name;
  }

  // Paused one-shots are not AL_STOPPED and so survive.
  void Prune(Voice& voice) {
    std::erase_if(voice.shots, [](const Shot& shot) {
      if (State(shot.source) != AL_STOPPED) return false;
      alDeleteSources(1, &shot.source);
      return true;
    });
  }

  static void Release(Voice& voice) {
    if (voice.source) {
      alSourceStop(voice.source);
      alDeleteSources(1, &voice.source);
    }
    for (const Shot& shot : voice.shots) alDeleteSources(1, &shot.source);
    // Emptied so that no deleted source name is left behind in the voice.
    voice = Voice{};
  }

  Voice* Find(uint32_t id) {
    auto it = _voices.find(id);
    return it == _voices.end() ? nullptr : &it->second;
  }

  ALCdevice* _device;
  ALCcontext* _context;
  LPALCDEVICEPAUSESOFT _pauseDevice = nullptr;
  LPALCDEVICERESUMESOFT _resumeDevice = nullptr;
  std::unordered_map<uint32_t, Voice> _voices;
  std::unordered_map<const AudioClip*, ClipBuffer> _buffers;
  uint32_t _nextVoice = 1;
  bool _warnedSources = false;
};

}  // namespace

// Each failure undoes the steps before it and gives nullptr; on success the backend takes over the
// device and context and releases both in its destructor.
std::unique_ptr<AudioBackend> OpenOpenAL() {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) return nullptr;
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
  }
  const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  // The name may be null, which a std::string cannot be built from.
  Log::Info(std::string("Sound plays through OpenAL on \"") + (name ? name : "?") + "\"");
  return std::make_unique<OpenALBackend>(device, context);
}

}  // namespace dh::detail
