/*
 * Stamps each event for its file and keeps the unstamped line in a bounded queue; files and Dump
 * share one text form.
 */
#include "sdk/json_lines.h"

#include <chrono>
#include <ctime>

#include "platform/engine/log.h"

namespace dh::sdk {
namespace {

std::string LineText(const OrderedJson& line) {
  // The indent of -1 keeps the object on one line. Invalid UTF-8 is replaced, where the default
  // handler would throw.
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

JsonLinesFile::JsonLinesFile(std::string path, size_t maxBytes) : _path(std::move(path)) {
  if (!_path.empty()) _out.Open(_path, maxBytes);
}

void JsonLinesFile::Append(const OrderedJson& line) {
  if (_path.empty()) return;
  // A warning, not an error: error lines are themselves counted as events.
  if (!_out.WriteLine(LineText(line)) && !_warned) {
    _warned = true;
    Log::Warning("Events cannot be written to " + _path + "; they are kept in memory only");
  }
}

void EventJournal::Add(const OrderedJson& line, JsonLinesFile& file) {
  OrderedJson stamped{{"at", UtcTimestamp()}};
  for (const auto& [key, value] : line.items()) stamped[key] = value;
  file.Append(stamped);
  _lines.push_back(line);
  ++_sent;
  // With room for 3 lines, the fourth drops the first while Sent() gives 4.
  if (_lines.size() > _maxLines) _lines.pop_front();
}

std::string EventJournal::Dump() const {
  std::string text;
  for (const OrderedJson& line : _lines) text += LineText(line) + '\n';
  return text;
}

std::string UtcTimestamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace dh::sdk
