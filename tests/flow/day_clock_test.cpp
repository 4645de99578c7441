// The game scene's day clock.

#include <memory>
#include <string>

#include "flow/time_manager.h"
#include "kernel/local_clock.h"
#include "platform/engine/game_object.h"
#include "platform/engine/key_value_store.h"
#include "platform/engine/time.h"
#include "support/player_test.h"

namespace dh {
namespace {

using namespace std::chrono;

LocalDateTime At(int y, unsigned mo, unsigned d, int h, int mi, int s) {
  return local_days{year{y} / month{mo} / day{d}} + hours{h} + minutes{mi} + seconds{s};
}

class DayClockTest : public test::PlayerTest {
 protected:
  // Stored as 0 before the clock starts, so a later 1 must have been written by the code under
  // test.
  DayClockTest() { KeyValueStore::SetInt("isNewDay", 0); }
  // The source set by StartClockAt captures this fixture, so it is cleared before the fixture is
  // gone.
  ~DayClockTest() override { LocalClock::SetSource({}); }
  // The local clock stands at `now` plus the game time that has passed.
  void StartClockAt(LocalDateTime now) {
    // The cast drops fractions: 0.9 s of game time still reads as the starting second, 1.1 s as
    // one second later.
    LocalClock::SetSource([this, now] { return now + seconds{static_cast<int>(Elapsed())}; });
    // Created after the source is set. Tests that need a stored end of day write it before calling
    // this.
    GameObject::Create("TimeManager")->AddComponent<TimeManager>();
  }
  double Elapsed() const { return Time::GameTime(); }
  // The fallback is 1, so a missing key would read as a new day and fail the checks for 0.
  int NewDay() const { return KeyValueStore::GetInt("isNewDay", 1); }
};

TEST_F(DayClockTest, FirstStartWritesTheEndOfTodayAndMarksTheNewDayWhenItPasses) {
  StartClockAt(At(2024, 12, 31, 23, 59, 58));
  Frames(1);
  EXPECT_EQ(KeyValueStore::GetString("NextDayTime"), "12/31/2024 23:59:59");
  EXPECT_EQ(NewDay(), 0);
  Seconds(0.9);
  EXPECT_EQ(NewDay(), 0);
  // The clock now reads 23:59:59, equal to the stored end: reaching that second is enough,
  // midnight need not pass.
  Seconds(0.2);
  EXPECT_EQ(NewDay(), 1);
}

TEST_F(DayClockTest, ADayThatHasEndedMarksTheNewDayAtOnce) {
  KeyValueStore::SetString("NextDayTime", "06/01/2024 23:59:59");
  StartClockAt(At(2024, 6, 2, 8, 0, 0));
  Frames(1);
  EXPECT_EQ(NewDay(), 1);
  // Marking the new day leaves the old end of day in the store.
  EXPECT_EQ(KeyValueStore::GetString("NextDayTime"), "06/01/2024 23:59:59");
}

TEST_F(DayClockTest, UnreadableEndOfDayFallsBackToTodayAndIsRepaired) {
  KeyValueStore::SetString("NextDayTime", "not a date");
  StartClockAt(At(2024, 3, 5, 12, 0, 0));
  Frames(1);
  EXPECT_EQ(KeyValueStore::GetString("NextDayTime"), "03/05/2024 23:59:59");
  EXPECT_EQ(NewDay(), 0);
  // Stops the test here when there is no warning, since back() on an empty vector is undefined.
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings.back().find("not a date"), std::string::npos);
}

TEST(LocalClock, ReadsTheInvariantAndIsoFormsOnly) {
  const LocalDateTime expected = At(2024, 1, 2, 3, 4, 5);
  for (const char* text :
       {"01/02/2024 03:04:05", "1/2/2024 3:04:05", "2024-01-02 03:04:05", "2024-01-02T03:04:05"})
    EXPECT_EQ(LocalClock::ParseInvariant(text), expected) << text;
  // Covers empty text, a day, month and hour out of range, trailing text, the wrong separator and
  // plain words. Each must give no value, not a corrected date.
  for (const char* text : {"", "02/30/2024 10:00:00", "13/01/2024 10:00:00", "01/02/2024 24:00:00",
                           "01/02/2024 03:04:05 extra", "01-02-2024 03:04:05", "tomorrow"})
    EXPECT_EQ(LocalClock::ParseInvariant(text), std::nullopt) << text;
  // Formatting pads to two digits, so the unpadded form accepted above does not come back as it
  // was written.
  EXPECT_EQ(LocalClock::FormatInvariant(expected), "01/02/2024 03:04:05");
}

}  // namespace
}  // namespace dh
