/*
 * Switches components on and off and gives them routines and delayed calls. Both are kept as
 * shared records in the engine's internals, each with a Ref to its host, and the engine's frame
 * later resumes or calls them. Stopping or cancelling works through flags on the records, so a
 * record may outlive the request for a while.
 */
#include "platform/engine/component.h"

#include <algorithm>

#include "engine_internals.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace dh {

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  // While the object is hidden or Awake has not run, only the flag is stored; WakeComponent reads
  // it later.
  if (!_gameObject || !_gameObject->ActiveInHierarchy() || !_awake || _destroyPending) return;
  if (enabled)
    EngineAccess::EnableComponent(this);
  else if (_live)
    EngineAccess::DisableComponent(this);
}

bool Component::IsActiveAndEnabled() const {
  return _enabled && _gameObject && _gameObject->ActiveInHierarchy() && !_destroyPending;
}

bool Component::CompareTag(const std::string& tag) const {
  return _gameObject && _gameObject->CompareTag(tag);
}

RoutineId Component::StartCoroutine(Routine routine) {
  // Ids are handed out from 1, so 0 can stand for no routine.
  if (!routine.Valid()) return 0;
  if (!_gameObject || !_gameObject->ActiveInHierarchy() || _destroyPending) {
    Log::Warning("A routine could not start because its object is hidden: " +
                 (_gameObject ? _gameObject->Name() : std::string("(none)")));
    return 0;
  }
  Engine::Impl& impl = detail::Internals();
  auto record = std::make_shared<detail::RoutineRecord>();
  record->id = impl.nextRoutineId++;
  record->host = Ref<Component>(this);
  record->root = routine.Release();
  record->root.promise().record = record.get();
  record->current = record->root;
  impl.routines.push_back(record);
  _routines.push_back(record->id);
  const RoutineId id = record->id;
  // The first resume happens inside this call, not in the next frame, and by then the record is
  // already listed.
  detail::ResumeRoutine(record);
  return id;
}

void Component::StopCoroutine(RoutineId id) {
  auto record = detail::FindRoutine(id);
  // A component can stop only the routines it hosts itself.
  if (!record || record->host.Get() != this) return;
  record->stopRequested = true;
  // A routine that stops itself is running at this point, and resuming a coroutine that is not
  // suspended is undefined, so then only the flag is set.
  if (!record->running) detail::ResumeRoutine(record);  // finishes it without resuming
}

void Component::StopAllCoroutines() { EngineAccess::StopRoutinesOf(this); }

bool Component::IsRoutineRunning(RoutineId id) const {
  auto record = detail::FindRoutine(id);
  return record && !record->finished && !record->stopRequested;
}

void Component::Invoke(const std::string& key, float delaySeconds, std::function<void()> call) {
  // A period of 0 means once: FireTimers retires the call instead of scheduling it again.
  InvokeRepeating(key, delaySeconds, 0.0f, std::move(call));
}

void Component::InvokeRepeating(const std::string& key, float delaySeconds, float periodSeconds,
                                std::function<void()> call) {
  Engine::Impl& impl = detail::Internals();
  auto invoke = std::make_shared<detail::InvokeRecord>();
  invoke->host = Ref<Component>(this);
  invoke->key = key;
  invoke->call = std::move(call);
  invoke->period = periodSeconds;
  impl.invokes.push_back(invoke);
  // The delay counts game time: 2 s at time scale 0.5 take 4 real seconds. A negative delay counts
  // as 0.
  detail::ScheduleTimer(impl.gameTimers, impl.gameTime + std::max(0.0f, delaySeconds), nullptr,
                        invoke);
}

void Component::CancelInvoke(const std::string& key) { EngineAccess::CancelInvokesOf(this, &key); }
void Component::CancelInvoke() { EngineAccess::CancelInvokesOf(this, nullptr); }

bool Component::IsInvoking(const std::string& key) const {
  // A one-time call is marked cancelled just before it runs, so it no longer counts as pending
  // inside its own callback.
  for (auto& invoke : detail::Internals().invokes)
    if (!invoke->cancelled && invoke->key == key && invoke->host.Get() == this) return true;
  return false;
}

}  // namespace dh
