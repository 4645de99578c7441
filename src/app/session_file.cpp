/*
 * Turns a session into lines of JSON and back. ParseRecording takes the first non-blank line as
 * the header, then offers each later line to ReadEnd before ReadEntry, so that no entry is
 * accepted once the end has begun. RecordingWriter produces the same shapes but checks no order
 * itself: its caller must call Open, Header, the entries and End in turn. The header's store and
 * the end's store share StoreJson and StoreFromJson. A bad line fails the whole reading, with
 * ParseRecording adding its number and ReadRecording the path.
 */
#include "app/session_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "platform/engine/files.h"

namespace dh::app {
namespace {

using OrderedJson = sdk::OrderedJson;

// Written into the header and the only number accepted back. The message in HeaderFromJson spells
// it out, so the two must change together.
constexpr int kVersion = 1;

// Serves both directions, InputKindName when writing and InputFromJson when reading. Changing a
// name makes recordings that use the old one unreadable, and a kind left out would be written as
// "" and refused on reading.
constexpr std::pair<FedInput::Kind, const char*> kInputKinds[] = {
    {FedInput::Kind::PointerDown, "down"}, {FedInput::Kind::PointerMove, "move"},
    {FedInput::Kind::PointerUp, "up"},     {FedInput::Kind::PointerCancel, "cancel"},
    {FedInput::Kind::Tap, "tap"},          {FedInput::Kind::KeyDown, "key down"},
    {FedInput::Kind::KeyUp, "key up"},
};

bool IsKey(FedInput::Kind kind) {
  return kind == FedInput::Kind::KeyDown || kind == FedInput::Kind::KeyUp;
}

std::string Dump(const OrderedJson& json) { return DumpJson(json); }

// A float written as a JSON number: float to double is exact, and the
// double's shortest text reads back as the same double.
double JsonNumber(float value) { return static_cast<double>(value); }

// One side of the recorded screen in pixels: a whole number from 1 to
// 32,768, else 0 (unusable). A number too large for an int, or a fraction,
// must not reach get<int>(), which would make an undefined cast of it.
int ScreenSide(const OrderedJson& json) {
  constexpr uint64_t kLargest = 1 << 15;
  // 720 passes, while 720.5, -1 and 40000 give 0, which HeaderFromJson then refuses.
  if (!json.is_number_unsigned() || json.get<uint64_t>() > kLargest) return 0;
  return static_cast<int>(json.get<uint64_t>());
}

bool ReadFloat(const OrderedJson& json, float& out) {
  if (!json.is_number()) return false;
  const double value = json.get<double>();
  // The range is checked before the cast, because casting a double beyond float's range, such as
  // 1e39, is undefined. `out` keeps its old value on failure.
  if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(value);
  return true;
}

OrderedJson InputJson(const FedInput& input) {
  OrderedJson json{{"kind", InputKindName(input.kind)}};
  if (IsKey(input.kind)) {
    json["key"] = KeyName(input.key);
    return json;
  }
  json["finger"] = input.pointerId;
  // A cancelled pointer has no position; InputFromJson likewise asks for none.
  if (input.kind != FedInput::Kind::PointerCancel) {
    json["x"] = JsonNumber(input.position.x);
    json["y"] = JsonNumber(input.position.y);
  }
  return json;
}

std::optional<FedInput> InputFromJson(const OrderedJson& json) {
  if (!json.is_object() || !json.contains("kind") || !json["kind"].is_string()) return std::nullopt;
  FedInput input;
  bool known = false;
  for (const auto& [kind, name] : kInputKinds)
    if (json["kind"] == name) {
      input.kind = kind;
      known = true;
    }
  // An unknown kind is refused before the fields are read, since the kind decides which ones are
  // required.
  if (!known) return std::nullopt;
  if (IsKey(input.kind)) {
    if (!json.contains("key") || !json["key"].is_string()) return std::nullopt;
    const std::optional<Key> key = KeyFromName(json["key"].get<std::string>());
    if (!key) return std::nullopt;
    input.key = *key;
    return input;
  }
  if (!json.contains("finger") || !json["finger"].is_number_integer()) return std::nullopt;
  const int64_t finger = json["finger"].get<int64_t>();
  // Fingers are numbered 0 to 9.
  if (finger < 0 || finger > 9) return std::nullopt;
  input.pointerId = static_cast<int>(finger);
  if (input.kind == FedInput::Kind::PointerCancel) return input;
  if (!json.contains("x") || !json.contains("y") || !ReadFloat(json["x"], input.position.x) ||
      !ReadFloat(json["y"], input.position.y))
    return std::nullopt;
  return input;
}

std::optional<SessionHeader> HeaderFromJson(const OrderedJson& json, std::string& error) {
  // A line that is no object gets end() here, so the test below refuses it along with a missing
  // version.
  const auto version = json.is_object() ? json.find("session") : json.end();
  if (version == json.end() || !version->is_number_integer() || *version != kVersion) {
    error = "this is not a recorded session of this version (its first line has no \"session\":1)";
    return std::nullopt;
  }
  SessionHeader header;
  // at() throws for a missing member and get<std::string>() for one of the wrong type, so one
  // handler covers the whole header.
  try {
    const OrderedJson& seed = json.at("seed");
    // get<uint64_t>() would quietly convert -3 or 7.5, so the type is checked first.
    if (!seed.is_number_unsigned()) throw std::invalid_argument("the seed is no whole number");
    header.seed = seed.get<uint64_t>();
    header.physics = json.at("physics").get<std::string>();
    header.language = json.at("language").get<std::string>();
    header.device = json.at("device").get<std::string>();
    header.clock = json.at("clock").get<std::string>();
    header.screen = {ScreenSide(json.at("screen").at(0)), ScreenSide(json.at("screen").at(1))};
    // Goes through text to turn the ordered document into a Json.
    header.sdk = Json::parse(Dump(json.at("sdk")));
  } catch (const std::exception& e) {
    error = std::string("the header is incomplete: ") + e.what();
    return std::nullopt;
  }
  if (header.screen.x < 1 || header.screen.y < 1 || !header.sdk.is_object()) {
    error = "the header's screen or SDK settings are not usable";
    return std::nullopt;
  }
  // A missing store becomes null, which StoreFromJson refuses with its own message: the store is
  // required, though it may be an empty object.
  std::optional<StoreSnapshot> store =
      StoreFromJson(json.contains("store") ? json["store"] : OrderedJson(), error);
  if (!store) return std::nullopt;
  header.store = std::move(*store);
  return header;
}

// 0 means missing or unusable, which works because ReadEntry accepts stamps only from 1 up.
uint64_t FrameOf(const OrderedJson& json) {
  const auto it = json.find("frame");
  return it != json.end() && it->is_number_unsigned() ? it->get<uint64_t>() : 0;
}

// One line between the header and the end; false when it is not one.
bool ReadEntry(const OrderedJson& json, SessionEntry& entry) {
  // Tested first because a frames line carries no "frame" stamp and would fail the check below.
  if (json.contains("frames")) {
    entry.kind = SessionEntry::Kind::Frames;
    const OrderedJson& count = json["frames"];
    // The chain fills in the entry as it checks it. A step of 0 seconds is allowed, a negative one
    // or a count of 0 is not.
    return count.is_number_unsigned() && json.contains("dt") &&
           ReadFloat(json["dt"], entry.seconds) && entry.seconds >= 0 &&
           (entry.count = count.get<uint64_t>()) > 0;
  }
  // A line that is no object also ends here: contains() and find() come up empty on it, leaving
  // the frame at 0.
  entry.frame = FrameOf(json);
  if (entry.frame == 0) return false;
  if (json.contains("input")) {
    entry.kind = SessionEntry::Kind::Input;
    const std::optional<FedInput> input = InputFromJson(json["input"]);
    if (input) entry.input = *input;
    return input.has_value();
  }
  if (json.contains("command") && json["command"].is_string()) {
    entry.kind = SessionEntry::Kind::Command;
    entry.command = json["command"].get<std::string>();
    return true;
  }
  if (json.contains("sound") && json["sound"].is_object()) {
    entry.kind = SessionEntry::Kind::Sound;
    entry.sound = json["sound"];
    return true;
  }
  return false;
}

// The end lines; false when `json` is none of them.
bool ReadEnd(const OrderedJson& json, std::optional<SessionEnd>& end, std::string& error) {
  // True means only that the line belongs to the end; it may still be bad, which shows in `error`,
  // so the caller must look at both.
  if (json.contains("end")) {
    end.emplace();
    // value() throws on anything but an object, hence the check before it.
    const OrderedJson& frames =
        json["end"].is_object() ? json["end"].value("frames", OrderedJson()) : OrderedJson();
    if (!frames.is_number_unsigned()) error = "the end line has no frame count";
    if (frames.is_number_unsigned()) end->frames = frames.get<uint64_t>();
    return true;
  }
  // The store and event lines count only after an end line; before it they go on to ReadEntry.
  if (!end) return false;
  if (json.contains("endStore")) {
    std::optional<StoreSnapshot> store = StoreFromJson(json["endStore"], error);
    if (store) end->store = std::move(*store);
    return true;
  }
  if (json.contains("endEvent") && json["endEvent"].is_object()) {
    end->events.push_back(json["endEvent"]);
    return true;
  }
  return false;
}

}  // namespace

std::string FloatText(float value) {
  char text[32];
  // to_chars ignores the locale and picks the shortest text for a float: 0.1f gives "0.1", where
  // its exact double would give 0.10000000149011612. 32 characters are enough for any float.
  auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return std::string(text, end);
}

const char* InputKindName(FedInput::Kind kind) {
  for (const auto& [k, name] : kInputKinds)
    if (k == kind) return name;
  return "";
}

OrderedJson StoreJson(const StoreSnapshot& store) {
  OrderedJson json = OrderedJson::object();
  for (const auto& [key, value] : store) {
    // The type's name is stored with the value, so an int 0 and a float 0 stay distinct. The last
    // branch expects text: a further type in StoredValue would make std::get throw until it has a
    // branch here and in StoreFromJson.
    if (auto* i = std::get_if<int32_t>(&value))
      json[key] = {{"int", *i}};
    else if (auto* f = std::get_if<float>(&value))
      json[key] = {{"float", FloatText(*f)}};
    else
      json[key] = {{"text", std::get<std::string>(value)}};
  }
  return json;
}

std::optional<StoreSnapshot> StoreFromJson(const OrderedJson& json, std::string& error) {
  if (!json.is_object()) {
    error = "a stored-values record is not an object";
    return std::nullopt;
  }
  StoreSnapshot store;
  for (const auto& item : json.items()) {
    const std::string& key = item.key();
    const auto& typed = item.value();
    const auto bad = [&] {
      error = "the stored value of \"" + key +
              "\" is not {\"int\": N}, {\"float\": \"N\"} or {\"text\": \"T\"}";
      return std::nullopt;
    };
    // Exactly one member, so that the type is never ambiguous.
    if (!typed.is_object() || typed.size() != 1) return bad();
    const std::string& type = typed.begin().key();
    const OrderedJson& value = typed.begin().value();
    // The value is read as 64 bits and compared first, so 3000000000 is refused and not wrapped
    // into an int32_t.
    if (type == "int" && value.is_number_integer() &&
        value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
        value.get<int64_t>() <= std::numeric_limits<int32_t>::max()) {
      store.emplace_back(key, static_cast<int32_t>(value.get<int64_t>()));
    } else if (type == "float" && value.is_string()) {
      const std::string text = value.get<std::string>();
      float f = 0;
      auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), f);
      // The whole text must be used up: "1.5x" stops at the x and is refused, and "1e99" fails as
      // out of range.
      if (ec != std::errc() || ptr != text.data() + text.size()) return bad();
      store.emplace_back(key, f);
    } else if (type == "text" && value.is_string()) {
      store.emplace_back(key, value.get<std::string>());
    } else {
      return bad();
    }
  }
  return store;
}

StoreSnapshot CurrentStore() {
  // With no current store the snapshot is empty, the same as for a store without values.
  const KeyValueStore* store = KeyValueStore::Current();
  return store ? store->Snapshot() : StoreSnapshot{};
}

std::optional<Recording> ReadRecording(const std::string& path, std::string& error) {
  std::string why;
  const std::optional<std::string> text = ReadWholeFile(path, file_limits::kRecording, why);
  if (!text) {
    error = "cannot read " + path + ": " + why;
    return std::nullopt;
  }
  std::optional<Recording> recording = ParseRecording(*text, error);
  if (!recording) error = path + " " + error;
  return recording;
}

// `error` must come in empty: the check after ReadEnd takes any text in it as that line's failure.
std::optional<Recording> ParseRecording(std::string_view text, std::string& error) {
  Recording recording;
  bool headed = false;
  int number = 0;
  // `reason` may be `error` itself, as in fail(error); the new text is complete before it is
  // assigned.
  const auto fail = [&](const std::string& reason) {
    error = "line " + std::to_string(number) + ": " + reason;
    return std::nullopt;
  };
  while (!text.empty()) {
    // With no newline left, find gives npos and min turns it into the text's length, so a last
    // line without one is read too. The second min keeps remove_prefix within the text.
    const size_t lineEnd = std::min(text.find('\n'), text.size());
    const std::string_view line = text.substr(0, lineEnd);
    text.remove_prefix(std::min(lineEnd + 1, text.size()));
    ++number;
    // Blank lines are skipped after being counted, so reported numbers match the file's lines.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    OrderedJson json;
    try {
      json = OrderedJson::parse(line);
    } catch (const std::exception&) {
      return fail("not a JSON object");
    }
    if (!headed) {
      std::optional<SessionHeader> header = HeaderFromJson(json, error);
      if (!header) return fail(error);
      recording.header = std::move(*header);
      headed = true;
      continue;
    }
    if (ReadEnd(json, recording.end, error)) {
      if (!error.empty()) return fail(error);
      continue;
    }
    SessionEntry entry;
    // Once an end line has been read, only further end lines are accepted.
    if (recording.end || !ReadEntry(json, entry)) return fail("not a line of a recorded session");
    recording.entries.push_back(std::move(entry));
  }
  if (!headed) {
    error = "is empty";
    return std::nullopt;
  }
  return recording;
}

bool RecordingWriter::Open(const std::string& path, std::string& error) {
  // An existing file is emptied. Binary mode keeps '\n' a single byte on every platform.
  _out.open(path, std::ios::binary | std::ios::trunc);
  if (!_out) error = "cannot write " + path;
  return _out.is_open();
}

void RecordingWriter::Line(const OrderedJson& line) {
  // Without an open file the writer does nothing, so Header, Entry and End may be called
  // regardless.
  if (!_out.is_open()) return;
  _out << Dump(line) << '\n';
  _out.flush();
}

void RecordingWriter::Header(const SessionHeader& h) {
  // A braced list becomes an object only when each element is a pair starting with a string, so
  // the two screen numbers become an array, as HeaderFromJson expects.
  Line({{"session", kVersion},
        {"seed", h.seed},
        {"physics", h.physics},
        {"language", h.language},
        {"device", h.device},
        {"clock", h.clock},
        {"screen", {h.screen.x, h.screen.y}},
        {"store", StoreJson(h.store)},
        {"sdk", OrderedJson::parse(DumpJson(h.sdk))}});
}

void RecordingWriter::Entry(const SessionEntry& e) {
  // Each kind writes only its own fields. A new kind needs a case here and a branch in ReadEntry,
  // or it is silently left out.
  switch (e.kind) {
    case SessionEntry::Kind::Frames:
      Line({{"frames", e.count}, {"dt", JsonNumber(e.seconds)}});
      break;
    case SessionEntry::Kind::Input:
      Line({{"frame", e.frame}, {"input", InputJson(e.input)}});
      break;
    case SessionEntry::Kind::Command: Line({{"frame", e.frame}, {"command", e.command}}); break;
    case SessionEntry::Kind::Sound: Line({{"frame", e.frame}, {"sound", e.sound}}); break;
  }
}

void RecordingWriter::End(const SessionEnd& end) {
  // Must come first, as ReadEnd refuses the store and events before it. The double braces matter:
  // with one pair, "frames" and the count would become an array.
  Line({{"end", {{"frames", end.frames}}}});
  Line({{"endStore", StoreJson(end.store)}});
  for (const OrderedJson& event : end.events) Line({{"endEvent", event}});
}

}  // namespace dh::app
