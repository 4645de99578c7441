#pragma once
// A recorded session on disk: one JSON object a line, written as the session
// goes (so a crash keeps everything up to it) and read back whole.
//
//   {"session":1,"seed":7,"physics":"box2d","language":"ZH-CN","device":"ChineseSimplified",
//    "clock":"2025-03-01 09:30:00","screen":[720,1280],"store":{...},"sdk":{...}}
//   {"frames":180,"dt":0.016666668}            180 frames of that real step
//   {"frame":181,"input":{"kind":"down","finger":1,"x":360,"y":200}}
//   {"frame":181,"command":"set store Money float 500"}
//   {"frames":60,"dt":0.016666668}
//   {"frame":230,"sound":{"path":"GameplaySounds","clip":"dig_01",...}}
//   {"end":{"frames":240}}
//   {"endStore":{"Money":{"float":"450"},"Level":{"int":0}}}
//   {"endEvent":{"source":"channel","kind":"custom","event":"self_start",...}}
//
// An input or a command stamped "frame": N comes in before frame N runs, in
// the order of the lines; the frame lines say how long each frame's real
// step was. The header holds what the session started from (the random
// seed, the physics library, the languages, the local clock, the screen, the
// whole store and the SDK stand-ins' settings); sound lines tell what the
// game played, and the end lines the store and the statistics events it
// ended with, for a replay to compare. Stored values are typed; floats are
// written as the shortest text that reads back as the same float.

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/input.h"
#include "platform/engine/json.h"
#include "platform/engine/key_value_store.h"
#include "sdk/json_lines.h"

namespace dh::app {

using StoreSnapshot = std::vector<std::pair<std::string, StoredValue>>;

struct SessionHeader {
  uint64_t seed = 0;
  std::string physics;   // "box2d" or "chipmunk"
  std::string language;  // the translation table's code of the texts' language
  std::string device;    // the device's language, by name
  std::string clock;     // the local clock at the first frame, "YYYY-MM-DD HH:MM:SS"
  glm::ivec2 screen{720, 1280};
  StoreSnapshot store;  // what the session began with
  Json sdk;             // the stand-ins' whole settings document
};

// One line between the header and the end.
struct SessionEntry {
  enum class Kind { Frames, Input, Command, Sound };
  Kind kind = Kind::Frames;
  uint64_t frame = 0;     // Input, Command, Sound: the frame it belongs to
  uint64_t count = 0;     // Frames: how many
  float seconds = 0;      // Frames: each one's real step
  FedInput input{};       // Input
  std::string command{};  // Command: a scenario line
  sdk::OrderedJson sound{};
};

struct SessionEnd {
  uint64_t frames = 0;
  StoreSnapshot store{};
  std::vector<sdk::OrderedJson> events{};
};

struct Recording {
  SessionHeader header;
  std::vector<SessionEntry> entries;
  std::optional<SessionEnd> end;  // absent when the session stopped without one
};

// Reads a recording; std::nullopt with the reason (and the line) in `error`.
std::optional<Recording> ReadRecording(const std::string& path, std::string& error);
// The same from the file's text.
std::optional<Recording> ParseRecording(std::string_view text, std::string& error);

// Writes a recording line by line, each flushed as it is written.
class RecordingWriter {
 public:
  // False with `error` set when the file cannot be created.
  bool Open(const std::string& path, std::string& error);
  bool IsOpen() const { return _out.is_open(); }
  void Header(const SessionHeader& header);
  void Entry(const SessionEntry& entry);
  void End(const SessionEnd& end);

 private:
  void Line(const sdk::OrderedJson& line);
  std::ofstream _out;
};

// The typed store as a recording writes it, and back.
sdk::OrderedJson StoreJson(const StoreSnapshot& store);
std::optional<StoreSnapshot> StoreFromJson(const sdk::OrderedJson& json, std::string& error);
// The whole store as it is now.
StoreSnapshot CurrentStore();

// A float as the shortest text that reads back as the same float.
std::string FloatText(float value);

// The names of input kinds in a recording ("down", "key up", ...).
const char* InputKindName(FedInput::Kind kind);

}  // namespace dh::app
