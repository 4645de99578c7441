#include "app/windowed_session.h"

#include "app/scenario.h"
#include "platform/engine/engine.h"
#include "sdk/standins.h"

namespace dh::app {
namespace {

// "rewarded.default", then "rewarded.NAME" for each named entry, per section.
void AddEntries(std::vector<sdl_gl::AdEntry>& rows, const char* section,
                const sdk::AdTable& table) {
  rows.push_back({std::string(section) + ".default", table.fallback.outcome, table.fallback.ready});
  for (const auto& [name, entry] : table.entries)
    rows.push_back({std::string(section) + "." + name, entry.outcome, entry.ready});
}

}  // namespace

sdl_gl::DeveloperTools DeveloperToolsFor(Engine& engine) {
  sdl_gl::DeveloperTools tools;
  // Holds the engine by reference, so the tools must not be used after it is gone.
  tools.run = [&engine](const std::string& line) { return RunDeveloperCommand(engine, line); };
  tools.adEntries = [] {
    std::vector<sdl_gl::AdEntry> rows;
    if (const sdk::StandIns* sdks = sdk::StandIns::Current()) {
      const sdk::StandInSettings& settings = sdks->Settings();
      AddEntries(rows, "rewarded", settings.rewarded);
      AddEntries(rows, "interstitial", settings.interstitial);
      AddEntries(rows, "banner", settings.banner);
      AddEntries(rows, "native", settings.native);
    }
    return rows;
  };
  return tools;
}

bool ReplayFrames::BeforeFrame() {
  if (_finished) return false;
  if (const std::optional<double> seconds = _replay.NextFrame()) {
    _seconds = *seconds;
    return true;
  }
  _engine.RequestQuit(Finish());
  return false;
}

int ReplayFrames::Finish() {
  // Compares only once; later calls return the stored exit code instead of feeding and reporting
  // again.
  if (!_finished) _exitCode = _replay.Finish();
  _finished = true;
  return _exitCode;
}

}  // namespace dh::app
