#include "kernel/delay_timer_manager.h"

#include <algorithm>

#include "platform/engine/game_object.h"

namespace dh {

Routine DelayTimerManager::Delayed(float delay, Task task, bool realTime) {
  if (realTime)
    co_await WaitRealtime(delay);
  else
    co_await Wait(delay);
  task();
}

Routine DelayTimerManager::Until(std::function<bool()> condition, Task task) {
  co_await WaitUntil(std::move(condition));
  task();
}

Routine DelayTimerManager::OneShot(float delay, Task task) {
  co_await Wait(delay);
  task();
}

Routine DelayTimerManager::Loop(float delay, Task task, std::string key) {
  co_await Wait(delay);
  // A loop whose host is gone, or whose key was taken away, ends quietly.
  if (!monoBehaviour || CanStopTaskDic.count(key) == 0) co_return;
  if (auto stopped = std::find(StopKeys.begin(), StopKeys.end(), key); stopped != StopKeys.end()) {
    StopKeys.erase(stopped);
    CanStopTaskDic.erase(key);
    co_return;
  }
  task();
  Component* host = monoBehaviour.Get();
  Registration next{host, 0};
  if (host->GetGameObject()->ActiveInHierarchy())
    next.routine = host->StartCoroutine(Loop(delay, task, key));
  CanStopTaskDic[key] = next;
}

void DelayTimerManager::Schedule(Component* behaviour, float delay, Task task, bool IsUnscaleTime) {
  monoBehaviour = behaviour;
  if (behaviour) behaviour->StartCoroutine(Delayed(delay, std::move(task), IsUnscaleTime));
}

void DelayTimerManager::Schedile_Untils(Component* behaviour, std::function<bool()> waitUntil,
                                        Task task) {
  monoBehaviour = behaviour;
  if (behaviour) behaviour->StartCoroutine(Until(std::move(waitUntil), std::move(task)));
}

void DelayTimerManager::StartSchedule(Component* behaviour, float delay, Task task,
                                      const std::string& key, bool isLool) {
  monoBehaviour = behaviour;
  // An earlier routine under the same key is replaced, not stopped.
  std::erase(StopKeys, key);
  Registration registration{behaviour, 0};
  CanStopTaskDic[key] = registration;
  if (!behaviour) return;
  CanStopTaskDic[key].routine = behaviour->StartCoroutine(isLool ? Loop(delay, std::move(task), key)
                                                                 : OneShot(delay, std::move(task)));
}

void DelayTimerManager::StopSchedule(Component* behaviour, const std::string& key) {
  auto it = CanStopTaskDic.find(key);
  if (it == CanStopTaskDic.end()) return;
  monoBehaviour = behaviour;
  // Stopping works on the host that started the routine; when another host
  // asks, the stop key below still keeps the loop from running again.
  if (behaviour) behaviour->StopCoroutine(it->second.routine);
  CanStopTaskDic.erase(it);
  StopKeys.push_back(key);
}

}  // namespace dh
