#pragma once
// Timed routines: C++20 coroutines that read as "wait, then continue".
//
//   Routine Blink() {
//     while (true) {
//       co_await Wait(0.5f);          // game time, follows the time scale
//       co_await WaitRealtime(0.1f);  // real time, ignores it
//     }
//   }
//   StartCoroutine(Blink());
//
// A routine belongs to its host component (see Component::StartCoroutine) and
// ends when the host's object is hidden or destroyed. A routine may await
// another routine; stopping the outer one ends both. An exception escaping a
// routine is written to the log at exception level and ends that routine.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace dh {

using RoutineId = uint64_t;  // 0 is "no routine"

namespace detail {
struct RoutineRecord;
}

class Routine {
 public:
  struct promise_type {
    detail::RoutineRecord* record = nullptr;  // the running chain this frame belongs to
    std::coroutine_handle<> continuation;     // the routine awaiting this one
    std::exception_ptr error;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : _handle(handle) {}
  Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Destroy();
      _handle = std::exchange(other._handle, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Destroy(); }

  bool Valid() const { return static_cast<bool>(_handle); }
  Handle Release() { return std::exchange(_handle, {}); }

  // Awaiting a routine runs it inside the awaiting one.
  bool await_ready() const noexcept { return !_handle || _handle.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> awaiting);
  void await_resume() const noexcept {}

 private:
  void Destroy() {
    if (_handle) _handle.destroy();
    _handle = {};
  }
  Handle _handle;
};

namespace detail {
enum class WaitKind : uint8_t { GameTime, RealTime, NextFrame, PhysicsStep, EndOfFrame, Until };

struct WaitAwaiter {
  WaitKind kind;
  double seconds = 0.0;
  std::function<bool()> condition;
  bool await_ready() const noexcept;
  void await_suspend(std::coroutine_handle<Routine::promise_type> h);
  void await_resume() const noexcept {}
};
}  // namespace detail

// Waits `seconds` of game time (scaled; stands still at time scale 0).
inline detail::WaitAwaiter Wait(float seconds) { return {detail::WaitKind::GameTime, seconds, {}}; }
// Waits `seconds` of real time, whatever the time scale.
inline detail::WaitAwaiter WaitRealtime(float seconds) {
  return {detail::WaitKind::RealTime, seconds, {}};
}
// Continues in the next frame's update.
inline detail::WaitAwaiter NextFrame() { return {detail::WaitKind::NextFrame, 0.0, {}}; }
// Continues at the next physics step.
inline detail::WaitAwaiter NextPhysicsStep() { return {detail::WaitKind::PhysicsStep, 0.0, {}}; }
// Continues at the end of this frame, after rendering.
inline detail::WaitAwaiter EndOfFrame() { return {detail::WaitKind::EndOfFrame, 0.0, {}}; }
// Checks the condition once per frame and continues on the first frame it holds
// (at once if it already holds).
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
  return {detail::WaitKind::Until, 0.0, std::move(condition)};
}

}  // namespace dh
