/*
 * Gathers what enters the running game and passes it to the recording writer in an order a replay
 * can follow. Signal handlers and Command queue inputs and commands, while sound starts collect in
 * a second list. BeginFrame joins frames of equal length into one run and closes that run before
 * writing the queued entries, stamped with the coming frame's number. Finish writes what is left
 * and the end state, after which nothing more is queued or written as a frame.
 */
#include "app/session_recorder.h"

#include "app/session_clock.h"
#include "kernel/localization/localization.h"
#include "platform/engine/audio.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/ui.h"
#include "sdk/standins.h"

namespace dh::app {
namespace {

SessionRecorder*& Installed() {
  static SessionRecorder* recorder = nullptr;
  return recorder;
}

// A long stretch without input is still written every ten seconds, so that
// a crash loses little.
constexpr uint64_t kMaxFramesPerLine = 600;

SessionHeader HeaderNow(const SessionStart& start) {
  SessionHeader header;
  header.seed = start.seed;
  header.physics = PhysicsBackendName(start.physics);
  header.language = Localization::LanguageCode();
  header.device = Device::LanguageName(Device::Language());
  header.clock = LocalClock::FormatInvariant(EngineClockStart().value_or(LocalClock::Now()));
  header.screen = Device::ScreenSize();
  header.store = CurrentStore();
  if (const sdk::StandIns* sdks = sdk::StandIns::Current()) header.sdk = sdks->SettingsDocument();
  return header;
}

}  // namespace

sdk::OrderedJson SoundLine(const SoundStart& sound) {
  const GameObject* object = sound.source ? sound.source->GetGameObject() : nullptr;
  return {{"path", object ? Ui::PathOf(object) : ""},
          {"clip", sound.clip ? sound.clip->Name() : ""},
          {"oneShot", sound.oneShot},
          {"loop", sound.loop},
          {"volume", static_cast<double>(sound.volume)},
          {"pitch", static_cast<double>(sound.pitch)}};
}

SessionRecorder::SessionRecorder(const std::string& path, const SessionStart& start) {
  // After a failed open the recorder neither installs itself nor connects to the signals; Failed()
  // then depends on the reason left in _error.
  if (!_writer.Open(path, _error)) return;
  _writer.Header(HeaderNow(start));
  Installed() = this;
  _input = InputFeed::Fed().Connect([this](const FedInput& input) {
    Pending({.kind = SessionEntry::Kind::Input, .input = input});
  });
  // A sound gets its frame number as it starts, while an input has to wait for BeginFrame to learn
  // which frame it precedes.
  _sound = AudioDevice::Started().Connect([this](const SoundStart& sound) {
    _observed.push_back({.kind = SessionEntry::Kind::Sound,
                         .frame = Time::FrameCount(),
                         .sound = SoundLine(sound)});
  });
  if (sdk::StandIns* sdks = sdk::StandIns::Current())
    _viewer = sdks->Screen().viewerActed.Connect([this](sdk::ViewerAction action) {
      Command(action == sdk::ViewerAction::Close ? "ads close" : "ads confirm");
    });
  Log::Info("Recording the session to " + path);
}

SessionRecorder::~SessionRecorder() {
  // A recorder that never installed itself must not clear the registration of another one.
  if (Installed() == this) Installed() = nullptr;
}

SessionRecorder* SessionRecorder::Current() { return Installed(); }

void SessionRecorder::Command(const std::string& line) {
  Pending({.kind = SessionEntry::Kind::Command, .command = line});
}

void SessionRecorder::Pending(SessionEntry entry) {
  if (!_finished) _pending.push_back(std::move(entry));
}

// Writes the run first and its sounds after it. The old step length may stay in _frames, because
// BeginFrame compares it only while the count is above zero.
void SessionRecorder::FlushFrames() {
  if (_frames.count > 0) _writer.Entry(_frames);
  for (const SessionEntry& sound : _observed) _writer.Entry(sound);
  _frames.count = 0;
  _observed.clear();
}

void SessionRecorder::BeginFrame() {
  if (_finished) return;
  const uint64_t frame = Time::FrameCount();
  const float seconds = Time::UnscaledDeltaTime();
  // The run has to end before these entries: a replay plays a whole run and then expects entries
  // for the frame after it. With ten frames in the run and FrameCount at 11, the file gets the run
  // of 10, then the entries marked 11, and a new run starts.
  if (!_pending.empty()) {
    FlushFrames();
    for (SessionEntry& entry : _pending) {
      entry.frame = frame;
      _writer.Entry(entry);
    }
    _pending.clear();
  }
  if (_frames.count > 0 && (_frames.seconds != seconds || _frames.count >= kMaxFramesPerLine))
    FlushFrames();
  _frames.seconds = seconds;
  ++_frames.count;
}

void SessionRecorder::Finish() {
  if (_finished || !_writer.IsOpen()) return;
  FlushFrames();
  const uint64_t frames = Time::FrameCount();
  // What came in after the last frame still counts (a stored value set at
  // the end of a script).
  for (SessionEntry& entry : _pending) {
    // A replay's Finish asks for entries of the frame after the last one run, so any other number
    // would make it report a broken recording.
    entry.frame = frames + 1;
    _writer.Entry(entry);
  }
  _pending.clear();
  SessionEnd end{.frames = frames, .store = CurrentStore()};
  if (const sdk::StandIns* sdks = sdk::StandIns::Current())
    for (const sdk::OrderedJson& line : sdks->Events().Lines()) end.events.push_back(line);
  _writer.End(end);
  _finished = true;
  Log::Info("The session's recording ends after " + std::to_string(frames) + " frames");
}

}  // namespace dh::app
