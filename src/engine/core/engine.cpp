/*
 * Holds the one running engine and drives its frames. Frame moves the clocks, runs the physics
 * steps that have come due, then updates, timers, waiting routines, rendering and last the
 * destruction and scene loads. Timers and routines are worked off from queues in Engine::Impl,
 * which the Time functions read too. All of that state is reached through Engine::Get, which
 * aborts when no engine exists, so the engine has to be created first.
 */
#include "platform/engine/engine.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "engine_internals.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"

namespace dh {

const char* PhysicsBackendName(PhysicsBackend backend) {
  return backend == PhysicsBackend::Chipmunk ? "chipmunk" : "box2d";
}

std::optional<PhysicsBackend> ParsePhysicsBackend(std::string_view name) {
  // Only the exact spellings PhysicsBackendName returns are accepted; for other names the caller
  // picks what to do.
  for (PhysicsBackend backend : {PhysicsBackend::Box2D, PhysicsBackend::Chipmunk})
    if (name == PhysicsBackendName(backend)) return backend;
  return std::nullopt;
}

namespace {
Engine* g_engine = nullptr;
}

namespace detail {
Engine::Impl& Internals() { return Engine::Get().Internals(); }
uint64_t ComponentSequence(const Component* c) { return c->CreationOrder(); }
bool ComponentFindable(const Component* c, bool includeInactive) {
  // GameObject::Destroy marks the object but not its components, so both flags are asked.
  return !c->IsDestroyPending() && !c->GetGameObject()->IsDestroyPending() &&
         (includeInactive || c->GetGameObject()->ActiveInHierarchy());
}
}  // namespace detail

Engine::Engine(EngineConfig config) : _config(config), _impl(std::make_unique<Impl>()) {
  if (g_engine) {
    Log::Error("A second engine was created while one is running");
    std::abort();
  }
  // Set before the systems are added, so that Engine::Get already works while they are being set
  // up.
  g_engine = this;
  EngineAccess::AddStandardSystems(*this);
  // A seed of 0 asks for one taken from the clock, so runs differ; any other value is used as it
  // is.
  Random::Seed(config.seed != 0 ? config.seed
                                : static_cast<uint64_t>(
                                      std::chrono::steady_clock::now().time_since_epoch().count()));
}

Engine::~Engine() {
  // The order matters: the objects go while the systems still exist, and g_engine is cleared last
  // because lifecycle code reaches the engine through Get.
  EngineAccess::DestroyEverything();
  _systems.clear();
  g_engine = nullptr;
}

Engine& Engine::Get() {
  if (!g_engine) {
    Log::Error("The engine was used before it was created");
    std::abort();
  }
  return *g_engine;
}

Engine* Engine::TryGet() { return g_engine; }

const std::vector<Component*>& Engine::ComponentsOfExactType(std::type_index type) const {
  static const std::vector<Component*> none;
  auto it = _byType.find(type);
  // This is the live list, not a copy: adding a component of the type while looping over it can
  // reallocate it.
  return it == _byType.end() ? none : it->second;
}

void Engine::RequestQuit(int exitCode) {
  // The current frame still runs to its end; Advance then starts no other.
  _quitRequested = true;
  _exitCode = exitCode;
}

void Engine::Advance(double realSeconds, double frameSeconds) {
  // Whole frames; a remainder shorter than a frame is run as one short frame.
  while (realSeconds > 1e-9 && !_quitRequested) {
    // With 0.05 s to run and frames of 0.02 s the steps are 0.02, 0.02 and 0.01. The 1e-9 in the
    // condition keeps a rounding residue from becoming a frame. frameSeconds has to be above zero,
    // since only the steps shorten the remainder.
    const double step = std::min(frameSeconds, realSeconds);
    Frame(step);
    realSeconds -= step;
  }
}

namespace {

void FireTimers(detail::TimerQueue& queue, double now) {
  Engine::Impl& impl = detail::Internals();
  // Entries scheduled while this runs wait for the next frame.
  const uint64_t mark = impl.timerSequence;
  while (!queue.empty() && queue.top().due <= now && queue.top().sequence < mark) {
    // Copied and popped before it runs, because the callback may push into this same queue.
    detail::TimerEntry entry = queue.top();
    queue.pop();
    if (entry.routine) {
      // A different serial means that the routine has left the wait this entry was made for, so it
      // must not be woken by it.
      if (!entry.routine->finished && entry.routine->waitSerial == entry.waitSerial)
        detail::ResumeRoutine(entry.routine);
      continue;
    }
    auto& invoke = entry.invoke;
    // A priority queue cannot drop an entry from its middle, so a cancelled call stays queued
    // until it is due and is skipped here.
    if (invoke->cancelled) continue;
    // A destroyed host cancels its calls (engine-owned calls have no host).
    if (!invoke->host.IsNull() && !invoke->host) {
      invoke->cancelled = true;
      continue;
    }
    // The next time is counted from the due time, not from now, so repeats do not drift: due at
    // 1.0 with a period of 0.5 and fired at 1.01, the call is next due at 1.5. Rescheduling before
    // the call lets the callback cancel its own repeats.
    if (invoke->period > 0.0f)
      detail::ScheduleTimer(queue, entry.due + invoke->period, nullptr, invoke);
    else
      invoke->cancelled = true;
    invoke->call();
  }
  std::erase_if(impl.invokes, [](const auto& i) { return i->cancelled; });
}

void ResumeList(std::vector<std::shared_ptr<detail::RoutineRecord>>& list) {
  std::vector<std::shared_ptr<detail::RoutineRecord>> ready;
  // Swapped out first, so a routine that waits for the same point again lands in the emptied list
  // and is resumed in the next pass, not in this one.
  ready.swap(list);
  for (auto& record : ready) detail::ResumeRoutine(record);
}

void ResumeUntils() {
  Engine::Impl& impl = detail::Internals();
  std::vector<std::shared_ptr<detail::RoutineRecord>> waiting;
  // Conditions and resumed routines may add new waits to impl.until, so the loop walks its own
  // copy and puts back those still waiting.
  waiting.swap(impl.until);
  for (auto& record : waiting) {
    if (record->finished) continue;
    if (record->condition && record->condition()) {
      // Cleared before resuming, because the routine may set a new condition at its next wait.
      record->condition = nullptr;
      detail::ResumeRoutine(record);
    } else {
      impl.until.push_back(record);
    }
  }
}

}  // namespace

void Engine::Frame(double realSeconds) {
  Impl& t = *_impl;
  ++t.frameCount;
  t.unscaledDelta = static_cast<float>(std::max(0.0, realSeconds));
  t.realTime += t.unscaledDelta;
  // Clamped before scaling: after a 2 s stall with the default limit and scale 1, the game clock
  // moves by 1/3 s, while the real clock moves by the full 2 s.
  t.delta = std::min(t.unscaledDelta, t.maxDelta) * t.timeScale;

  // 1. Input.
  for (auto& s : _systems) s->BeginFrame();
  EngineAccess::RunPendingStarts();

  // 2. Physics steps catch the physics clock up with the game clock.
  t.gameTime += t.delta;
  const float frameDelta = t.delta;
  // If the game clock is at 0.05 and the last step was at 0, steps run at 0.02 and 0.04, and the
  // remaining 0.01 carries over to a later frame. The 1e-9 keeps rounding from putting off a step
  // that is due.
  while (t.fixedTime + t.fixedDelta <= t.gameTime + 1e-9) {
    t.fixedTime += t.fixedDelta;
    t.inFixedStep = true;
    // DeltaTime reads this field, so it holds the fixed step during FixedUpdate and gets the
    // frame's value back afterwards.
    t.delta = t.fixedDelta;
    EngineAccess::RunPendingStarts();
    EngineAccess::RunList(Impl::kFixed, &Component::FixedUpdate);
    ResumeList(t.physicsStep);
    for (auto& s : _systems) s->FixedStep();
    t.inFixedStep = false;
    t.delta = frameDelta;
  }

  // 3. Frame update.
  EngineAccess::RunPendingStarts();
  EngineAccess::RunList(Impl::kUpdate, &Component::Update);
  FireTimers(t.gameTimers, t.gameTime);
  // These follow the unscaled clock, so they still fire when the time scale is 0.
  FireTimers(t.realTimers, t.realTime);
  ResumeList(t.nextFrame);
  ResumeUntils();
  for (auto& s : _systems) s->Update();
  EngineAccess::RunList(Impl::kLate, &Component::LateUpdate);
  for (auto& s : _systems) s->LateUpdate();

  // 4. Render and end of frame.
  for (auto& s : _systems) s->Render();
  ResumeList(t.endOfFrame);
  for (auto& s : _systems) s->EndFrame();

  // 5. Destruction and scene loads.
  EngineAccess::ProcessDestruction();
  EngineAccess::ProcessSceneLoads();
  // Done last, when none of the lists is being walked and the indices may move.
  EngineAccess::CompactLists();
}

// --- Time ---

float Time::GameTime() {
  const Engine::Impl& t = detail::Internals();
  // During a physics step the clock reads that step's own time, which can lie behind the frame's
  // game time.
  return static_cast<float>(t.inFixedStep ? t.fixedTime : t.gameTime);
}
float Time::DeltaTime() { return detail::Internals().delta; }
float Time::UnscaledDeltaTime() { return detail::Internals().unscaledDelta; }
float Time::RealtimeSinceStartup() { return static_cast<float>(detail::Internals().realTime); }
double Time::RealtimeSinceStartupPrecise() { return detail::Internals().realTime; }
float Time::TimeScale() { return detail::Internals().timeScale; }
// Scale 0 halts the game clock and with it the physics steps and game timers; negative values
// count as 0.
void Time::SetTimeScale(float scale) { detail::Internals().timeScale = std::max(0.0f, scale); }
float Time::FixedDeltaTime() { return detail::Internals().fixedDelta; }
float Time::MaximumDeltaTime() { return detail::Internals().maxDelta; }
void Time::SetMaximumDeltaTime(float seconds) {
  // Never below one physics step: asking for 0.005 with the default step gives 0.02.
  detail::Internals().maxDelta = std::max(seconds, detail::Internals().fixedDelta);
}
uint64_t Time::FrameCount() { return detail::Internals().frameCount; }
bool Time::InFixedStep() { return detail::Internals().inFixedStep; }

}  // namespace dh
