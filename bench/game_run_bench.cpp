// Whole-game benchmarks: the autoplay bot playing the real scenes headless.
//
//   BotRunPowerZero   one bot run from the menu at upgrade level 0
//   BoostedFullWall   three minutes of digging through the full wall (the
//                     level whose picture fills all 6,400 cells) with the arm
//                     at its longest and the power boost held for the whole
//                     run (every touched block breaks): the tank holds 600
//                     units, 180 s at full steering
//
// Counters: physics step median and p99 over the run's steps (the whole
// step: FixedUpdate callbacks, the Box2D step and trigger callbacks), the
// session's wall time per simulated game second, how many times faster than
// real time it simulates, the process's peak resident memory, and the most
// broken blocks in play at once (loose bodies not yet sold), and how many
// left the playfield and were retired unsold. Run single-threaded on one core:
//   taskset -c 2 build/bin/game_run_bench

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <sstream>
#include <vector>

#include "app/autoplay.h"
#include "content/content.h"
#include "content/economy_part.h"
#include "economy/oil.h"
#include "economy/power_timer.h"
#include "economy/upgrade_costs.h"
#include "flow/game_manager.h"
#include "flow/player_keys.h"
#include "flow/preloader.h"
#include "gameplay/lost_blocks.h"
#include "gameplay/map.h"
#include "platform/engine/assets.h"
#include "platform/engine/engine.h"
#include "platform/engine/json.h"
#include "platform/engine/key_value_store.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/time.h"
#include "sdk/standins.h"

namespace dh {
namespace {

using Clock = std::chrono::steady_clock;

// Times every physics step of a run: from the frame's start (or the
// previous step's end) to this step's end. Added last, so its FixedStep runs
// after the physics system's and its BeginFrame after every other system's.
class StepTimer final : public EngineSystem {
 public:
  std::vector<double> stepsMs;
  int loosePeak = 0;

  void BeginFrame() override { _mark = Clock::now(); }
  void FixedStep() override {
    const auto now = Clock::now();
    const GameManager* manager = GameManager::Instance();
    if (manager && manager->gameState == GameManager::GameState::GameStart) {
      stepsMs.push_back(std::chrono::duration<double, std::milli>(now - _mark).count());
      if (stepsMs.size() % 50 == 0) CountLoose();  // once a game second, outside the timing
    }
    _mark = Clock::now();
  }

 private:
  void CountLoose() {
    const Map* map = FindObjectOfType<Map>();
    if (!map) return;
    int loose = 0;
    for (const Ref<GameObject>& ref : map->blocks)
      if (const GameObject* block = ref.Get(); block && block->ActiveInHierarchy())
        loose += block->CompareTag("Player") || block->CompareTag("GemCollected");
    loosePeak = std::max(loosePeak, loose);
  }

  Clock::time_point _mark = Clock::now();
};

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const size_t at = std::min(values.size() - 1, static_cast<size_t>(p * (values.size() - 1) + 0.5));
  return values[at];
}

double PeakResidentMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

struct GameSession {
  std::unique_ptr<KeyValueStore> store = KeyValueStore::OpenInMemory();
  std::unique_ptr<Engine> engine;
  std::unique_ptr<sdk::StandIns> sdks;
  StepTimer* timer = nullptr;

  // `profile` fills the fresh player's store before the game starts.
  GameSession(uint64_t seed, const std::function<void()>& profile) {
    Log::SetConsoleLevel(LogLevel::Exception);
    Assets::SetRoot(DRILLHEAD_ASSETS_DIR);
    KeyValueStore::Install(store.get());
    if (profile) profile();
    Preloader::ResetConfiguration();
    engine = std::make_unique<Engine>(EngineConfig{.headless = true, .seed = seed});
    sdks = sdk::InstallStandIns(*engine, {});
    timer = &engine->AddSystem<StepTimer>();
    content::RegisterContent();
    SceneManager::LoadScene(content::kStartupScene);
  }
  ~GameSession() {
    sdks.reset();
    engine.reset();
    KeyValueStore::Install(nullptr);
  }
};

void Report(benchmark::State& state, const GameSession& session, double wallSeconds,
            double gameSeconds) {
  const auto& steps = session.timer->stepsMs;
  state.counters["step_p50_ms"] = Percentile(steps, 0.5);
  state.counters["step_p99_ms"] = Percentile(steps, 0.99);
  state.counters["steps"] = static_cast<double>(steps.size());
  state.counters["wall_ms_per_game_s"] = gameSeconds > 0 ? 1000.0 * wallSeconds / gameSeconds : 0;
  state.counters["x_real_time"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
  state.counters["peak_rss_mb"] = PeakResidentMb();
  state.counters["loose_peak"] = session.timer->loosePeak;
  // Broken blocks that left the playfield and were taken out of play unsold.
  if (const auto* lost = FindObjectOfType<LostBlocks>()) state.counters["lost"] = lost->retired;
}

// Plays the bot's runs in a fresh session.
void PlayBot(benchmark::State& state, app::AutoplayOptions options,
             const std::function<void()>& profile = {}) {
  for (auto _ : state) {
    GameSession session(7, profile);
    std::ostringstream out, err;
    const auto start = Clock::now();
    const int exit = app::RunAutoplay(*session.engine, options, out, err);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    if (exit != 0) state.SkipWithError(err.str().c_str());
    Report(state, session, wall, Time::GameTime());
    state.SetLabel(out.str().substr(0, out.str().find('\n')));
  }
}

void BotRunPowerZero(benchmark::State& state) {
  app::AutoplayOptions options;
  options.runs = 1;
  options.buyUpgrades = false;
  PlayBot(state, options);
}

void BoostedFullWall(benchmark::State& state) {
  app::AutoplayOptions options;
  options.runs = 1;
  options.buyUpgrades = false;
  // The last level's picture fills all 6,400 cells; the longest arm the
  // shop sells reaches every one of them.
  const auto fullWall = [] {
    const auto listed = [](const char* file, const char* field) -> int32_t {
      const auto text = Assets::ReadText(file);
      const auto json = text ? JsonUtility::Parse(*text, file) : std::nullopt;
      return json && json->contains(field) ? static_cast<int32_t>((*json)[field].size()) : 0;
    };
    KeyValueStore::SetInt(keys::kLevel, std::max(listed("levels/levels.json", "levels") - 1, 0));
    KeyValueStore::SetInt(keys::kLong, listed(content::kShopFile, "Long"));
  };
  options.onRunStart = [] {
    if (GameManager* manager = GameManager::Instance())
      if (Oil* oil = manager->currentOilUI.Get()) oil->CurrentOilValue = 600.0f;
    if (auto* power = FindObjectOfType<PowerTimer>()) power->StartTimer(1e6f);
  };
  PlayBot(state, options, fullWall);
}

BENCHMARK(BotRunPowerZero)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BoostedFullWall)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace dh

BENCHMARK_MAIN();
