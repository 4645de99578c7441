/*
 * Decodes WAVE files into shared clips, builds sound entries from tables, and plays clips through
 * sources. Each source gets a voice from the audio backend in Awake and refers to it by number, 0
 * meaning none; its settings are kept in the source and passed on to the voice. Listener and
 * device calls go to the running engine's AudioSystem. Without one, setters do nothing to the
 * sound and getters return defaults.
 */
#include "platform/engine/audio.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "audio/audio_system.h"
#include "audio/null_audio.h"
#include "platform/engine/assets.h"
#include "platform/engine/files.h"
#include "platform/engine/log.h"
#include "platform/engine/table_reader.h"
#include "platform/engine/time.h"

namespace dh {

// --- Clips ---

namespace {

// Goes from the last byte to the first, as the lowest comes first in the file: 44 AC 00 00 gives
// 0xAC44, or 44100. The caller must make sure that the bytes exist; size is at most 4. The
// unsigned cast keeps bytes above 127 from turning negative.
uint32_t ReadLE(std::string_view bytes, size_t at, int size) {
  uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i)
    value = (value << 8) | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
  return value;
}

AudioClipPtr Refuse(const std::string& name, const std::string& reason) {
  Log::Error("Sound \"" + name + "\" could not be read: " + reason);
  return nullptr;
}

}  // namespace

AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<int16_t> samples)
    : _name(std::move(name)),
      _frequency(std::max(1, frequency)),
      _channels(std::clamp(channels, 1, 2)),
      _samples(std::move(samples)) {
  // Cuts an incomplete last frame, using the clamped channel count: 7 stereo samples become 6.
  _samples.resize(_samples.size() / static_cast<size_t>(_channels) * _channels);
}

AudioClipPtr AudioClip::FromSamples(std::string name, int frequency, int channels,
                                    std::vector<int16_t> samples) {
  return std::make_shared<AudioClip>(std::move(name), frequency, channels, std::move(samples));
}

// Collects the format and the sample bytes from the chunks first and judges them afterwards, so
// the chunks may come in either order. A refused file logs its reason and gives nullptr.
AudioClipPtr AudioClip::Decode(std::string_view bytes, const std::string& name) {
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
    return Refuse(name, "not a RIFF WAVE file");
  int channels = 0, frequency = 0, bits = 0, format = 0;
  std::string_view data;
  bool haveData = false;
  // Chunks are walked with their sizes checked against what is left, so a
  // truncated or lying header cannot read past the end.
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const std::string_view id = bytes.substr(at, 4);
    const size_t size = ReadLE(bytes, at + 4, 4);
    const size_t body = at + 8;
    // The loop condition guarantees that body is not past the end, so the subtraction cannot wrap
    // around.
    const size_t available = std::min(size, bytes.size() - body);
    if (id == "fmt ") {
      if (available < 16) return Refuse(name, "format chunk too short");
      format = static_cast<int>(ReadLE(bytes, body, 2));
      channels = static_cast<int>(ReadLE(bytes, body + 2, 2));
      frequency = static_cast<int>(ReadLE(bytes, body + 4, 4));
      bits = static_cast<int>(ReadLE(bytes, body + 14, 2));
      // 0xFFFE marks the extensible format, where the real format code is the first two bytes of
      // the sub-format at offset 24; hence the 26 bytes needed.
      if (format == 0xFFFE && available >= 26)
        format = static_cast<int>(ReadLE(bytes, body + 24, 2));
    } else if (id == "data") {
      // A data chunk cut short still plays as far as its bytes go.
      data = bytes.substr(body, available);
      haveData = true;
    }
    // A chunk claiming more than is left must be the last one; stopping here also keeps the sum
    // below from overflowing.
    if (size > bytes.size() - body) break;
    // A chunk of 5 bytes with its body at 20 is followed by the next header at 26, not 25.
    at = body + size + (size & 1);  // chunks are padded to even sizes
  }
  // A file without a format chunk ends here too, its format still being 0.
  if (format != 1 || bits != 16) return Refuse(name, "only 16-bit PCM is supported");
  if (channels < 1 || channels > 2) return Refuse(name, "only mono or stereo is supported");
  if (frequency < 1 || frequency > 384000) return Refuse(name, "sample rate out of range");
  if (!haveData) return Refuse(name, "no sample data");
  // An odd last byte is dropped: 5 bytes make 2 samples.
  std::vector<int16_t> samples(data.size() / 2);
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<int16_t>(ReadLE(data, i * 2, 2));
  return FromSamples(name, frequency, channels, std::move(samples));
}

// Clips are shared by path and kept until the program ends. Failures are not remembered, so a bad
// path is read and logged again at each call.
AudioClipPtr AudioClip::Load(const std::string& relativePath) {
  static std::unordered_map<std::string, AudioClipPtr> cache;
  if (auto it = cache.find(relativePath); it != cache.end()) return it->second;
  std::string error;
  std::optional<std::string> bytes = Assets::Read(relativePath, file_limits::kSound, error);
  if (!bytes) return Refuse(relativePath, error);
  AudioClipPtr clip = Decode(*bytes, relativePath);
  if (clip) cache.emplace(relativePath, clip);
  return clip;
}

namespace {

// One entry of a sound table as the file writes it: "files", or else one
// "file", named from the table's own folder.
struct SoundRecord {
  std::string file;
  std::vector<std::string> files;
  bool loop = false;
  float volume = 1.0f;

  template <class F>
  void Fields(F&& field) {
    field("file", file);
    field("files", files);
    field("loop", loop);
    field("volume", volume, table::Range{0, 1});
  }
};

struct SoundTableFile {
  std::map<std::string, SoundRecord> clips;

  template <class F>
  void Fields(F&& field) {
    field("clips", clips, table::Required);
  }
};

SoundEntry LoadEntry(const SoundRecord& record, const std::string& folder) {
  SoundEntry sound;
  sound.loop = record.loop;
  sound.volume = record.volume;
  std::vector<std::string> files = record.files;
  // "file" counts only when "files" is empty.
  if (files.empty() && !record.file.empty()) files.push_back(record.file);
  // An unreadable file is left out and the rest stay, so an entry can end up with no clips at all.
  for (const std::string& file : files)
    if (AudioClipPtr clip = AudioClip::Load(folder + file)) sound.clips.push_back(clip);
  return sound;
}

}  // namespace

// A field of the wrong type is one error line and keeps its default, so one
// typo silences nothing else; a table without clips runs the game silent.
std::map<std::string, SoundEntry> LoadSoundTable(const std::string& relativePath) {
  std::optional<std::string> text = Assets::ReadText(relativePath);
  if (!text) return {};
  return ReadSoundTable(*text, relativePath);
}

std::map<std::string, SoundEntry> ReadSoundTable(const std::string& text,
                                                 const std::string& relativePath) {
  std::map<std::string, SoundEntry> table;
  const SoundTableFile file = table::ReadTableText<SoundTableFile>(text, relativePath);
  const size_t slash = relativePath.find_last_of('/');
  // The slash is kept so that file names can be appended directly: "sounds/table.json" gives
  // "sounds/", and a path without a slash gives an empty folder.
  const std::string folder = slash == std::string::npos ? "" : relativePath.substr(0, slash + 1);
  for (const auto& [name, record] : file.clips) table.emplace(name, LoadEntry(record, folder));
  return table;
}

// --- The system ---

namespace detail {

AudioSystem* AudioSystem::Current() {
  Engine* engine = Engine::TryGet();
  return engine ? engine->GetSystem<AudioSystem>() : nullptr;
}

std::unique_ptr<AudioBackend> NullBackend() {
  return std::make_unique<NullAudioBackend>([] { return Time::RealtimeSinceStartupPrecise(); });
}

// Gives a silent backend when no device is wanted or none opens, so a missing device does not stop
// the game. An empty opener counts as a failed one; the warning appears only when a device was
// wanted.
std::unique_ptr<AudioBackend> AudioSystem::OpenBackend(bool tryDevice, const DeviceOpener& open) {
  if (tryDevice) {
    if (std::unique_ptr<AudioBackend> device = open ? open() : nullptr) return device;
    Log::Warning("No sound device could be opened; the game runs silent");
  }
  return NullBackend();
}

// Volume and mute are stored apart, so unmuting restores the level: 0.6 muted gives gain 0, and
// unmuted 0.6 again.
void AudioSystem::SetListener(float volume, bool muted) {
  _volume = std::clamp(volume, 0.0f, 1.0f);
  _muted = muted;
  _backend->SetListenerGain(_muted ? 0.0f : _volume);
}

// Pauses are kept by reason, so lifting one leaves the others in force, and a reason given twice
// needs lifting once. The device is told only when the overall result changes.
void AudioSystem::SetPaused(const std::string& reason, bool paused) {
  const bool was = Paused();
  if (paused)
    _pauseReasons.insert(reason);
  else
    _pauseReasons.erase(reason);
  if (Paused() != was) _backend->SetDevicePaused(Paused());
}

}  // namespace detail

namespace {
detail::AudioBackend* Backend() {
  detail::AudioSystem* system = detail::AudioSystem::Current();
  return system ? &system->Backend() : nullptr;
}
}  // namespace

// --- Sources ---

AudioSource::~AudioSource() {
  // OnDestroy sets the voice to 0, so a voice released there is not destroyed a second time here.
  if (_voice == 0) return;
  if (detail::AudioBackend* backend = Backend()) backend->DestroyVoice(_voice);
}

// A non-zero voice means that Awake found a backend; Play and PlayOneShot count on this when they
// use Backend() without a test.
bool AudioSource::CanPlay() const { return _voice != 0 && _clip && IsActiveAndEnabled(); }

// The voice is not told, so a sound already playing goes on; the next Play uses the new clip.
void AudioSource::SetClip(AudioClipPtr clip) { _clip = std::move(clip); }

// The value is stored even without a voice, and Awake passes it on later. Configure takes all
// three settings together, so the other two are sent again unchanged.
void AudioSource::SetLoop(bool loop) {
  _loop = loop;
  if (detail::AudioBackend* backend = Backend(); backend && _voice)
    backend->Configure(_voice, {_loop, _volume, _pitch});
}

void AudioSource::SetVolume(float volume) {
  _volume = std::clamp(volume, 0.0f, 1.0f);
  if (detail::AudioBackend* backend = Backend(); backend && _voice)
    backend->Configure(_voice, {_loop, _volume, _pitch});
}

void AudioSource::SetPitch(float pitch) {
  // A device refuses pitch 0 (a standing machine's hum); the lowest pitch it
  // takes is as good as silent.
  _pitch = std::max(pitch, kMinimumPitch);
  if (detail::AudioBackend* backend = Backend(); backend && _voice)
    backend->Configure(_voice, {_loop, _volume, _pitch});
}

// Does nothing without a voice or a clip, or while disabled. Playing also ends a pause, and
// listeners of Started are told after the backend has begun.
void AudioSource::Play() {
  if (!CanPlay()) return;
  _paused = false;
  Backend()->Play(_voice, _clip, {_loop, _volume, _pitch});
  AudioDevice::Started().Raise(SoundStart{
      .source = this, .clip = _clip.get(), .loop = _loop, .volume = _volume, .pitch = _pitch});
}

void AudioSource::Stop() {
  // Forgetting the pause means that a later UnPause does nothing to the stopped voice.
  _paused = false;
  if (detail::AudioBackend* backend = Backend(); backend && _voice) backend->Stop(_voice);
}

void AudioSource::Pause() {
  detail::AudioBackend* backend = Backend();
  // Only a voice that is really playing can be paused, so UnPause never resumes something that was
  // not under way.
  if (!backend || !_voice || _paused || !backend->IsPlaying(_voice)) return;
  _paused = true;
  backend->SetPaused(_voice, true);
}

void AudioSource::UnPause() {
  detail::AudioBackend* backend = Backend();
  if (!backend || !_voice || !_paused) return;
  _paused = false;
  backend->SetPaused(_voice, false);
}

bool AudioSource::IsPlaying() const {
  detail::AudioBackend* backend = Backend();
  return backend && _voice && !_paused && backend->IsPlaying(_voice);
}

float AudioSource::Time() const {
  detail::AudioBackend* backend = Backend();
  return backend && _voice ? backend->Time(_voice) : 0.0f;
}

// Plays beside the source's own clip, leaving that clip and the pause flag untouched.
void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
  if (!clip || _voice == 0 || !IsActiveAndEnabled()) return;
  const float scale = std::clamp(volumeScale, 0.0f, 1.0f);
  Backend()->PlayOneShot(_voice, clip, scale);
  // The backend got the scale alone, since the voice already has the source's volume; the report
  // carries the product, such as 0.5 * 0.5 = 0.25.
  AudioDevice::Started().Raise(SoundStart{.source = this,
                                          .clip = clip.get(),
                                          .oneShot = true,
                                          .volume = _volume * scale,
                                          .pitch = _pitch});
}

void AudioSource::Awake() {
  if (detail::AudioBackend* backend = Backend()) {
    _voice = backend->CreateVoice();
    // Applies whatever was set before the voice existed.
    backend->Configure(_voice, {_loop, _volume, _pitch});
  }
}

void AudioSource::OnEnable() {
  // Play needs the voice, so this works only after Awake has created it.
  if (_playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  if (detail::AudioBackend* backend = Backend(); backend && _voice) backend->DestroyVoice(_voice);
  _voice = 0;
}

// --- Listener and device ---

float AudioListener::Volume() {
  detail::AudioSystem* system = detail::AudioSystem::Current();
  return system ? system->ListenerVolume() : 1.0f;
}

void AudioListener::SetVolume(float volume) {
  // SetListener sets volume and mute together, so the current mute is handed back to keep it;
  // SetMuted does the same with the volume.
  if (detail::AudioSystem* system = detail::AudioSystem::Current())
    system->SetListener(volume, system->Muted());
}

bool AudioListener::Muted() {
  detail::AudioSystem* system = detail::AudioSystem::Current();
  return system && system->Muted();
}

void AudioListener::SetMuted(bool muted) {
  if (detail::AudioSystem* system = detail::AudioSystem::Current())
    system->SetListener(system->ListenerVolume(), muted);
}

void AudioDevice::SetPaused(const std::string& reason, bool paused) {
  if (detail::AudioSystem* system = detail::AudioSystem::Current())
    system->SetPaused(reason, paused);
}

bool AudioDevice::IsPaused() {
  detail::AudioSystem* system = detail::AudioSystem::Current();
  return system && system->Paused();
}

Signal<AudioSource, const SoundStart&>& AudioDevice::Started() {
  if (detail::AudioSystem* system = detail::AudioSystem::Current()) return system->started;
  // Gives callers a valid signal to connect to even without an engine. Connections made to it do
  // not carry over to the signal of a system created later.
  static Signal<AudioSource, const SoundStart&> detached;  // no engine: nothing plays
  return detached;
}

std::string_view AudioDevice::BackendName() {
  detail::AudioSystem* system = detail::AudioSystem::Current();
  return system ? system->Backend().Name() : "null";
}

}  // namespace dh
