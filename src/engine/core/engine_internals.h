#pragma once
// The engine's private state: clocks, lifecycle queues, timers and routines.

#include <coroutine>
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene.h"

namespace dh::detail {

struct RoutineRecord : std::enable_shared_from_this<RoutineRecord> {
  RoutineId id = 0;
  Ref<Component> host;
  Routine::Handle root;
  std::coroutine_handle<> current;  // innermost frame to resume
  std::function<bool()> condition;  // for WaitUntil
  uint64_t waitSerial = 0;          // tells stale queue entries apart
  bool running = false;
  bool stopRequested = false;
  bool finished = false;
};

struct InvokeRecord {
  Ref<Component> host;
  std::string key;
  std::function<void()> call;
  float period = 0.0f;  // > 0 repeats
  bool cancelled = false;
};

struct TimerEntry {
  double due = 0.0;
  uint64_t sequence = 0;
  std::shared_ptr<RoutineRecord> routine;  // either a routine wake-up...
  uint64_t waitSerial = 0;
  std::shared_ptr<InvokeRecord> invoke;  // ...or a scheduled call
};
struct TimerLater {
  bool operator()(const TimerEntry& a, const TimerEntry& b) const {
    return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
  }
};
using TimerQueue = std::priority_queue<TimerEntry, std::vector<TimerEntry>, TimerLater>;

struct PendingLoad {
  std::string scene;
  int framesLeft = 0;
  std::shared_ptr<SceneLoad> progress;  // nullptr for an immediate load
};

}  // namespace dh::detail

namespace dh {

struct Engine::Impl {
  // Clocks.
  double gameTime = 0.0;
  double realTime = 0.0;
  float delta = 0.0f;
  float unscaledDelta = 0.0f;
  float timeScale = 1.0f;
  float fixedDelta = 0.02f;
  float maxDelta = 1.0f / 3.0f;
  double fixedTime = 0.0;  // game time of the last physics step
  uint64_t frameCount = 0;
  bool inFixedStep = false;

  // Lifecycle.
  enum List { kFixed = 0, kUpdate = 1, kLate = 2 };
  std::vector<Component*> lists[3];
  bool listHoles[3] = {false, false, false};
  std::vector<Ref<Component>> startQueue;
  int batchDepth = 0;
  std::vector<Ref<Component>> pendingAwake;
  std::vector<Ref<GameObject>> pendingObjectDestroy;
  std::vector<Ref<Component>> pendingComponentDestroy;
  uint64_t componentSequence = 0;

  // Timers and routines.
  uint64_t timerSequence = 0;
  detail::TimerQueue gameTimers;
  detail::TimerQueue realTimers;
  std::vector<std::shared_ptr<detail::RoutineRecord>> nextFrame, physicsStep, endOfFrame, until;
  std::vector<std::shared_ptr<detail::RoutineRecord>> routines;  // live, by id order
  RoutineId nextRoutineId = 1;
  std::vector<std::shared_ptr<detail::InvokeRecord>> invokes;

  // Told when an object's layer changes (the physics world refilters its colliders).
  std::function<void(GameObject*)> layerChanged;

  // Scenes.
  std::string activeScene;
  std::vector<detail::PendingLoad> loads;
  int backgroundLoadFrames = 3;
};

// The engine's own code, with access to the private lifecycle state of
// objects and components.
class EngineAccess {
 public:
  static void WakeComponent(Component* c);
  static void EnableComponent(Component* c);
  static void DisableComponent(Component* c);
  static void QueueStart(Component* c);
  static void StopRoutinesOf(Component* c);
  static void CancelInvokesOf(Component* c, const std::string* key);
  static void RunPendingStarts();
  static void RunList(Engine::Impl::List list, void (Component::*callback)());
  static void CompactLists();
  static void FinishRoutine(const std::shared_ptr<detail::RoutineRecord>& record);
  static void FinishBatch();
  static void NotifyDestroySubtree(GameObject* go, std::vector<Component*>& dying);
  static void DestroyObjectNow(GameObject* go);
  static void ProcessDestruction();
  static void ProcessSceneLoads();
  static void DestroyEverything();
  static void FreeTree(Engine& engine, GameObject* go);
  static void RemoveComponentRecord(Engine& engine, Component* c);
  static void DestroyComponentNow(Engine& engine, Component* c);
  static void AddToList(Engine::Impl& impl, Component* c, Engine::Impl::List list);
  static void RemoveFromList(Engine::Impl& impl, Component* c, Engine::Impl::List list);
  static void AddStandardSystems(Engine& engine);
};

namespace detail {
Engine::Impl& Internals();  // of the running engine
void ScheduleTimer(detail::TimerQueue& queue, double due, std::shared_ptr<RoutineRecord> routine,
                   std::shared_ptr<InvokeRecord> invoke);
void ResumeRoutine(const std::shared_ptr<RoutineRecord>& record);
std::shared_ptr<RoutineRecord> FindRoutine(RoutineId id);
}  // namespace detail

}  // namespace dh
