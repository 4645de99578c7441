/*
 * Feeds a recording back into an engine and checks that the game answers as it did before.
 * NextFrame walks the entries: it feeds the inputs and commands that precede a frame, then hands
 * out the steps of the next frame line one call at a time. Meanwhile a signal handler collects the
 * sounds the game starts. Finish feeds what followed the last frame and compares frame count,
 * sounds, store and events with the recorded end. The recording and the engine are held by
 * reference and must outlive the replay.
 */
#include "app/session_replay.h"

#include <ostream>

#include "app/scenario.h"
#include "app/session_recorder.h"
#include "platform/engine/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/engine/json.h"
#include "platform/engine/time.h"
#include "sdk/standins.h"

namespace dh::app {
namespace {

using OrderedJson = sdk::OrderedJson;

std::string Text(const OrderedJson& json) { return DumpJson(json); }

// The type is part of the text, so that a value which changed only from int to float still reads
// as a difference.
std::string ValueText(const StoredValue& value) {
  if (auto* i = std::get_if<int32_t>(&value)) return std::to_string(*i) + " (int)";
  if (auto* f = std::get_if<float>(&value)) return FloatText(*f) + " (float)";
  return Text(OrderedJson(std::get<std::string>(value))) + " (text)";
}

// The first difference between two stores, or empty.
std::string StoreDifference(const StoreSnapshot& recorded, const StoreSnapshot& now) {
  // Walks both lists in step, which works only when both are sorted by key in ascending order.
  // With A and C recorded and A and B now, A matches, then B sorts before C and is reported as
  // absent in the recording.
  size_t r = 0, n = 0;
  while (r < recorded.size() || n < now.size()) {
    // The size test comes first so that no key is read past the end; the loop condition guarantees
    // that the other list still has an entry.
    if (n == now.size() || (r < recorded.size() && recorded[r].first < now[n].first))
      return "\"" + recorded[r].first + "\" was " + ValueText(recorded[r].second) +
             " in the recording and is absent now";
    if (r == recorded.size() || now[n].first < recorded[r].first)
      return "\"" + now[n].first + "\" is " + ValueText(now[n].second) +
             " now and was absent in the recording";
    if (recorded[r].second != now[n].second)
      return "\"" + now[n].first + "\" was " + ValueText(recorded[r].second) +
             " in the recording and is " + ValueText(now[n].second) + " now";
    ++r;
    ++n;
  }
  return {};
}

// The first difference between two lists of lines, or empty.
template <class Lines>
std::string LinesDifference(const std::vector<OrderedJson>& recorded, const Lines& now,
                            const char* what) {
  // Runs to the end of the longer list, so a missing or extra line shows up against "none".
  // Positions in the message count from 1.
  for (size_t i = 0; i < recorded.size() || i < now.size(); ++i) {
    const std::string a = i < recorded.size() ? Text(recorded[i]) : "none";
    const std::string b = i < now.size() ? Text(now[i]) : "none";
    if (a != b)
      return std::string(what) + " " + std::to_string(i + 1) + " was " + a +
             " in the recording and is " + b + " now";
  }
  return {};
}

}  // namespace

SessionReplay::SessionReplay(Engine& engine, const Recording& recording, std::ostream& out,
                             std::ostream& err)
    : _engine(engine), _recording(recording), _out(out), _err(err) {
  _sound = AudioDevice::Started().Connect([this](const SoundStart& sound) {
    OrderedJson line = SoundLine(sound);
    // Finish adds the frame to the recorded sounds in the same way; the two are compared as text,
    // so both sides must be built alike.
    line["frame"] = Time::FrameCount();
    _sounds.push_back(std::move(line));
  });
}

SessionReplay::~SessionReplay() = default;

// Feeds the inputs and commands recorded for `frame` (the next to run).
bool SessionReplay::FeedUpTo(uint64_t frame) {
  // Stops at a frame line without consuming it, leaving it for NextFrame. Running out of entries
  // also returns true; only an entry for another frame returns false.
  while (_next < _recording.entries.size()) {
    const SessionEntry& entry = _recording.entries[_next];
    if (entry.kind == SessionEntry::Kind::Frames) return true;
    ++_next;
    // Sounds are results, not input; Finish reads them from the recording separately.
    if (entry.kind == SessionEntry::Kind::Sound) continue;
    if (entry.frame != frame) {
      _err << "replay: a line for frame " << entry.frame << " comes where frame " << frame
           << " is next; the recording does not follow on\n";
      _broken = true;
      return false;
    }
    if (entry.kind == SessionEntry::Kind::Input) {
      InputFeed::Feed(entry.input);
      continue;
    }
    // A command that fails now is reported but does not stop the replay or set _broken; its effect
    // shows only if the final comparison finds a difference.
    if (const std::string why = RunDeveloperCommand(_engine, entry.command); !why.empty())
      _err << "replay: the recorded command \"" << entry.command << "\" before frame " << frame
           << " did not pass now: " << why << "\n";
  }
  return true;
}

// A frame line with count 3 loaded at the start sets _framesLeft to 3 and the loop goes round to
// return its step. The next two calls return the same step without reading entries, and the one
// after that feeds the entries for frame 4.
std::optional<double> SessionReplay::NextFrame() {
  while (!_broken && !_engine.QuitRequested()) {
    if (_framesLeft > 0) {
      --_framesLeft;
      ++_framesRun;
      return _seconds;
    }
    // When FeedUpTo succeeds and entries remain, the one at _next is a frame line, so its count
    // and seconds can be read without checking the kind.
    if (!FeedUpTo(_framesRun + 1) || _next >= _recording.entries.size()) return std::nullopt;
    const SessionEntry& frames = _recording.entries[_next++];
    _framesLeft = frames.count;
    _seconds = frames.seconds;
  }
  return std::nullopt;
}

int SessionReplay::Finish() {
  FeedUpTo(_framesRun + 1);
  if (_broken) return kReplayDiffers;
  if (!_recording.end) {
    _out << "replay: played " << _framesRun
         << " frames; the recording has no end state (the session stopped without one), so "
            "nothing is compared\n";
    return kScenarioPassed;
  }
  const SessionEnd& end = *_recording.end;
  std::vector<OrderedJson> recordedSounds;
  for (const SessionEntry& entry : _recording.entries)
    if (entry.kind == SessionEntry::Kind::Sound) {
      OrderedJson line = entry.sound;
      line["frame"] = entry.frame;
      recordedSounds.push_back(std::move(line));
    }
  std::vector<OrderedJson> events;
  if (const sdk::StandIns* sdks = sdk::StandIns::Current())
    events.assign(sdks->Events().Lines().begin(), sdks->Events().Lines().end());
  const StoreSnapshot store = CurrentStore();
  std::vector<std::string> differences;
  if (_framesRun != end.frames)
    differences.push_back("the recording ran " + std::to_string(end.frames) +
                          " frames and the replay " + std::to_string(_framesRun));
  // The store text carries its prefix even when nothing differs, so "store: " alone means equal
  // and is filtered out. Each comparison adds one message at most.
  for (std::string difference : {LinesDifference(recordedSounds, _sounds, "sound"),
                                 "store: " + StoreDifference(end.store, store),
                                 LinesDifference(end.events, events, "event")})
    if (!difference.empty() && difference != "store: ") differences.push_back(difference);
  for (const std::string& difference : differences) _err << "replay: " << difference << "\n";
  if (!differences.empty()) return kReplayDiffers;
  _out << "replay: the same as the recording: " << _framesRun << " frames, " << _sounds.size()
       << " sounds, " << store.size() << " stored values, " << events.size() << " events\n";
  return kScenarioPassed;
}

// NextFrame has already counted the frame and fed its inputs when it returns a step, so each step
// must be followed by exactly one engine frame.
int ReplayHeadless(Engine& engine, const Recording& recording, std::ostream& out,
                   std::ostream& err) {
  SessionReplay replay(engine, recording, out, err);
  while (const std::optional<double> seconds = replay.NextFrame()) engine.Frame(*seconds);
  return replay.Finish();
}

}  // namespace dh::app
