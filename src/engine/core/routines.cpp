// Timed routines and scheduled calls.

#include <algorithm>

#include "engine_internals.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace dh {

// When a routine ends, control passes straight to the routine awaiting it, if there is one and no
// error was stored. Otherwise the no-op handle returns control to the resume call that was running
// the chain.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& promise = h.promise();
  if (promise.continuation && !promise.error) {
    if (promise.record) promise.record->current = promise.continuation;
    return promise.continuation;
  }
  // A failed inner routine ends the whole chain; the root stops here.
  if (promise.error && promise.record) promise.record->stopRequested = true;
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  error = std::current_exception();
  try {
    // Rethrown only to learn the type; the stored error is what the final awaiter checks.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    Log::Exception(std::string("A routine ended with an exception: ") + e.what());
  } catch (...) {
    Log::Exception("A routine ended with an unknown exception");
  }
}

// The inner routine takes over the outer one's record and starts at once. The record's current
// handle moves to it, so the next resume enters the innermost routine rather than the one that
// waits.
std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<promise_type> awaiting) {
  detail::RoutineRecord* record = awaiting.promise().record;
  _handle.promise().record = record;
  _handle.promise().continuation = awaiting;
  if (record) record->current = _handle;
  return _handle;
}

namespace detail {

bool WaitAwaiter::await_ready() const noexcept {
  return kind == WaitKind::Until && condition && condition();
}

void WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
  RoutineRecord* raw = h.promise().record;
  if (!raw) {
    Log::Error("A wait was used outside a running routine; it never continues");
    return;
  }
  Engine::Impl& impl = Internals();
  std::shared_ptr<RoutineRecord> record = raw->shared_from_this();
  record->current = h;
  // Raised before the timer is queued, because ScheduleTimer copies the number into the entry to
  // tie it to this wait.
  ++record->waitSerial;
  switch (kind) {
    case WaitKind::GameTime:
      ScheduleTimer(impl.gameTimers, impl.gameTime + seconds, record, nullptr);
      break;
    case WaitKind::RealTime:
      ScheduleTimer(impl.realTimers, impl.realTime + seconds, record, nullptr);
      break;
    case WaitKind::NextFrame: impl.nextFrame.push_back(record); break;
    case WaitKind::PhysicsStep: impl.physicsStep.push_back(record); break;
    case WaitKind::EndOfFrame: impl.endOfFrame.push_back(record); break;
    case WaitKind::Until:
      record->condition = condition;
      impl.until.push_back(record);
      break;
  }
}

void ScheduleTimer(TimerQueue& queue, double due, std::shared_ptr<RoutineRecord> routine,
                   std::shared_ptr<InvokeRecord> invoke) {
  Engine::Impl& impl = Internals();
  TimerEntry entry;
  entry.due = due;
  entry.sequence = impl.timerSequence++;
  entry.waitSerial = routine ? routine->waitSerial : 0;
  entry.routine = std::move(routine);
  entry.invoke = std::move(invoke);
  queue.push(std::move(entry));
}

std::shared_ptr<RoutineRecord> FindRoutine(RoutineId id) {
  for (auto& record : Internals().routines)
    if (record->id == id) return record;
  return nullptr;
}

}  // namespace detail

void EngineAccess::FinishRoutine(const std::shared_ptr<detail::RoutineRecord>& record) {
  Engine::Impl& impl = detail::Internals();
  record->finished = true;
  if (Component* host = record->host.Get()) std::erase(host->_routines, record->id);
  if (record->root) record->root.destroy();  // also destroys awaited inner routines
  record->root = {};
  record->current = {};
  std::erase(impl.routines, record);
}

namespace detail {

void ResumeRoutine(const std::shared_ptr<RoutineRecord>& record) {
  // The running flag stops a routine from being resumed inside its own body.
  if (record->finished || record->running) return;
  Component* host = record->host.Get();
  // An inactive host ends the routine; it does not pause it.
  const bool hostGone =
      !host || !host->GetGameObject() || !host->GetGameObject()->ActiveInHierarchy();
  if (!record->stopRequested && !hostGone) {
    record->running = true;
    record->current.resume();
    record->running = false;
  }
  // The stop flag is read again after the resume: the body may have stopped itself or failed
  // meanwhile.
  if (record->stopRequested || hostGone || record->root.done()) EngineAccess::FinishRoutine(record);
}

}  // namespace detail

void EngineAccess::StopRoutinesOf(Component* c) {
  if (c->_routines.empty()) return;
  // Copied because FinishRoutine erases ids from the component's own list during the loop.
  const std::vector<RoutineId> ids = c->_routines;
  for (RoutineId id : ids) {
    auto record = detail::FindRoutine(id);
    if (!record) continue;
    record->stopRequested = true;
    // With the stop flag set, ResumeRoutine only finishes the routine. One that is running now is
    // left alone, since destroying a coroutine that is not suspended is undefined; it ends when
    // its resume returns.
    if (!record->running) detail::ResumeRoutine(record);
  }
}

// Only marks the calls; the list itself is unchanged. A null key matches every call of the
// component.
void EngineAccess::CancelInvokesOf(Component* c, const std::string* key) {
  for (auto& invoke : detail::Internals().invokes)
    if (invoke->host.Get() == c && (!key || invoke->key == *key)) invoke->cancelled = true;
}

}  // namespace dh
