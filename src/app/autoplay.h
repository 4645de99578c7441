#pragma once
// The autoplay bot: plays the game headless as a player would. It presses the
// play button, steers the drill head towards the nearest intact block the
// arm can reach, declines the end-of-run offers, shops between runs through
// the shop's buttons (upgrade levels, permanent upgrades, skins), and prints
// one line per run and the totals.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "app/bot_style.h"

namespace dh {
class Engine;
}

namespace dh::app {

struct AutoplayOptions {
  int runs = 5;
  // Longest run and longest wait for the menu, in game seconds, before the
  // bot gives up with an error (a run that never ends is a fault).
  double runLimitSeconds = 900.0;
  double menuLimitSeconds = 120.0;
  double frameSeconds = 1.0 / 60.0;
  bool buyUpgrades = true;  // between runs, as a player saving nothing would
  BotStyle style = BotStyle::Careful;
  uint64_t seed = 0;      // the casual hand's slips; written to the report
  std::string reportDir;  // when set, every run is written to DIR/runs.csv
  // Called once each run has started (benchmarks set the run up here).
  std::function<void()> onRunStart;
};

struct RunRecord {
  int level = 0;                   // shown from 1
  int blocks = 0;                  // blocks broken in the run
  float earned = 0.0f;             // money gained from the run's start to the menu
  float moneyAfter = 0.0f;         // balance back at the menu, before buying
  int upgrades[4] = {0, 0, 0, 0};  // length, fuel, power, size levels at the run's start
  std::string skin;                // the skin worn (its item ID)
  double gameSeconds = 0.0;
  bool levelCompleted = false;
  int sold = 0;                          // broken blocks the sell point paid for
  int lost = 0;                          // broken blocks the playfield's net took unpaid
  std::optional<double> firstCoinDelay;  // seconds from the first break to the first paid block
  int videos = 0;                        // rewarded videos the bot chose to watch
  int permanentItems = 0;                // permanent upgrade items owned at the run's start
  int skins = 0;                         // skins unlocked at the run's start
};

// One printed line for a run ("run 1: level 1, ...").
std::string FormatRun(int index, const RunRecord& run);

class Bot;

// The bot on an engine whose frames someone else drives (a window's or the
// browser's frames): after each frame the driver calls AfterFrame, while
// Playing() holds.
class AutoplayRun {
 public:
  AutoplayRun(Engine& engine, const AutoplayOptions& options, std::ostream& out, std::ostream& err);
  ~AutoplayRun();
  AutoplayRun(const AutoplayRun&) = delete;
  AutoplayRun& operator=(const AutoplayRun&) = delete;

  // False once the runs are played (the totals printed) or the bot gave up.
  bool Playing() const;
  void AfterFrame();
  // 0 when every run was played, 1 when the game stalled or quit early.
  int ExitCode() const;

 private:
  std::unique_ptr<Bot> _bot;
};

// Plays `options.runs` runs on the running engine; returns 0 when they were
// all played, 1 when the game stalled or quit early.
int RunAutoplay(Engine& engine, const AutoplayOptions& options, std::ostream& out,
                std::ostream& err);

}  // namespace dh::app
