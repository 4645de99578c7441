#pragma once
// The local clock of runs that must repeat exactly (headless runs, recorded
// and replayed sessions): a start time plus the engine's real-time clock, so
// that the day clock and the double-coin buff read the same seconds however
// fast the frames run. A windowed game that records nothing keeps the
// system's clock (time spent away from the game counts there).

#include <optional>

#include "flow/local_clock.h"

namespace dh::app {

// From now on LocalClock reads `now` plus the real time the engine runs from
// this moment.
void FollowEngineClock(LocalDateTime now);
// The time the local clock read when the engine's real-time clock was 0, if
// it follows the engine.
std::optional<LocalDateTime> EngineClockStart();
// LocalClock back on the system's clock.
void FollowSystemClock();

}  // namespace dh::app
