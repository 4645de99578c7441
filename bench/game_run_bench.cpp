// Whole-game benchmarks: the autoplay bot playing the real scenes headless,
// once on each physics back end in the same run.
//
//   BotRunPowerZero   one bot run from the menu at upgrade level 0
//   BoostedFullWall   three minutes of digging through the full wall (the
//                     level whose picture fills all 6,400 cells) with the arm
//                     at its longest and the power boost held for the whole
//                     run (every touched block breaks): the tank holds 600
//                     units, 180 s at full steering
//   SalvoFullWall     the boosted run with the booster button's missile
//                     salvo (the one a run may award) fired into the full
//                     wall as the run starts: four blasts of 1.2 units
//                     turn their blocks loose within four seconds, on top
//                     of the boosted dig
//
// Counters, per back end (box2d_..., chipmunk_...): physics step median and
// p99 over the run's steps (the whole step: FixedUpdate callbacks, the back
// end's step and trigger callbacks), the session's wall time per simulated
// game second, how many times faster than real time it simulates, the most
// broken blocks in play at once (loose bodies not yet sold), how many left
// the playfield and were retired unsold, and the share of the run's broken
// blocks that were sold; for the salvo also salvo_p50_ms, salvo_p99_ms and
// salvo_loose_peak over the ten game seconds from its first missile; then
// chipmunk_per_box2d_p50 and _p99, the ratios of the step figures, and the
// process's peak resident memory. Run
// single-threaded on one core:
//   taskset -c 2 build/bin/game_run_bench
//
// The bar for both boosted runs is a step p99 of at most 4 ms on one core.
// Measured (`taskset -c 11 build/bin/game_run_bench
// --benchmark_filter='BoostedFullWall|SalvoFullWall'`, medians of three runs
// on a shared machine), step p50 / p99 in ms, before and after broken blocks
// stood clear of the standing wall and Box2D's continuous collision gave way
// to the back end's own sweep (docs/architecture.md, Physics):
//   BoostedFullWall  Box2D     1.07 / 4.28 -> 0.78 / 2.43  (loose 326 -> 264)
//                    Chipmunk  2.25 / 7.82 -> 0.98 / 2.98  (loose 1,009 -> 258)
//   SalvoFullWall    Box2D     3.92 / 45.8 -> 0.83 / 2.01  (loose 867 -> 278)
//                    Chipmunk  1.44 / 16.7 -> 1.23 / 3.52  (loose 444 -> 257)
//     its window     Box2D     1.34 / 3.48 -> 1.16 / 1.79
//                    Chipmunk  1.51 / 20.8 -> 1.60 / 2.74
// The p99 figures move by a third between runs on a busy machine; the loose
// counts and sold shares do not (each run is the same game).

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <vector>

#include "app/autoplay.h"
#include "app/full_wall.h"
#include "content/content.h"
#include "flow/game_manager.h"
#include "gameplay/boosters/excavator_booster_controller.h"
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
  static constexpr size_t kSalvoWindow = 500;  // steps: ten game seconds

  std::vector<double> stepsMs;
  int loosePeak = 0;
  int broken = 0, hidden = 0;  // at the last count of the run
  // The step at which the salvo was fired (none: SIZE_MAX), and the most
  // loose blocks counted within its window.
  size_t salvoStart = SIZE_MAX;
  int salvoLoosePeak = 0;

  std::vector<double> SalvoSteps() const {
    if (salvoStart >= stepsMs.size()) return {};
    const size_t end = std::min(stepsMs.size(), salvoStart + kSalvoWindow);
    return {stepsMs.begin() + static_cast<std::ptrdiff_t>(salvoStart),
            stepsMs.begin() + static_cast<std::ptrdiff_t>(end)};
  }

  void BeginFrame() override { _mark = Clock::now(); }
  void FixedStep() override {
    const auto now = Clock::now();
    const GameManager* manager = GameManager::Instance();
    if (manager && manager->gameState == GameManager::GameState::GameStart) {
      stepsMs.push_back(std::chrono::duration<double, std::milli>(now - _mark).count());
      // Once a game second, outside the timing (every step of the salvo's window).
      if (stepsMs.size() % 50 == 0 || InSalvo()) CountBlocks();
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
    if (InSalvo()) salvoLoosePeak = std::max(salvoLoosePeak, loose);
    broken = count;
    hidden = gone;
  }
  bool InSalvo() const {
    return salvoStart != SIZE_MAX && stepsMs.size() >= salvoStart &&
           stepsMs.size() < salvoStart + kSalvoWindow;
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
  if (const std::vector<double> salvo = timer.SalvoSteps(); !salvo.empty()) {
    state.counters[name + "salvo_p50_ms"] = Percentile(salvo, 0.5);
    state.counters[name + "salvo_p99_ms"] = Percentile(salvo, 0.99);
    state.counters[name + "salvo_loose_peak"] = timer.salvoLoosePeak;
  }
  // Broken blocks that left the playfield and were taken out of play unsold.
  const auto* lost = FindObjectOfType<LostBlocks>();
  const int retired = lost ? lost->retired : 0;
  state.counters[name + "lost"] = retired;
  if (timer.broken > 0)
    state.counters[name + "sold_share"] =
        static_cast<double>(timer.hidden - retired) / static_cast<double>(timer.broken);
  return figures;
}

// The booster button's missile salvo, awarded now; the timer marks its start.
void FireSalvo(GameSession& session) {
  auto* booster = ExcavatorBoosterController::Instance();
  if (!booster) return;
  booster->CurrentBoost = BoostButtonType::Missile;
  booster->AwardBooster();
  session.timer->salvoStart = session.timer->stepsMs.size();
}

// Plays the bot's runs in a fresh session on each back end, one after the
// other; with `salvo` the missile salvo is fired as each run starts.
void PlayBot(benchmark::State& state, app::AutoplayOptions options,
             const std::function<void()>& profile = {}, bool salvo = false) {
  for (auto _ : state) {
    RunFigures figures[2];
    std::string label;
    for (PhysicsBackend physics : {PhysicsBackend::Box2D, PhysicsBackend::Chipmunk}) {
      GameSession session(7, physics, profile);
      std::ostringstream out, err;
      app::AutoplayOptions run = options;
      if (salvo)
        run.onRunStart = [&session, setUp = options.onRunStart] {
          if (setUp) setUp();
          FireSalvo(session);
        };
      const auto start = Clock::now();
      const int exit = app::RunAutoplay(*session.engine, run, out, err);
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

void SalvoFullWall(benchmark::State& state) {
  app::AutoplayOptions options;
  options.runs = 1;
  options.buyUpgrades = false;
  options.onRunStart = app::BoostRun;
  PlayBot(state, options, app::SetUpFullWall, true);
}

BENCHMARK(BotRunPowerZero)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BoostedFullWall)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(SalvoFullWall)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace dh

BENCHMARK_MAIN();
