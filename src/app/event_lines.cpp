/*
 * Reads the name and the payload out of an SDK event line, whichever of its two shapes the line
 * has.
 */
#include "app/event_lines.h"

#include "platform/engine/json.h"

namespace dh::app {

std::string EventName(const sdk::OrderedJson& line) {
  // The order matters: a line with kind "custom" and event "self_start" must give "self_start". A
  // field that isn't a string is passed over.
  for (const char* field : {"event", "kind"})
    if (auto it = line.find(field); it != line.end() && it->is_string())
      return it->get<std::string>();
  return {};
}

sdk::OrderedJson EventPayload(const sdk::OrderedJson& line) {
  if (auto it = line.find("payload"); it != line.end()) return *it;
  sdk::OrderedJson payload = sdk::OrderedJson::object();
  for (const auto& [key, value] : line.items())
    if (key != "source" && key != "kind" && key != "event" && key != "time") payload[key] = value;
  return payload;
}

std::string JsonText(const sdk::OrderedJson& value) { return DumpJson(value); }

}  // namespace dh::app
