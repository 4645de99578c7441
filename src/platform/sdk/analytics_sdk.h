#pragma once
// The analytics SDK: design events by name, with an optional value. Events
// sent before Initialise are kept and sent when it runs.

#include <optional>
#include <string>

namespace dh {

class AnalyticsSdk {
 public:
  virtual ~AnalyticsSdk() = default;

  // The installed SDK, or nullptr when none is installed.
  static AnalyticsSdk* Get() { return Slot(); }
  static void Install(AnalyticsSdk* sdk) { Slot() = sdk; }

  virtual void Initialise() = 0;
  virtual bool IsInitialised() const = 0;
  virtual void DesignEvent(const std::string& name, std::optional<float> value = std::nullopt) = 0;

 private:
  static AnalyticsSdk*& Slot() {
    static AnalyticsSdk* sdk = nullptr;
    return sdk;
  }
};

}  // namespace dh
