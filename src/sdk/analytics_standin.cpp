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
  std::vector<DesignEventRecord> waiting = std::move(_waiting);
  _waiting.clear();
  for (auto& record : waiting) Send(std::move(record));
}

void AnalyticsStandIn::DesignEvent(const std::string& name, std::optional<float> value) {
  DesignEventRecord record{name, value, RealNow()};
  if (_initialised)
    Send(std::move(record));
  else
    _waiting.push_back(std::move(record));
}

void AnalyticsStandIn::Send(DesignEventRecord record) {
  OrderedJson line{{"source", "analytics"}, {"kind", "design"}, {"event", record.name}};
  if (record.value) line["value"] = *record.value;
  line["time"] = record.time;
  _journal.Add(line, _file);
  _sent.push_back(std::move(record));
}

}  // namespace dh::sdk
