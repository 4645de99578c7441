#pragma once
// JSON for plain records, on nlohmann-json. A record type makes itself
// readable and writable with NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT
// (absent fields keep their defaults).

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/log.h"

namespace dh {

using Json = nlohmann::json;

// Text from outside (files, servers, the store, the command line) need not be
// valid UTF-8, and nlohmann's plain dump() throws on such text. Every dump
// goes through this, which writes U+FFFD for each invalid byte instead.
template <class AnyJson>
std::string DumpJson(const AnyJson& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

class JsonUtility {
 public:
  template <class T>
  static std::string ToJson(const T& record) {
    return DumpJson(Json(record));
  }
  // Reads `text` into `record`; on malformed text logs a warning, leaves
  // `record` unchanged and returns false.
  template <class T>
  static bool FromJson(const std::string& text, T& record) {
    std::string error;
    std::optional<Json> json = TryParse(text, &error);
    try {
      if (json) {
        T parsed = record;
        json->get_to(parsed);
        record = std::move(parsed);
        return true;
      }
    } catch (const std::exception& e) {
      error = e.what();
    }
    Log::Warning("JSON could not be read: " + error);
    return false;
  }
  // JSON nested deeper than this is refused: copying, comparing or writing
  // it out recurses once per level, and a file of a million brackets would
  // overflow the stack. Tables and settings nest a handful of levels.
  static constexpr int kMaxDepth = 64;
  // Parses text; std::nullopt (and a warning) when malformed or too deep.
  static std::optional<Json> Parse(const std::string& text, const std::string& what);
  // The same without the warning: the reason goes to `error`.
  static std::optional<Json> TryParse(const std::string& text, std::string* error);
  // A value as a log line shows it: its JSON, cut short after about 80
  // characters; a deeply nested list or object is only named, since writing
  // it out would recurse as deep as it goes.
  static std::string Describe(const Json& value);
};

}  // namespace dh
