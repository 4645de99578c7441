// Scenario commands on the SDK stand-ins: their settings while running, and
// the statistics and design events they have received.

#include "app/scenario_commands.h"
#include "sdk/standins.h"

namespace dh::app::scenario {
namespace {

std::string CheckSdk(const ScenarioStep& step) {
  return step.words.size() >= 2 ? "" : "usage: sdk KEY VALUE (a key of the stand-ins' settings)";
}

// The value is everything after the key, so texts may hold blanks.
std::string SettingValue(const ScenarioStep& step) {
  const size_t keyEnd = step.rest.find_first_of(" \t");
  return step.rest.substr(step.rest.find_first_not_of(" \t", keyEnd));
}

int RunSdk(Context& context, const ScenarioStep& step) {
  sdk::StandIns* sdks = sdk::StandIns::Current();
  if (!sdks) return context.Fail(kScenarioMalformed, "sdk: no SDK stand-ins are running");
  if (const std::string error = sdks->Set(step.words[0], SettingValue(step)); !error.empty())
    return context.Fail(kScenarioMalformed, "sdk " + step.words[0] + ": " + error);
  return kScenarioPassed;
}

std::string CheckDumpEvents(const ScenarioStep& step) {
  return step.words.empty() ? "" : "usage: dump events (no arguments)";
}

int RunDumpEvents(Context& context, const ScenarioStep&) {
  if (const sdk::StandIns* sdks = sdk::StandIns::Current()) {
    const std::string lines = sdks->DumpEvents();
    context.out << lines;
    if (!lines.empty() && lines.back() != '\n') context.out << "\n";
  }
  return kScenarioPassed;
}

}  // namespace

void AddSdkCommands(std::vector<Command>& commands) {
  commands.push_back({"sdk", CheckSdk, RunSdk});
  commands.push_back({"dump events", CheckDumpEvents, RunDumpEvents});
}

}  // namespace dh::app::scenario
