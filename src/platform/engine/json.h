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

class JsonUtility {
 public:
  template <class T>
  static std::string ToJson(const T& record) {
    return Json(record).dump();
  }
  // Reads `text` into `record`; on malformed text logs a warning, leaves
  // `record` unchanged and returns false.
  template <class T>
  static bool FromJson(const std::string& text, T& record) {
    try {
      T parsed = record;
      Json::parse(text).get_to(parsed);
      record = std::move(parsed);
      return true;
    } catch (const std::exception& e) {
      Log::Warning(std::string("JSON could not be read: ") + e.what());
      return false;
    }
  }
  // Parses text; std::nullopt (and a warning) when malformed.
  static std::optional<Json> Parse(const std::string& text, const std::string& what);
};

}  // namespace dh
