/*
 * Translates a recording into the text of a scenario. The starting clock, store and changed SDK
 * settings come first, then inputs and commands between frame counts, then expectations taken from
 * the recorded end state. Entries are gathered in batches, and frames are added up until the next
 * batch begins, so neighbouring frame lines become one. Only frames of the script's own length can
 * be expressed; any other length makes the conversion fail. WriteSessionScript builds the whole
 * text before it touches the output file.
 */
#include "app/session_script.h"

#include <fstream>
#include <sstream>

#include "app/event_lines.h"
#include "flow/local_clock.h"
#include "platform/engine/input.h"
#include "platform/engine/json.h"
#include "platform/engine/log.h"
#include "platform/engine/ui.h"
#include "sdk/settings.h"

namespace dh::app {
namespace {

// Frames as the engine takes a scenario's: a 60th of a second as a float.
const float kScriptFrame = static_cast<float>(1.0 / 60.0);

std::string Number(float value) { return FloatText(value); }

// The form for `set store` lines, with the type in front: a float 5 becomes "float 5".
// ExpectedValue leaves the type word out for `expect store` lines, so the two are not
// interchangeable.
std::string TypedValue(const StoredValue& value) {
  if (auto* i = std::get_if<int32_t>(&value)) return "int " + std::to_string(*i);
  if (auto* f = std::get_if<float>(&value)) return "float " + FloatText(*f);
  return "text " + JsonText(sdk::OrderedJson(std::get<std::string>(value)));
}

std::string ExpectedValue(const StoredValue& value) {
  if (auto* i = std::get_if<int32_t>(&value)) return std::to_string(*i);
  if (auto* f = std::get_if<float>(&value)) return FloatText(*f);
  return JsonText(sdk::OrderedJson(std::get<std::string>(value)));
}

// `sdk KEY VALUE` lines for every setting the recorded document holds other
// than the built-in defaults: a whole value where the defaults lack the key,
// the differing fields where both hold an object.
void SettingLines(const Json& recorded, const Json& builtIn, const std::string& prefix,
                  std::ostream& out) {
  // Nested keys are joined with dots. If the recording holds b = 1 and c = 2 under a, and the
  // defaults hold b = 1 and c = 3 there, the only line is "sdk a.c 2". Keys found only in the
  // defaults are not visited and give no line.
  for (const auto& [key, value] : recorded.items()) {
    const std::string path = prefix.empty() ? key : prefix + "." + key;
    // For defaults that are not an object this iterator is only a placeholder; both conditions
    // below test is_object before they use it.
    const auto base = builtIn.is_object() ? builtIn.find(key) : builtIn.end();
    if (builtIn.is_object() && base != builtIn.end() && base->is_object() && value.is_object()) {
      SettingLines(value, *base, path, out);
    } else if (!builtIn.is_object() || base == builtIn.end() || *base != value) {
      out << "sdk " << path << " " << DumpJson(value) << "\n";
    }
  }
}

// Writes the inputs and commands of one frame's batch.
class InputLines {
 public:
  explicit InputLines(std::ostream& out) : _out(out) {}

  void Write(const std::vector<const SessionEntry*>& batch) {
    for (size_t i = 0; i < batch.size(); ++i) {
      const SessionEntry& entry = *batch[i];
      if (entry.kind == SessionEntry::Kind::Command) {
        _out << entry.command << "\n";
        continue;
      }
      const FedInput& in = entry.input;
      // A key that goes down and up between the same two frames is a press.
      if (in.kind == FedInput::Kind::KeyDown && i + 1 < batch.size() &&
          batch[i + 1]->kind == SessionEntry::Kind::Input &&
          batch[i + 1]->input.kind == FedInput::Kind::KeyUp && batch[i + 1]->input.key == in.key) {
        _out << "key " << KeyName(in.key) << "\n";
        // Skips the release that the press line already covers.
        ++i;
        continue;
      }
      Input(in);
    }
  }

  bool Drifts() const { return _drifts; }

 private:
  void Input(const FedInput& in) {
    switch (in.kind) {
      case FedInput::Kind::KeyDown: _out << "key " << KeyName(in.key) << " down\n"; return;
      case FedInput::Kind::KeyUp: _out << "key " << KeyName(in.key) << " up\n"; return;
      case FedInput::Kind::PointerCancel:
        _out << "touch cancel";
        if (in.pointerId != 0) _out << " " << in.pointerId;
        _out << "\n";
        return;
      default: break;
    }
    const char* phase = in.kind == FedInput::Kind::PointerDown   ? "down"
                        : in.kind == FedInput::Kind::PointerMove ? "move"
                        : in.kind == FedInput::Kind::PointerUp   ? "up"
                                                                 : "tap";
    // A touch is written in reference pixels; on another screen size the
    // way back to screen pixels may round differently.
    const glm::vec2 reference = Ui::ScreenToReference(in.position);
    // The comparison is exact and the flag is never reset, so a single touch that does not survive
    // the round trip makes Drifts() true for the whole script.
    if (Ui::ReferenceToScreen(reference) != in.position) _drifts = true;
    _out << "touch " << phase << " " << Number(reference.x) << " " << Number(reference.y);
    // Pointer 0 is left out for down, move and up, but a tap has its pointer written even when it
    // is 0.
    if (in.pointerId != 0 || in.kind == FedInput::Kind::Tap) _out << " " << in.pointerId;
    _out << "\n";
  }

  std::ostream& _out;
  bool _drifts = false;
};

}  // namespace

// The script argument is assigned only at the very end, so a failure leaves the caller's text as
// it was.
bool SessionScript(const Recording& recording, std::string& script, std::string& error) {
  const SessionHeader& h = recording.header;
  std::ostringstream out;
  out << "# A recorded session as a scenario. Run it on a fresh profile with the\n"
      << "# session's seed, physics library and language:\n"
      << "#   drillhead --headless --profile EMPTY_DIR --seed " << h.seed << " --physics "
      << h.physics << " --lang " << h.language << " --script THIS_FILE\n";
  // A clock text that does not parse gives no `set clock` line, and the conversion goes on without
  // it.
  if (const auto start = LocalClock::ParseInvariant(h.clock)) {
    const std::string iso = LocalClock::FormatInvariant(*start);
    out << "set clock " << iso << "\n";
  }
  for (const auto& [key, value] : h.store)
    out << "set store " << key << " " << TypedValue(value) << "\n";
  SettingLines(h.sdk, sdk::BuiltInDocument(), "", out);

  // Has to come before any touch is written, since the conversion to reference pixels depends on
  // the screen size. The size is not restored afterwards.
  Device::SetScreenSize(h.screen);
  InputLines inputs(out);
  uint64_t framesOwed = 0;
  uint64_t frame = 0;
  // Holds pointers into recording.entries, which stay valid because the recording is not changed
  // here.
  std::vector<const SessionEntry*> batch;
  // Writes the owed frames and leaves the count at zero: 8000 frames become lines of 3600, 3600
  // and 800. Taking the minimum in the subtraction as well keeps the unsigned count from wrapping
  // on the last line.
  const auto writeFrames = [&] {
    constexpr uint64_t kMinute = 3600;  // a line per minute of play at most
    for (; framesOwed > 0; framesOwed -= std::min(framesOwed, kMinute))
      out << "frames " << std::min(framesOwed, kMinute) << "\n";
  };
  for (const SessionEntry& entry : recording.entries) {
    if (entry.kind == SessionEntry::Kind::Sound) continue;
    if (entry.kind == SessionEntry::Kind::Frames) {
      // Compared exactly, because a script cannot state another step length. The message names the
      // first frame of the offending line, one past the frames counted so far.
      if (entry.seconds != kScriptFrame) {
        error = "frame " + std::to_string(frame + 1) + " lasted " + FloatText(entry.seconds) +
                " s; a script runs frames of a 60th of a second";
        return false;
      }
      inputs.Write(batch);
      batch.clear();
      framesOwed += entry.count;
      frame += entry.count;
      continue;
    }
    // The first entry of a batch writes the frames that ran before it. Frame lines of 600 and 40,
    // a key, then 10 more frames give "frames 640", the key's line and "frames 10".
    if (batch.empty()) writeFrames();
    batch.push_back(&entry);
  }
  // At most one of these two calls writes something: a batch still waiting here wrote the owed
  // frames when it began, and a frame line after it would have emptied it.
  writeFrames();
  inputs.Write(batch);
  if (inputs.Drifts())
    Log::Warning(
        "Some touches of this session do not land on the same screen pixels when written "
        "in reference pixels (its screen was " +
        std::to_string(h.screen.x) + " x " + std::to_string(h.screen.y) +
        "); the script may drift from the session");

  if (const std::optional<SessionEnd>& end = recording.end) {
    out << "# How the session ended: every stored value and every statistics event.\n";
    for (const auto& [key, value] : end->store)
      out << "expect store " << key << " = " << ExpectedValue(value) << "\n";
    // A key deleted during the session is missing from the end store, so the loop above says
    // nothing about it; this one expects its absence.
    for (const auto& [key, value] : h.store) {
      bool kept = false;
      for (const auto& [endKey, endValue] : end->store) kept = kept || endKey == key;
      if (!kept) out << "expect store " << key << " = <absent>\n";
    }
    for (const sdk::OrderedJson& event : end->events)
      out << "expect event " << EventName(event) << " " << JsonText(EventPayload(event)) << "\n";
  } else {
    out << "# The session stopped without its end state: nothing to expect.\n";
  }
  script = out.str();
  return true;
}

bool WriteSessionScript(const Recording& recording, const std::string& path) {
  std::string script, error;
  if (!SessionScript(recording, script, error)) {
    Log::Error("The recording cannot be written as a script: " + error);
    return false;
  }
  // Opening truncates the file, so a recording that was refused above leaves an existing script
  // untouched.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  // The flush is part of the test because buffered text can still fail to reach the file after the
  // stream has accepted it.
  if (!(file << script) || !file.flush()) {
    Log::Error("The script cannot be written to " + path);
    return false;
  }
  Log::Info("Wrote the recorded session as a scenario: " + path);
  return true;
}

}  // namespace dh::app
