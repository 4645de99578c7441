// Tweens: snapping, completion order, death with the target or a link,
// shortest-way rotation, sequences and killing with completion.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/tween.h"
#include "support/test_engine.h"

namespace dh {
namespace {

using test::EngineTest;

class TweenTest : public EngineTest {};

TEST_F(TweenTest, SnappedTweenWritesWholeNumbersAndCompletesAtTheExactEnd) {
  float value = 0.0f;
  std::vector<std::string> calls;
  // There is no target object, so the value is reached only through the two lambdas. They hold
  // references to locals, which have to live as long as the tween does.
  Tween tween = Tween::Float(
                    nullptr, [&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f)
                    .SetEase(Ease::Linear)
                    .SetSnapping()
                    .OnUpdate([&] { calls.push_back("update " + std::to_string(value)); })
                    .OnComplete([&] { calls.push_back("complete"); });
  // Twenty frames of 1/60 s are a third of the duration, so the linear value is about 3.33 and
  // snapping makes it 3.
  Frames(20, 1.0 / 60.0);
  EXPECT_EQ(value, std::round(value));
  EXPECT_GT(value, 2.0f);
  EXPECT_LT(value, 8.0f);
  EXPECT_TRUE(tween.IsActive());

  // Only the calls of the second half are kept. They must hold at least one update, with the
  // completion after it and exactly once.
  calls.clear();
  Frames(60);
  EXPECT_EQ(value, 10.0f);
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls.back(), "complete");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "complete"), 1);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, IntTweenRoundsEachUpdate) {
  int coins = 0;
  std::vector<int> seen;
  Tween::Int(
      nullptr, [&] { return coins; }, [&](int v) { coins = v, seen.push_back(v); }, 7, 0.5f)
      .SetEase(Ease::Linear);
  Frames(40);
  EXPECT_EQ(coins, 7);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

TEST_F(TweenTest, TweenDiesWithoutCallbacksWhenItsTargetOrLinkIsDestroyed) {
  GameObject* tip = GameObject::Create("tip");
  GameObject* owner = GameObject::Create("owner");
  bool completed = false;
  float value = 0.0f;
  Tween move =
      Tween::LocalMoveY(tip->GetTransform(), 600.0f, 1.0f).OnComplete([&] { completed = true; });
  // A tween on a bare value has no target to die with, so SetLink ties its life to owner. The
  // tween above needs no link, since it dies with its target tip.
  Tween linked = Tween::Value(nullptr, 0.0f, 1.0f, 1.0f, [&](float v) { value = v; })
                     .SetLink(owner)
                     .OnComplete([&] { completed = true; });
  Frames(10);
  const float reached = tip->GetTransform()->LocalPosition().y;
  EXPECT_GT(reached, 0.0f);

  GameObject::Destroy(tip);
  GameObject::Destroy(owner);
  // One frame lets both deaths take effect, and the value reached by then is the reference. Ninety
  // more frames must not change it, and being below 1 it shows that death does not jump to the
  // end.
  Frames(1);
  const float valueAtDeath = value;
  Frames(90);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(linked.IsActive());
  EXPECT_FALSE(completed);
  EXPECT_LT(valueAtDeath, 1.0f);
  EXPECT_EQ(value, valueAtDeath);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, RotationTurnsTheShortestWay) {
  struct Case {
    float from, to, halfway;
  };
  // From 350 to 10 the short way is 20 degrees through 0, not 340 degrees back through 180. From
  // -170 to 170 it is 20 degrees through 180. The last case never crosses a full turn and serves
  // as the plain one.
  for (const Case& c : {Case{350.0f, 10.0f, 0.0f}, Case{10.0f, 350.0f, 0.0f},
                        Case{-170.0f, 170.0f, 180.0f}, Case{0.0f, 90.0f, 45.0f}}) {
    GameObject* barrel = GameObject::Create("barrel");
    barrel->GetTransform()->SetRotation(EulerToQuat({0.0f, 0.0f, c.from}));
    Tween::Rotate(barrel->GetTransform(), {0.0f, 0.0f, c.to}, 1.0f).SetEase(Ease::Linear);
    engine->Advance(0.5);
    const glm::quat expected = EulerToQuat({0.0f, 0.0f, c.halfway});
    // A quaternion and its negative describe the same rotation, so the sign of the dot product is
    // dropped; a result of 1 means equal rotations.
    const float similarity = std::abs(glm::dot(barrel->GetTransform()->Rotation(), expected));
    EXPECT_NEAR(similarity, 1.0f, 1e-3f) << c.from << " -> " << c.to;
    engine->Advance(0.6);
    const float end =
        std::abs(glm::dot(barrel->GetTransform()->Rotation(), EulerToQuat({0.0f, 0.0f, c.to})));
    EXPECT_NEAR(end, 1.0f, 1e-5f);
    GameObject::Destroy(barrel);
  }
}

TEST_F(TweenTest, SequenceRunsItsStepsInTimelineOrder) {
  GameObject* box = GameObject::Create("box");
  std::vector<std::string> calls;
  Sequence s = Sequence::Create();
  s.Append(Tween::LocalMoveX(box->GetTransform(), 4.0f, 0.5f).OnComplete([&] {
    calls.push_back("moved");
  }));
  // Join starts the scaling together with the move at 0, so it is over at 0.25 s and does not
  // lengthen the sequence. The move lasts until 0.5 s, the interval until 1.0 s, and the callback
  // sits at that point.
  s.Join(Tween::Scale(box->GetTransform(), 2.0f, 0.25f));
  s.AppendInterval(0.5f);
  s.AppendCallback([&] { calls.push_back("fired"); });
  s.OnComplete([&] { calls.push_back("done"); });
  EXPECT_FLOAT_EQ(s.Duration(), 1.0f);

  // At 0.3 s the scaling is done but the move is not. At 0.7 s the move has finished and reported
  // it, and at 1.1 s the callback has run, followed by the completion of the whole sequence.
  engine->Advance(0.3);
  EXPECT_EQ(box->GetTransform()->LocalScale(), glm::vec3(2.0f));
  EXPECT_TRUE(calls.empty());
  engine->Advance(0.4);
  EXPECT_EQ(calls, (std::vector<std::string>{"moved"}));
  EXPECT_EQ(box->GetTransform()->LocalPosition().x, 4.0f);
  engine->Advance(0.4);
  EXPECT_EQ(calls, (std::vector<std::string>{"moved", "fired", "done"}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, KillAllWithCompletionJumpsToTheEnd) {
  GameObject* box = GameObject::Create("box");
  int completed = 0;
  Tween::LocalMove(box->GetTransform(), {1.0f, 2.0f, 3.0f}, 5.0f).SetDelay(1.0f).OnComplete([&] {
    ++completed;
  });
  Tween::Scale(box->GetTransform(), 3.0f, 5.0f);
  // After two frames the move is still waiting out its delay of 1 s, yet completing it must put
  // the box at the end position and run its callback.
  Frames(2);
  // Returns how many tweens were ended. They were created on the transform but are found through
  // its object. A second call finds none left and returns 0.
  EXPECT_EQ(Tween::KillAll(box, true), 2);
  EXPECT_EQ(box->GetTransform()->LocalPosition(), glm::vec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(box->GetTransform()->LocalScale(), glm::vec3(3.0f));
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(Tween::ActiveCount(), 0);
  EXPECT_EQ(Tween::KillAll(box), 0);
}

TEST_F(TweenTest, YoyoLoopsComeBackAndTimeScaleIsHonouredUnlessIgnored) {
  float a = 0.0f, b = 0.0f;
  Tween::Value(nullptr, 0.0f, 1.0f, 1.0f, [&](float v) { a = v; })
      .SetEase(Ease::Linear)
      .SetLoops(2, LoopType::Yoyo);
  Tween::Value(nullptr, 0.0f, 1.0f, 1.0f, [&](float v) { b = v; })
      .SetEase(Ease::Linear)
      .SetIgnoreTimeScale();
  // The scale changes after both tweens were created and still takes effect. In one real second a
  // gets 0.5 s of game time and reaches 0.5, while b ignores the scale and finishes.
  Time::SetTimeScale(0.5f);
  engine->Advance(1.0);
  EXPECT_NEAR(a, 0.5f, 0.02f);
  EXPECT_NEAR(b, 1.0f, 1e-3f);
  Time::SetTimeScale(1.0f);
  // This brings a to 2.1 s of its own time, past its two loops of 1 s each.
  engine->Advance(1.6);
  EXPECT_NEAR(a, 0.0f, 1e-6f) << "the second loop runs back to the start";
}

TEST(EaseTest, CurvesStartAtZeroAndEndAtOne) {
  // The loop walks the enumeration by number and ends at InOutBounce, so a curve placed after it
  // would need a new upper limit here.
  for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
    const auto ease = static_cast<Ease>(e);
    // Both ends are compared exactly, not approximately. The check at 0.999 makes sure a curve
    // arrives near 1 by itself and does not jump there in the last step.
    EXPECT_EQ(EaseValue(ease, 0.0f), 0.0f) << e;
    EXPECT_EQ(EaseValue(ease, 1.0f), 1.0f) << e;
    EXPECT_NEAR(EaseValue(ease, 0.999f), 1.0f, 0.05f) << e;
  }
  // Worked by hand: 0.5 squared is 0.25, its mirror image is 1 - 0.25 = 0.75, and the first half
  // of the cubic is 4 * 0.25^3 = 0.0625. InBack first swings below its start, so a negative value
  // is right there.
  EXPECT_FLOAT_EQ(EaseValue(Ease::InQuad, 0.5f), 0.25f);
  EXPECT_FLOAT_EQ(EaseValue(Ease::OutQuad, 0.5f), 0.75f);
  EXPECT_FLOAT_EQ(EaseValue(Ease::InOutCubic, 0.25f), 0.0625f);
  EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f);
}

}  // namespace
}  // namespace dh
