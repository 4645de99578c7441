// The game binary's command line: counts, text options and what it refuses.

#include <gtest/gtest.h>

#include "app/options.h"

namespace dh::test {
namespace {

// Passes argument lists to app::ParseOptions and checks both outcomes: a filled result whose
// fields hold the parsed values, or an empty result with the reason left in the error string. The
// first test covers accepted lines, including flags that follow from another option without being
// given. The second walks a table of refused lines, each paired with a fragment of the message it
// must produce.
TEST(Options, ReadCountsAndTexts) {
  std::string error;
  const auto o =
      app::ParseOptions({"--runs", "3", "--frames", "0", "--seed", "18446744073709551615",
                         "--profile", "p", "--script", "s.txt", "--lang", "ru", "--physics",
                         "chipmunk", "--style", "casual", "--report", "r"},
                        error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->runs, 3);
  EXPECT_EQ(o->frames, 0);
  // The value is 2^64 - 1, the largest an unsigned 64-bit integer holds, so parsing through a
  // signed or narrower type would fail here.
  EXPECT_EQ(o->seed, 18446744073709551615ull);
  EXPECT_EQ(o->profileDir, "p");
  EXPECT_EQ(o->scriptFile, "s.txt");
  EXPECT_EQ(o->language, "ru") << "checked against the table when it is read";
  EXPECT_EQ(o->physics, PhysicsBackend::Chipmunk);
  EXPECT_EQ(o->botStyle, app::BotStyle::Casual);
  EXPECT_EQ(o->reportDir, "r");
  EXPECT_TRUE(o->headless) << "a script runs headless";

  const auto timed = app::ParseOptions({"--reloads", "4"}, error);
  ASSERT_TRUE(timed) << error;
  EXPECT_EQ(timed->reloads, 4);
  EXPECT_TRUE(timed->exitWhenInteractive) << "timed reloads end the game too";

  const auto measured = app::ParseOptions({"--measure-frames", "boosted-dig"}, error);
  ASSERT_TRUE(measured) << error;
  EXPECT_EQ(measured->measureFrames, app::MeasuredPlay::BoostedDig);
  EXPECT_FALSE(measured->headless) << "frames are timed in a window";

  const auto recorded = app::ParseOptions({"--script", "s.scn", "--record", "r.jsonl"}, error);
  ASSERT_TRUE(recorded) << error;
  EXPECT_EQ(recorded->recordFile, "r.jsonl");
  const auto sized = app::ParseOptions({"--window", "1080x2340"}, error);
  ASSERT_TRUE(sized) << error;
  EXPECT_EQ(sized->windowWidth, 1080);
  EXPECT_EQ(sized->windowHeight, 2340);
  const auto converted = app::ParseOptions({"--replay", "r.jsonl", "--to-script", "o.scn"}, error);
  ASSERT_TRUE(converted) << error;
  EXPECT_EQ(converted->replayFile, "r.jsonl");
  EXPECT_EQ(converted->toScript, "o.scn");
}

TEST(Options, RefuseBadValuesWithTheReason) {
  // The rows refuse for different causes: 99999999999 is all digits but past 32 bits, 0x2340 has
  // the right shape but a zero width, and Careful differs from an accepted style only by its
  // capital.
  const struct {
    std::vector<std::string> args;
    // Matched as a substring, so the wording around the fragment may change without touching the
    // table.
    const char* reason;
  } cases[] = {
      {{"--runs", "-1"}, "whole number"},
      {{"--frames", "12x"}, "whole number"},
      {{"--seed", "-5"}, "whole number"},
      {{"--runs", "99999999999"}, "whole number"},
      {{"--frames"}, "needs a value"},
      {{"--fast"}, "unknown option: --fast"},
      {{"run"}, "unknown option: run"},
      {{"--reloads", "2", "--autoplay"}, "not with --autoplay"},
      {{"--exit-when-interactive", "--screenshot", "f.png"},
       "not with --autoplay, --script or --screenshot"},
      {{"--physics", "havok"}, "box2d or chipmunk"},
      {{"--measure-frames", "menu"}, "full-wall or boosted-dig"},
      {{"--measure-frames", "full-wall", "--headless"}, "in a window by itself"},
      {{"--measure-frames", "full-wall", "--script", "s.txt"}, "in a window by itself"},
      {{"--to-script", "out.scn"}, "needs --replay"},
      {{"--record", "r.jsonl", "--autoplay"}, "not with --autoplay"},
      {{"--replay", "r.jsonl", "--script", "s.scn"}, "not with --record, --autoplay, --script"},
      {{"--replay", "r.jsonl", "--record", "again.jsonl"}, "by itself"},
      {{"--measure-frames", "full-wall", "--record", "r.jsonl"}, "in a window by itself"},
      {{"--style", "Careful"}, "careful or casual"},
      {{"--window", "1080"}, "WIDTHxHEIGHT"},
      {{"--window", "0x2340"}, "WIDTHxHEIGHT"},
      {{"--window", "1080x-5"}, "WIDTHxHEIGHT"},
  };
  for (const auto& c : cases) {
    // A new string for each row, so that a reason left by an earlier row cannot satisfy a later
    // one.
    std::string error;
    EXPECT_FALSE(app::ParseOptions(c.args, error)) << c.args[0];
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace dh::test
