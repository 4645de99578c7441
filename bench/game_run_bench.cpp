// Whole-game benchmarks: the autoplay bot playing the real scenes headless,
// once on each physics back end in the same run.
//
//   BotRunPowerZero   one bot run from the menu at upgrade level 0
//   BoostedFullWall   three minutes of digging through the full wall (the
//                     level whose picture fills all 6,400 cells) with the arm
//                     at its longest and the power boost held for the whole
//                     run (every touched block breaks): the tank holds 600
//                     units, 180 s at full steering
//   (the missile salvo joins these once missiles exist: a run that fires
//   them at the full wall)
//
// Counters, per back end (box2d_..., chipmunk_...): physics step median and
// p99 over the run's steps (the whole step: FixedUpdate callbacks, the back
// end's step and trigger callbacks), the session's wall time per simulated
// game second, how many times faster than real time it simulates, the most
// broken blocks in play at once (loose bodies not yet sold), how many left
// the playfield and were retired unsold, and the share of the run's broken
// blocks that were sold; then chipmunk_per_box2d_p50 and _p99, the ratios of
// the step figures, and the process's peak resident memory. Run
// single-threaded on one core:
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
#include "app/full_wall.h"
#include "content/content.h"
#include "flow/game_manager.h"
#include "gameplay/wall/lost_blocks.h"
#include "gameplay/wall/map.h"
#include "kernel/remote_config.h"
#include "kernel/upgrade_costs.h"
#include "platform/engine/assets.h"
#include "platform/engine/engine.h"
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
  int broken = 0, hidden = 0;  // at the last count of the run

  void BeginFrame() override { _mark = Clock::now(); }
  void FixedStep() override {
    const auto now = Clock::now();
    const GameManager* manager = GameManager::Instance();
    if (manager && manager->gameState == GameManager::GameState::GameStart) {
      stepsMs.push_back(std::chrono::duration<double, std::milli>(now - _mark).count());
      if (stepsMs.size() % 50 == 0) CountBlocks();  // once a game second, outside the timing
    }
    _mark = Clock::now();
  }

 private:
  void CountBlocks() {
    const Map* map = FindObjectOfType<Map>();
    if (!map) return;
    int loose = 0, count = 0, gone = 0;
    for (const Ref<GameObject>& ref : map->blocks) {
      const GameObject* block = ref.Get();
      if (!block || !(block->CompareTag("Player") || block->CompareTag("GemCollected"))) continue;
      ++count;
      if (block->ActiveInHierarchy())
        ++loose;
      else
        ++gone;
    }
    loosePeak = std::max(loosePeak, loose);
    broken = count;
    hidden = gone;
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
  GameSession(uint64_t seed, PhysicsBackend physics, const std::function<void()>& profile) {
    Log::SetConsoleLevel(LogLevel::Exception);
    Assets::SetRoot(DRILLHEAD_ASSETS_DIR);
    KeyValueStore::Install(store.get());
    if (profile) profile();
    RemoteConfig::ResetConfiguration();
    engine =
        std::make_unique<Engine>(EngineConfig{.headless = true, .seed = seed, .physics = physics});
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

struct RunFigures {
  double p50 = 0, p99 = 0;
};

// One back end's counters, prefixed with its name.
RunFigures Report(benchmark::State& state, PhysicsBackend physics, const GameSession& session,
                  double wallSeconds, double gameSeconds) {
  const std::string name = std::string(PhysicsBackendName(physics)) + "_";
  const StepTimer& timer = *session.timer;
  const RunFigures figures{Percentile(timer.stepsMs, 0.5), Percentile(timer.stepsMs, 0.99)};
  state.counters[name + "step_p50_ms"] = figures.p50;
  state.counters[name + "step_p99_ms"] = figures.p99;
  state.counters[name + "wall_ms_per_game_s"] =
      gameSeconds > 0 ? 1000.0 * wallSeconds / gameSeconds : 0;
  state.counters[name + "x_real_time"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
  state.counters[name + "loose_peak"] = timer.loosePeak;
  // Broken blocks that left the playfield and were taken out of play unsold.
  const auto* lost = FindObjectOfType<LostBlocks>();
  const int retired = lost ? lost->retired : 0;
  state.counters[name + "lost"] = retired;
  if (timer.broken > 0)
    state.counters[name + "sold_share"] =
        static_cast<double>(timer.hidden - retired) / static_cast<double>(timer.broken);
  return figures;
}

// Plays the bot's runs in a fresh session on each back end, one after the other.
void PlayBot(benchmark::State& state, app::AutoplayOptions options,
             const std::function<void()>& profile = {}) {
  for (auto _ : state) {
    RunFigures figures[2];
    std::string label;
    for (PhysicsBackend physics : {PhysicsBackend::Box2D, PhysicsBackend::Chipmunk}) {
      GameSession session(7, physics, profile);
      std::ostringstream out, err;
      const auto start = Clock::now();
      const int exit = app::RunAutoplay(*session.engine, options, out, err);
      const double wall = std::chrono::duration<double>(Clock::now() - start).count();
      if (exit != 0) state.SkipWithError(err.str().c_str());
      figures[physics == PhysicsBackend::Chipmunk] =
          Report(state, physics, session, wall, Time::GameTime());
      label += std::string(label.empty() ? "" : " | ") + PhysicsBackendName(physics) + ": " +
               out.str().substr(0, out.str().find('\n'));
    }
    if (figures[0].p50 > 0)
      state.counters["chipmunk_per_box2d_p50"] = figures[1].p50 / figures[0].p50;
    if (figures[0].p99 > 0)
      state.counters["chipmunk_per_box2d_p99"] = figures[1].p99 / figures[0].p99;
    state.counters["peak_rss_mb"] = PeakResidentMb();
    state.SetLabel(label);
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
  options.onRunStart = app::BoostRun;
  PlayBot(state, options, app::SetUpFullWall);
}

BENCHMARK(BotRunPowerZero)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BoostedFullWall)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace dh

BENCHMARK_MAIN();
