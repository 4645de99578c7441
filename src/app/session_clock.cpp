/*
 * Makes LocalClock read a stored start plus the engine's whole elapsed seconds, or hands it back
 * to the system's clock.
 */
#include "app/session_clock.h"

#include <chrono>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/time.h"

namespace dh::app {
namespace {

std::optional<LocalDateTime>& Start() {
  static std::optional<LocalDateTime> start;
  return start;
}

std::chrono::seconds RealSeconds() {
  if (!Engine::TryGet()) return std::chrono::seconds(0);
  return std::chrono::seconds(
      static_cast<long long>(std::floor(Time::RealtimeSinceStartupPrecise())));
}

}  // namespace

void FollowEngineClock(LocalDateTime now) {
  // Subtracting the time already run makes the clock read `now` at once: 09:30:00 set at 40
  // seconds stores 09:29:20.
  Start() = now - RealSeconds();
  LocalClock::SetSource([] { return *Start() + RealSeconds(); });
}

std::optional<LocalDateTime> EngineClockStart() { return Start(); }

void FollowSystemClock() {
  Start().reset();
  LocalClock::SetSource({});
}

}  // namespace dh::app
