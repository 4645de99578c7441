#pragma once
// The analytics SDK: design events are appended to design_events.jsonl in
// the profile directory and kept in memory. Events sent before Initialise
// wait and are sent, in order, when it runs.

#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/analytics_sdk.h"
#include "sdk/json_lines.h"

namespace dh::sdk {

struct DesignEventRecord {
  std::string name;
  std::optional<float> value;
  double time = 0.0;  // real time since start-up when the game sent it
};

class AnalyticsStandIn final : public AnalyticsSdk {
 public:
  AnalyticsStandIn(const std::string& profileDirectory, EventJournal& journal);

  const std::vector<DesignEventRecord>& Events() const { return _sent; }
  size_t WaitingCount() const { return _waiting.size(); }

  void Initialise() override;
  bool IsInitialised() const override { return _initialised; }
  void DesignEvent(const std::string& name, std::optional<float> value) override;

 private:
  void Send(DesignEventRecord record);

  EventJournal& _journal;
  JsonLinesFile _file;
  std::vector<DesignEventRecord> _sent;
  std::vector<DesignEventRecord> _waiting;
  bool _initialised = false;
};

}  // namespace dh::sdk
