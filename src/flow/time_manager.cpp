/*
 * Keeps the day's deadline as text in the store and turns it into a countdown that sets the
 * new-day flag. Start launches the countdown, which reads the deadline once and then only counts
 * its own waits.
 */
#include "flow/time_manager.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "kernel/player_keys.h"
#include "platform/engine/log.h"

namespace dh {

bool TimeManager::isNewDay() const { return keys::kIsNewDay.Get() == 1; }

void TimeManager::SetIsNewDay(bool value) { keys::kIsNewDay.Set(value ? 1 : 0); }

LocalDateTime TimeManager::NextDayTime() {
  const LocalDateTime endOfToday = LocalClock::EndOfDay(LocalClock::Now());
  const std::string fallback = LocalClock::FormatInvariant(endOfToday);
  const std::string stored = keys::kNextDayTime.Get(fallback);
  LocalDateTime next = endOfToday;
  if (auto parsed = LocalClock::ParseInvariant(stored)) {
    next = *parsed;
  } else {
    Log::Warning("NextDayTime \"" + stored + "\" is not a date and time; using " + fallback);
  }
  // Written back even when unchanged, so a missing or unreadable entry becomes a valid one after
  // the first read.
  SetNextDayTime(next);
  return next;
}

void TimeManager::SetNextDayTime(LocalDateTime time) {
  keys::kNextDayTime.Set(LocalClock::FormatInvariant(time));
}

void TimeManager::Start() {
  StopCoroutine(_countdown);
  _countdown = StartCoroutine(ShowNextDayTime());
}

Routine TimeManager::ShowNextDayTime() {
  const auto left = (NextDayTime() - LocalClock::Now()).count();
  // A deadline 9 seconds ahead gives 9 waits; one already past gives a negative number, skips the
  // loop and sets the flag at once.
  int64_t remaining = std::clamp<int64_t>(left, INT32_MIN, INT32_MAX);
  while (remaining > 0) {
    co_await Wait(1.0f);
    --remaining;
  }
  SetIsNewDay(true);
}

}  // namespace dh
