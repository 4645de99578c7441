/*
 * Times a fixed number of frames of one run and prints their spread. BeginFrame stamps the clock
 * and FramePresented, called after the same frame, first waits for the run, then lets the warm-up
 * pass, then collects times until Finish reports them. It ends the game itself, with exit code 0
 * after a full measurement and 1 when the run never starts or stops early.
 */
#include "app/frame_meter.h"

#include <algorithm>

#include "content/content.h"
#include "flow/game_manager.h"
#include "gameplay/wall/map.h"
#include "kernel/block_state.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"

namespace dh::app {
namespace {

// A run that never starts is a fault, not a slow figure.
constexpr int kGiveUpFrames = 60 * 60;

// Takes the nearest rank: for 600 values and p 0.9, 0.9 * 599 + 0.5 is 539.6, so index 539. The
// list must be sorted and must not be empty, as size() - 1 would wrap round.
double Percentile(const std::vector<double>& sorted, double p) {
  return sorted[std::min(sorted.size() - 1, static_cast<size_t>(p * (sorted.size() - 1) + 0.5))];
}

}  // namespace

const char* MeasuredPlayName(MeasuredPlay play) {
  return play == MeasuredPlay::BoostedDig ? "boosted-dig" : "full-wall";
}

std::optional<MeasuredPlay> ParseMeasuredPlay(std::string_view name) {
  for (MeasuredPlay play : {MeasuredPlay::FullWall, MeasuredPlay::BoostedDig})
    if (name == MeasuredPlayName(play)) return play;
  return std::nullopt;
}

FrameMeter::FrameMeter(Engine& engine, MeasuredPlay play, std::FILE* out)
    : _engine(engine),
      _play(play),
      _out(out),
      _warmUpFrames(play == MeasuredPlay::BoostedDig ? 60 * 60 : 2 * 60) {}

bool FrameMeter::RunUnderWay() const {
  if (SceneManager::ActiveSceneName() != content::kGameScene) return false;
  const GameManager* manager = GameManager::Instance();
  return manager && manager->gameState == GameManager::GameState::GameStart;
}

void FrameMeter::BeginFrame() { _frameStart = Clock::now(); }

void FrameMeter::FramePresented() {
  // Frames shown after the quit request must not add times or print the failure again.
  if (_engine.QuitRequested()) return;
  if (!RunUnderWay()) {
    // Frames already counted in the run mean that it has ended; otherwise the wait is given up on
    // its 3,601st frame.
    if (_framesInRun > 0 || ++_framesWaited > kGiveUpFrames) {
      std::fprintf(_out, "drillhead: the measured run %s\n",
                   _framesInRun > 0 ? "ended before its frames were timed" : "never started");
      std::fflush(_out);
      _engine.RequestQuit(1);
    }
    return;
  }
  if (++_framesInRun <= _warmUpFrames) return;
  _frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - _frameStart).count());
  if (static_cast<int>(_frameMs.size()) == kMeasuredFrames) Finish();
}

void FrameMeter::Finish() {
  std::vector<double> sorted = _frameMs;
  std::sort(sorted.begin(), sorted.end());
  int intact = 0, broken = 0;
  if (const Map* map = FindObjectOfType<Map>())
    for (const Ref<GameObject>& ref : map->blocks)
      if (const GameObject* block = ref.Get()) {
        intact += block::IsIntact(*block);
        broken += block::IsBroken(*block);
      }
  std::fprintf(_out,
               "frame time (%s, %zu frames): median %.2f ms, p90 %.2f, p99 %.2f, max %.2f; "
               "blocks: %d standing, %d broken\n",
               MeasuredPlayName(_play), sorted.size(), Percentile(sorted, 0.5),
               Percentile(sorted, 0.9), Percentile(sorted, 0.99), sorted.back(), intact, broken);
  std::fflush(_out);
  _engine.RequestQuit(0);
}

}  // namespace dh::app
