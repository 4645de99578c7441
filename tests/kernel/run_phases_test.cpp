// The run phases' kinds of point: what a subscriber is told, what it is
// asked, and what the controller does when nobody subscribes.

#include "kernel/run_phases.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/test_engine.h"

namespace dh {

// Only the game flow raises the points (RunPhases befriends the
// controller); this kernel-only binary stands in for it under its name.
class GameManager {
 public:
  static bool Ask(Question& point) { return RunPhases::Ask(point); }
  static void Pass(Handoff& point, Continuation next) { RunPhases::Pass(point, std::move(next)); }
  static void LevelChanged() { RunPhases::Raise(RunPhases::LevelChanged); }
};

namespace {

class RunPhasesTest : public test::EngineTest {};

TEST_F(RunPhasesTest, AQuestionIsYesWhenAnyAnswerIsYesAndNoWithoutAnyone) {
  Question question;
  EXPECT_FALSE(GameManager::Ask(question));
  int asked = 0;
  Connection no = question.Connect([&] { return ++asked, false; });
  EXPECT_FALSE(GameManager::Ask(question));
  {
    const Connection yes = question.Connect([&] { return ++asked, true; });
    EXPECT_TRUE(GameManager::Ask(question));
    EXPECT_EQ(asked, 3) << "every handler is asked once";
  }
  EXPECT_FALSE(GameManager::Ask(question)) << "the scoped connection left";
}

TEST_F(RunPhasesTest, AHandoffContinuesAtOnceWithoutAHandlerAndWhenItsHandlerSays) {
  Handoff handoff;
  std::vector<std::string> order;
  GameManager::Pass(handoff, [&] { order.push_back("continued"); });
  EXPECT_EQ(order, std::vector<std::string>{"continued"});
  GameManager::Pass(handoff, {});  // no continuation, no handler: nothing

  order.clear();
  Continuation held;
  {
    const Connection pacing = handoff.Connect([&](Continuation next) {
      order.push_back("interstitial");
      held = std::move(next);
    });
    GameManager::Pass(handoff, [&] { order.push_back("continued"); });
    EXPECT_EQ(order, std::vector<std::string>{"interstitial"}) << "waits for its handler";
    held();
    EXPECT_EQ(order, (std::vector<std::string>{"interstitial", "continued"}));
  }
}

TEST_F(RunPhasesTest, PointsAreProcessWideAndSubscribersLeaveWithTheirConnection) {
  int heard = 0;
  {
    const Connection popup = RunPhases::LevelChanged.Connect([&] { ++heard; });
    GameManager::LevelChanged();
  }
  GameManager::LevelChanged();
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(RunPhases::LevelChanged.Count(), 0u);
}

}  // namespace
}  // namespace dh
