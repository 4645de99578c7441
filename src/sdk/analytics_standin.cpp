/*
 * Passes design events to the run's journal, which also writes them to this SDK's file; events
 * sent before Initialise wait in a queue.
 */
#include "sdk/analytics_standin.h"

#include <filesystem>

#include "platform/engine/log.h"
#include "sdk/ad_book.h"

namespace dh::sdk {

AnalyticsStandIn::AnalyticsStandIn(const std::string& profileDirectory, EventJournal& journal)
    : _journal(journal),
      _file(profileDirectory.empty()
                ? ""
                : (std::filesystem::path(profileDirectory) / "design_events.jsonl").string()) {}

void AnalyticsStandIn::Initialise() {
  if (_initialised) return;
  _initialised = true;
  Log::Info("Analytics SDK: initialised");
  // The queue is emptied as it is taken, so no event goes out twice. A line keeps its own time: an
  // event from second 2 sent by an Initialise at second 5 still says 2.
  for (const OrderedJson& line : std::exchange(_waiting, {})) Send(line);
}

void AnalyticsStandIn::DesignEvent(const std::string& name, std::optional<float> value) {
  // The time is when the game sent it, also for an event that waited.
  OrderedJson line{{"source", "analytics"}, {"kind", "design"}, {"event", name}};
  if (value) line["value"] = *value;
  line["time"] = RealNow();
  if (_initialised)
    Send(line);
  else
    _waiting.push_back(std::move(line));
}

void AnalyticsStandIn::Send(const OrderedJson& line) { _journal.Add(line, _file); }

}  // namespace dh::sdk
