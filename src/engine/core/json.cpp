/*
 * Parses JSON text without letting parse errors escape as exceptions, and describes values briefly
 * for messages. Parse is TryParse with a logged warning that names the source. Both directions
 * guard against deep nesting: a parser callback stops the reading, and NestsWithin is asked before
 * a value is dumped.
 */
#include "platform/engine/json.h"

#include <stdexcept>

namespace dh {
namespace {

constexpr size_t kDescribedChars = 80;
constexpr int kDescribedDepth = 4;

// Whether `value` nests no deeper than `depth` more levels; stops early.
bool NestsWithin(const Json& value, int depth) {
  if (!value.is_structured()) return true;
  // With depth 1, [1] fits, but [[1]] does not: the inner list arrives here with depth 0, and even
  // an empty one would fail.
  if (depth == 0) return false;
  for (const Json& child : value)
    if (!NestsWithin(child, depth - 1)) return false;
  return true;
}

// Cut at a character boundary, so the line stays valid UTF-8.
std::string Shortened(std::string text) {
  if (text.size() <= kDescribedChars) return text;
  // The limit counts bytes. If a two-byte character fills bytes 79 and 80, byte 80 is a
  // continuation byte, so the cut moves back to 79 and drops the character whole.
  size_t end = kDescribedChars;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return text + "…";
}

}  // namespace

std::optional<Json> JsonUtility::TryParse(const std::string& text, std::string* error) {
  const Json::parser_callback_t depthLimit = [](int depth, Json::parse_event_t, Json&) {
    // Throwing ends the parse at once, whereas returning false would only discard the value and
    // read on. The handler below turns it into an error text.
    if (depth > kMaxDepth)
      throw std::length_error("nested deeper than " + std::to_string(kMaxDepth) + " levels");
    return true;
  };
  try {
    return Json::parse(text, depthLimit);
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

std::optional<Json> JsonUtility::Parse(const std::string& text, const std::string& what) {
  std::string error;
  std::optional<Json> json = TryParse(text, &error);
  if (!json) Log::Warning("Malformed JSON in " + what + ": " + error);
  return json;
}

std::string JsonUtility::Describe(const Json& value) {
  if (!NestsWithin(value, kDescribedDepth))
    return std::string(value.is_array() ? "a list" : "an object") + " nested too deep to show";
  return Shortened(DumpJson(value));
}

}  // namespace dh
