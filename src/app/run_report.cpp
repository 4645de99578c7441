/*
 * Turns finished autoplay runs into rows of a CSV table. Open starts the table with the column
 * names, and Write then adds a row per run, formatted by Row. Header and Row hold the same 19
 * columns in the same order, so a new column has to go into both at the same place.
 */
#include "app/run_report.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/bot_style.h"

namespace dh::app {

std::string RunReport::Header() {
  return "seed,style,level,run,game_seconds,blocks,sold,lost,earned,money_after,"
         "long,fuel,power,size,permanent_items,skins,videos,first_coin_delay,level_completed";
}

std::string RunReport::Row(const AutoplayOptions& session, int index, const RunRecord& run) {
  char delay[32] = "";  // empty: no block was paid in the run
  // A delay of 1.5 s prints as 1.500; a run without one leaves the cell empty, so it cannot be
  // mistaken for a delay of zero.
  if (run.firstCoinDelay) std::snprintf(delay, sizeof delay, "%.3f", *run.firstCoinDelay);
  char line[512];
  std::snprintf(line, sizeof line,
                "%llu,%s,%d,%d,%.3f,%d,%d,%d,%.2f,%.2f,%d,%d,%d,%d,%d,%d,%d,%s,%d",
                static_cast<unsigned long long>(session.seed), BotStyleName(session.style),
                run.level, index, run.gameSeconds, run.blocks, run.sold, run.lost, run.earned,
                run.moneyAfter, run.upgrades[0], run.upgrades[1], run.upgrades[2], run.upgrades[3],
                run.permanentItems, run.skins, run.videos, delay, run.levelCompleted ? 1 : 0);
  return line;
}

bool RunReport::Open(const std::string& dir, std::string& error) {
  std::error_code code;
  std::filesystem::create_directories(dir, code);
  if (code) {
    error = "cannot make the report folder " + dir + ": " + code.message();
    return false;
  }
  const std::string path = (std::filesystem::path(dir) / "runs.csv").string();
  _file.open(path, std::ios::out | std::ios::trunc);
  if (!_file) {
    error = "cannot write " + path;
    return false;
  }
  _file << Header() << "\n" << std::flush;
  return true;
}

void RunReport::Write(const AutoplayOptions& session, int index, const RunRecord& run) {
  // Without a successful Open the row is dropped silently, so callers need not ask first.
  if (!_file.is_open()) return;
  _file << Row(session, index, run) << "\n" << std::flush;
}

}  // namespace dh::app
