// Timed routines and scheduled calls: waits in game and real time under time
// scale 0, physics-step and end-of-frame waits, routines ending with a hidden
// host, same-frame order of due calls, exceptions.

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "support/test_engine.h"

namespace dh {
namespace {

using test::EngineTest;

// An empty component is enough, as starting routines and scheduling calls are inherited from
// Component.
class Host : public Component {};

class RoutineTest : public EngineTest {
 protected:
  // Member initialisers run after the EngineTest base is constructed, and gtest builds a new
  // fixture for each test, so every test starts with an active host and an empty log.
  Host* host = GameObject::Create("host")->AddComponent<Host>();
  std::vector<std::string> log;
};

TEST_F(RoutineTest, GameTimeWaitsStandStillAtTimeScaleZeroRealTimeWaitsDoNot) {
  // A coroutine lambda copies its parameters into the coroutine frame but reaches its captures
  // through the lambda object. The lambda therefore has to outlive the routine, which is why it is
  // a named local and not a temporary inside the StartCoroutine call.
  auto body = [this](bool real) -> Routine {
    if (real)
      co_await WaitRealtime(0.5f);
    else
      co_await Wait(0.5f);
    log.push_back(real ? "real" : "game");
  };
  host->StartCoroutine(body(false));
  host->StartCoroutine(body(true));
  // Both waits have already begun when the scale drops to 0. The game-time wait uses up nothing
  // during the next second and still needs its whole 0.5 s after the scale returns to 1.
  Time::SetTimeScale(0.0f);
  Seconds(1.0);
  EXPECT_EQ(log, (std::vector<std::string>{"real"}));
  Time::SetTimeScale(1.0f);
  Seconds(0.51);
  EXPECT_EQ(log, (std::vector<std::string>{"real", "game"}));
}

TEST_F(RoutineTest, RoutineRunsAtOnceToItsFirstWaitAndEndsWhenItsHostIsHidden) {
  int ticks = 0;
  auto body = [&]() -> Routine {
    while (true) {
      ++ticks;
      co_await NextFrame();
    }
  };
  const RoutineId id = host->StartCoroutine(body());
  // The count is 1 before any frame has run, because StartCoroutine itself runs the body up to its
  // first co_await. Three frames then resume it three times, giving 4.
  EXPECT_EQ(ticks, 1);
  Frames(3);
  EXPECT_EQ(ticks, 4);
  host->GetGameObject()->SetActive(false);
  EXPECT_FALSE(host->IsRoutineRunning(id));
  host->GetGameObject()->SetActive(true);
  Frames(3);
  EXPECT_EQ(ticks, 4) << "a hidden host ends its routines for good";
  // A nonzero id means the routine was accepted: the host can start new routines once shown again,
  // though the old one is gone.
  EXPECT_EQ(host->StartCoroutine(body()) != 0, true);
}

TEST_F(RoutineTest, StopEndsOneRoutineAndItsInnerRoutine) {
  bool innerDone = false, outerDone = false;
  auto inner = [&]() -> Routine {
    co_await Wait(1.0f);
    innerDone = true;
  };
  auto outer = [&]() -> Routine {
    co_await inner();
    outerDone = true;
  };
  const RoutineId id = host->StartCoroutine(outer());
  // The stop comes halfway through the inner 1 s wait. The second that follows would be long
  // enough for both flags to be set if either routine were still alive.
  Seconds(0.5);
  host->StopCoroutine(id);
  Seconds(1.0);
  EXPECT_FALSE(innerDone);
  EXPECT_FALSE(outerDone);

  host->StartCoroutine(outer());
  Seconds(1.05);
  EXPECT_TRUE(innerDone && outerDone) << "an awaited routine continues its caller";
}

TEST_F(RoutineTest, WaitUntilPhysicsStepAndEndOfFrame) {
  bool flag = false;
  auto until = [&]() -> Routine {
    co_await WaitUntil([&] { return flag; });
    log.push_back("until");
  };
  auto physics = [&]() -> Routine {
    co_await NextPhysicsStep();
    log.push_back(Time::InFixedStep() ? "step" : "not in step");
    co_await EndOfFrame();
    log.push_back("end of frame");
  };
  host->StartCoroutine(until());
  host->StartCoroutine(physics());
  // A single frame of 0.021 s is long enough for a physics step, so the routine passes both of its
  // waits, first the step and then the end of the frame, within that frame.
  Frames(1, 0.021);
  EXPECT_EQ(log, (std::vector<std::string>{"step", "end of frame"}));
  // The condition reads flag by reference and is tested again as frames run, so setting the
  // variable is enough to release the wait in the next frame.
  flag = true;
  Frames(1);
  EXPECT_EQ(log.back(), "until");
}

TEST_F(RoutineTest, CallsDueInTheSameFrameRunInSchedulingOrder) {
  // A scheduled call and a routine wait that fall due together run in the
  // order they were scheduled, whichever kind they are.
  host->Invoke("first", 0.9f, [this] { log.push_back("invoke scheduled first"); });
  auto body = [this]() -> Routine {
    co_await Wait(0.9f);
    log.push_back("routine scheduled second");
  };
  host->StartCoroutine(body());
  host->Invoke("third", 0.9f, [this] { log.push_back("invoke scheduled third"); });
  Seconds(1.0);
  EXPECT_EQ(log, (std::vector<std::string>{"invoke scheduled first", "routine scheduled second",
                                           "invoke scheduled third"}));
}

TEST_F(RoutineTest, RepeatingCallsCanBeCancelledByKeyAndSurviveHiding) {
  int calls = 0;
  host->InvokeRepeating("tick", 1.0f, 0.5f, [&] { ++calls; });
  EXPECT_TRUE(host->IsInvoking("tick"));
  // Hiding the host comes before the first call is due. Unlike routines, scheduled calls go on
  // running while their host is hidden.
  host->GetGameObject()->SetActive(false);
  Seconds(2.01);  // due at 1.0, 1.5, 2.0
  EXPECT_EQ(calls, 3);
  host->CancelInvoke("tick");
  Seconds(2.0);
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(host->IsInvoking("tick"));
}

TEST_F(RoutineTest, DestroyedHostCancelsItsCalls) {
  int calls = 0;
  host->Invoke("later", 0.5f, [&] { ++calls; });
  // The host is destroyed before the call falls due at 0.5 s, and the second that follows would be
  // enough for it to run.
  GameObject::Destroy(host->GetGameObject());
  Seconds(1.0);
  EXPECT_EQ(calls, 0);
}

TEST_F(RoutineTest, ExceptionEndsTheRoutineAndIsLogged) {
  bool after = false;
  auto body = [&]() -> Routine {
    co_await NextFrame();
    throw std::runtime_error("boom");
    after = true;
  };
  host->StartCoroutine(body());
  // The first resumption after NextFrame throws. The exception does not reach the frame loop's
  // caller; its message ends up in the warnings instead.
  Frames(2);
  EXPECT_FALSE(after);
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings.back().find("boom"), std::string::npos);
}

TEST_F(RoutineTest, StartOnHiddenObjectIsRefused) {
  host->GetGameObject()->SetActive(false);
  auto body = []() -> Routine { co_return; };
  // Id 0 stands for a refused start, which also logs a warning.
  EXPECT_EQ(host->StartCoroutine(body()), 0u);
  EXPECT_FALSE(warnings.empty());
}

TEST_F(RoutineTest, MaximumStepCapsTheGameStepAndPhysicsCatchesUp) {
  int steps = 0;
  struct Stepper : Component {
    int* steps = nullptr;
    void FixedUpdate() override { ++*steps; }
  };
  GameObject::Create("s")->AddComponent<Stepper>()->steps = &steps;
  Time::SetMaximumDeltaTime(0.06f);
  // One second passes, but the game step is capped at 0.06 s. Physics catches up on the capped
  // time only, in three steps, while the real-time clock still moves by the full second.
  engine->Frame(1.0);  // a long stall
  EXPECT_NEAR(Time::DeltaTime(), 0.06f, 1e-6f);
  EXPECT_EQ(steps, 3);
  EXPECT_NEAR(Time::RealtimeSinceStartup(), 1.0f, 1e-6f);
}

}  // namespace
}  // namespace dh
