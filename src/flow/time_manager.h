#pragma once
// The game scene's day clock: keeps the end of the current day in the store
// ("NextDayTime") and marks when it has passed ("isNewDay"). The end of day is
// only ever written with its default, so once that day is over every start of
// the game scene marks a new day at once.

#include "kernel/local_clock.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"

namespace dh {

class TimeManager : public Component {
 public:
  // "isNewDay" (default 1): a new day has begun and its reward is pending.
  bool isNewDay() const;
  void SetIsNewDay(bool value);

  // The end of the current day, stored as invariant-culture date-time text.
  // Absent or unreadable text reads as today 23:59:59 and is written back.
  static LocalDateTime NextDayTime();
  static void SetNextDayTime(LocalDateTime time);

  void Start() override;
  // Counts the whole seconds left until NextDayTime down, one per second of
  // game time, then marks the new day.
  Routine ShowNextDayTime();

 private:
  RoutineId _countdown = 0;
};

}  // namespace dh
