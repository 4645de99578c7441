#pragma once
// Delayed, conditional and keyed repeating tasks, run as timed routines on a
// host component (the host passed to the most recent call).

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/component.h"

namespace dh {

class DelayTimerManager {
 public:
  using Task = std::function<void()>;

  // Runs `task` once after `delay` seconds: real time when `IsUnscaleTime`,
  // otherwise game time.
  static void Schedule(Component* behaviour, float delay, Task task, bool IsUnscaleTime);
  // Checks `waitUntil` once per frame; runs `task` once on the first frame it holds.
  static void Schedile_Untils(Component* behaviour, std::function<bool()> waitUntil, Task task);
  // A keyed task: every `delay` seconds until stopped when `isLool`, else once.
  static void StartSchedule(Component* behaviour, float delay, Task task, const std::string& key,
                            bool isLool);
  // Stops the keyed task under `key`, if any; a loop whose wait is already
  // under way never runs its task again.
  static void StopSchedule(Component* behaviour, const std::string& key);

  static bool IsRegistered(const std::string& key) { return CanStopTaskDic.count(key) > 0; }

 private:
  struct Registration {
    Ref<Component> host;
    RoutineId routine = 0;
  };
  static Routine Delayed(float delay, Task task, bool realTime);
  static Routine Until(std::function<bool()> condition, Task task);
  static Routine OneShot(float delay, Task task);
  static Routine Loop(float delay, Task task, std::string key);
  static void Register(const std::string& key, Routine routine);

  static inline Ref<Component> monoBehaviour;
  static inline std::map<std::string, Registration> CanStopTaskDic;
  static inline std::vector<std::string> StopKeys;
};

}  // namespace dh
