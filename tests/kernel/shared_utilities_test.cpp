// Scene singletons, delayed and keyed tasks, and the deep child finder.

#include <string>
#include <vector>

#include "kernel/delay_timer_manager.h"
#include "kernel/finder_deep_children.h"
#include "kernel/singleton_mb.h"
#include "platform/engine/scene.h"
#include "platform/engine/time.h"
#include "support/test_engine.h"

namespace dh {
namespace {

using test::EngineTest;

// Exercises the helpers on real scene objects: a test creates components, moves the engine on with
// Frames or Seconds, then looks at the warnings, the run counts or the order of the results. The
// empty component types serve as things to look up or as hosts that tasks are scheduled on. The
// timer tests build their host in the fixture, after the engine's own set-up, and choose waits
// slightly longer than the delay so that the last frame falls past it.
class TestManager : public SingletonMB<TestManager> {};
class Host : public Component {};
class Marker : public Component {};

TEST_F(EngineTest, SingletonIsAbsentWithoutAnObjectAndWarnsAboutDuplicates) {
  EXPECT_EQ(TestManager::Instance(), nullptr);
  // Absence is an ordinary null result and brings no warning.
  EXPECT_TRUE(warnings.empty());
  auto* first = GameObject::Create("a")->AddComponent<TestManager>();
  GameObject::Create("b")->AddComponent<TestManager>();
  EXPECT_EQ(TestManager::Instance(), first);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "There is more than one manager of this type in this scene : TestManager");
}

TEST_F(EngineTest, SingletonIsFoundAfreshAfterTheSceneLoadsAgain) {
  SceneManager::Register("SingletonScene",
                         [] { GameObject::Create("m")->AddComponent<TestManager>(); });
  SceneManager::LoadScene("SingletonScene");
  Frames(1);
  TestManager* old = TestManager::Instance();
  ASSERT_NE(old, nullptr);
  SceneManager::LoadScene("SingletonScene");
  Frames(1);
  TestManager* fresh = TestManager::Instance();
  ASSERT_NE(fresh, nullptr);
  // Compared with a new search and not with the old pointer, since a new object may be given the
  // freed one's address.
  EXPECT_EQ(fresh, FindObjectOfType<TestManager>());
}

class DelayTimerTest : public EngineTest {
 protected:
  Host* host = GameObject::Create("host")->AddComponent<Host>();
  std::vector<std::string> log;
};

TEST_F(DelayTimerTest, UnscaledScheduleFiresWhileTimeStandsStill) {
  DelayTimerManager::Schedule(
      host, 1.25f, [&] { log.push_back("real"); }, true);
  DelayTimerManager::Schedule(
      host, 1.25f, [&] { log.push_back("game"); }, false);
  Time::SetTimeScale(0.0f);
  // Passes 1.25 s of real time while game time stays at zero, so just the unscaled task fires; the
  // other waits for the second 1.3 s.
  Seconds(1.3);
  EXPECT_EQ(log, (std::vector<std::string>{"real"}));
  Time::SetTimeScale(1.0f);
  Seconds(1.3);
  EXPECT_EQ(log, (std::vector<std::string>{"real", "game"}));
}

TEST_F(DelayTimerTest, UntilRunsOnceOnTheFirstFrameTheConditionHolds) {
  int frame = 0, runs = 0;
  // Both lambdas capture by reference, so each check sees the loop's current count: false for 0 to
  // 2, true at 3. It still holds at 4 and 5, yet the task does not run again.
  DelayTimerManager::Schedile_Untils(
      host, [&] { return frame >= 3; }, [&] { ++runs; });
  for (frame = 0; frame < 6; ++frame) Frames(1);
  EXPECT_EQ(runs, 1);
}

TEST_F(DelayTimerTest, KeyedLoopRepeatsAndNeverRunsAgainOnceStopped) {
  int runs = 0;
  DelayTimerManager::StartSchedule(
      host, 1.0f, [&] { ++runs; }, "loop", true);
  // Runs fall at about 1, 2 and 3 s; the extra 0.05 s lets the third one land.
  Seconds(3.05);
  EXPECT_EQ(runs, 3);
  // Stopped from another host: the running wait is not stopped, but the
  // stop key keeps the task from running when it ends.
  Host* other = GameObject::Create("other")->AddComponent<Host>();
  DelayTimerManager::StopSchedule(other, "loop");
  Seconds(3.0);
  EXPECT_EQ(runs, 3);
  EXPECT_FALSE(DelayTimerManager::IsRegistered("loop"));
}

TEST_F(DelayTimerTest, KeyedOneShotRunsOnceAndStopBeforeItPreventsIt) {
  int runs = 0;
  DelayTimerManager::StartSchedule(
      host, 0.5f, [&] { ++runs; }, "once", false);
  Seconds(1.0);
  EXPECT_EQ(runs, 1);
  // The key can be used again once its one-shot has run. This time the stop comes before the 0.5 s
  // are over, so the count stays at 1.
  DelayTimerManager::StartSchedule(
      host, 0.5f, [&] { ++runs; }, "once", false);
  DelayTimerManager::StopSchedule(host, "once");
  Seconds(1.0);
  EXPECT_EQ(runs, 1);
  DelayTimerManager::StopSchedule(host, "not registered");  // nothing happens
}

TEST_F(EngineTest, FindDeepChildIsBreadthFirstWithTheRootIncluded) {
  GameObject* root = GameObject::Create("root");
  root->SetTag("Button");
  GameObject* a = GameObject::Create("a", root);
  GameObject* deep = GameObject::Create("deep", a);
  GameObject* b = GameObject::Create("b", root);
  for (GameObject* go : {root, a, deep, b}) go->AddComponent<Marker>();
  deep->SetTag("Button");
  b->SetTag("Button");
  const auto found = FinderDeepChildren::FindDeepChild<Marker>(root, "Button");
  // "a" has no tag and is left out, but its children are still searched. Depth-first order would
  // put "deep" before "b".
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0]->GetGameObject(), root);
  EXPECT_EQ(found[1]->GetGameObject(), b);
  EXPECT_EQ(found[2]->GetGameObject(), deep);
}

}  // namespace
}  // namespace dh
