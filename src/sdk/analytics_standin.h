#pragma once
// The analytics SDK: design events are appended to design_events.jsonl in
// the profile directory and to the run's event journal. Events sent before
// Initialise wait and are sent, in order, when it runs.

#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/analytics_sdk.h"
#include "sdk/json_lines.h"

namespace dh::sdk {

class AnalyticsStandIn final : public AnalyticsSdk {
 public:
  AnalyticsStandIn(const std::string& profileDirectory, EventJournal& journal);

  void Initialise() override;
  bool IsInitialised() const override { return _initialised; }
  void DesignEvent(const std::string& name, std::optional<float> value) override;

 private:
  void Send(const OrderedJson& line);

  EventJournal& _journal;
  JsonLinesFile _file;
  std::vector<OrderedJson> _waiting;
  bool _initialised = false;
};

}  // namespace dh::sdk
