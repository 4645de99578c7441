#pragma once
// How a scenario names an event line of the SDK stand-ins and what it takes
// as its payload, for `expect event` and for scripts made from recordings:
//
//   {"source":"channel","kind":"custom","event":"self_start","payload":{"level":"0"},"time":1.2}
//     -> self_start {"level":"0"}
//   {"source":"channel","kind":"level_finished","level":"3","extra":"","time":9.5}
//     -> level_finished {"level":"3","extra":""}

#include <string>

#include "sdk/json_lines.h"

namespace dh::app {

// The line's "event", else its "kind".
std::string EventName(const sdk::OrderedJson& line);
// The line's "payload", else its fields other than source, kind, event and time.
sdk::OrderedJson EventPayload(const sdk::OrderedJson& line);
// Compact JSON text; invalid UTF-8 shows as U+FFFD.
std::string JsonText(const sdk::OrderedJson& value);

}  // namespace dh::app
