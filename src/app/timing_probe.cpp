#include "app/timing_probe.h"

#include <time.h>

#include <algorithm>

#include "content/content.h"
#include "content/flow_part.h"
#include "kernel/player_keys.h"
#include "platform/engine/game_object.h"
#include "platform/engine/key_value_store.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui.h"
#include "platform/engine/ui/rect_transform.h"

namespace dh::app {
namespace {

// Before main, the process has only run the loader, which works without
// waiting: its processor time is the time since the process started. In the
// browser the clock itself counts from the page's navigation start
// (performance.now()), where loading the page began.
TimingProbe::Clock::time_point EstimateProcessStart() {
#ifdef __EMSCRIPTEN__
  return TimingProbe::Clock::time_point{};
#else
  timespec cpu{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
  return TimingProbe::Clock::now() - std::chrono::seconds(cpu.tv_sec) -
         std::chrono::nanoseconds(cpu.tv_nsec);
#endif
}
const TimingProbe::Clock::time_point kProcessStart = EstimateProcessStart();

// A game that never gets there is a fault, not a slow figure.
constexpr double kGiveUpMs = 60'000.0;

// A finger at the centre of the object would reach it.
bool TakesTouches(GameObject* object) {
  if (!object || !object->ActiveInHierarchy() || !Ui::DispatcherEnabled()) return false;
  const auto* rect = object->GetComponent<RectTransform>();
  if (!rect) return false;
  for (GameObject* hit = Ui::RaycastAt(rect->ScreenRect().Center()); hit; hit = hit->Parent())
    if (hit == object) return true;
  return false;
}

}  // namespace

TimingProbe::Clock::time_point TimingProbe::ProcessStart() { return kProcessStart; }

TimingProbe::TimingProbe(Engine& engine, int reloads, std::FILE* out)
    : _engine(engine), _reloadsLeft(reloads), _out(out) {}

double TimingProbe::MillisecondsSince(Clock::time_point from) const {
  return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

bool TimingProbe::GameSceneInteractive() const {
  if (SceneManager::ActiveSceneName() != content::kGameScene || _framesSinceLoad < 1) return false;
  if (TakesTouches(Ui::FindPath(content::paths::kPlay))) return true;
  const GameObject* run = Ui::FindPath(content::paths::kGame);  // a first launch's own run
  return run && run->ActiveInHierarchy();
}

void TimingProbe::BeginFrame() {
  if (!_pressPending) return;
  _pressPending = false;
  _pressedAt = Clock::now();
  // The button's click requests the load at once, inside the tap.
  const TapResult tap = Ui::TapPath(content::paths::kNextLevel);
  if (!tap.Ok()) {
    std::fprintf(_out, "drillhead: the level step button cannot be pressed: %s\n",
                 tap.Detail.c_str());
    Finish(1);
    return;
  }
  _reloadTimed = true;
  _framesSinceLoad = -1;
  --_reloadsLeft;
}

void TimingProbe::EndFrame() {
  if (_framesSinceLoad >= 0) ++_framesSinceLoad;
}

void TimingProbe::SceneUnloading() { _framesSinceLoad = 0; }

void TimingProbe::FramePresented() {
  if (_engine.QuitRequested()) return;
  if (_reloadTimed && _framesSinceLoad >= 1) {
    _reloadTimed = false;
    _reloadMs.push_back(MillisecondsSince(_pressedAt));
    std::fprintf(_out, "reload %zu: %.1f ms (level %d)\n", _reloadMs.size(), _reloadMs.back(),
                 keys::kLevel.Get() + 1);
  }
  if (!_reloadTimed && !_pressPending && GameSceneInteractive()) {
    if (!_interactiveSeen) {
      _interactiveSeen = true;
      std::fprintf(_out, "interactive after %.1f ms since the process started\n",
                   MillisecondsSince(kProcessStart));
    }
    if (_reloadsLeft > 0)
      _pressPending = true;
    else
      Finish(0);
    return;
  }
  if (MillisecondsSince(kProcessStart) > kGiveUpMs) {
    std::fprintf(_out, "drillhead: %s within %.0f s\n",
                 _interactiveSeen ? "a reload did not finish" : "the game never became interactive",
                 kGiveUpMs / 1000.0);
    Finish(1);
  }
}

void TimingProbe::Finish(int exitCode) {
  if (!_reloadMs.empty()) {
    std::vector<double> sorted = _reloadMs;
    std::sort(sorted.begin(), sorted.end());
    std::fprintf(_out, "reloads: median %.1f ms, min %.1f, max %.1f\n", sorted[sorted.size() / 2],
                 sorted.front(), sorted.back());
  }
  std::fflush(_out);
  _engine.RequestQuit(exitCode);
}

}  // namespace dh::app
