// Animator state machines: conditions, trigger consumption, transitions with
// a duration, reset to the initial state.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/animator.h"
#include "platform/engine/game_object.h"
#include "support/test_engine.h"

namespace dh {
namespace {

using Mode = AnimatorCondition::Mode;
using Type = AnimatorParameterType;

// Drives one Animator through a small state graph and compares the state it reports with the
// expected one. The fixture gives a test its own animator with this controller and logs entered
// states. Tests write parameters, let the engine run, then read the result: a write moves the
// machine when a frame is processed, while Rebind and reactivation put it back at once.
std::shared_ptr<AnimatorController> HeadController() {
  auto c = std::make_shared<AnimatorController>();
  c->name = "Head";
  c->states = {"Idle", "Dig", "Fast", "Win"};
  c->parameters = {
      {"Dig", Type::Bool, 0.0f}, {"Speed", Type::Float, 0.0f}, {"Win", Type::Trigger, 0.0f}};
  // The last two numbers are the blend duration and the exit time, where -1 means no exit time.
  // Win to Idle has no conditions, so its exit time of 1 is what ends it.
  c->transitions = {
      {"Idle", "Dig", {{"Dig", Mode::If, 0.0f}}, 0.0f, -1.0f},
      {"Dig", "Idle", {{"Dig", Mode::IfNot, 0.0f}}, 0.0f, -1.0f},
      {"Dig", "Fast", {{"Speed", Mode::Greater, 1.5f}}, 0.25f, -1.0f},
      {AnimatorTransition::kAnyState, "Win", {{"Win", Mode::If, 0.0f}}, 0.0f, -1.0f},
      {"Win", "Idle", {}, 0.0f, 1.0f},
  };
  return c;
}

class AnimatorTest : public test::EngineTest {
 protected:
  AnimatorTest() {
    animator = GameObject::Create("head")->AddComponent<Animator>();
    animator->SetController(HeadController());
    // The log begins with the first state change: the initial Idle is not in the list the first
    // test expects.
    animator->OnStateEntered.Add(this, [this](const std::string& s) { entered.push_back(s); });
  }
  Animator* animator = nullptr;
  std::vector<std::string> entered;
};

TEST_F(AnimatorTest, BoolAndFloatConditionsMoveBetweenStates) {
  EXPECT_EQ(animator->CurrentState(), "Idle");
  animator->SetBool("Dig", true);
  Frames(1);
  EXPECT_EQ(animator->CurrentState(), "Dig");

  animator->SetFloat("Speed", 2.0f);
  Frames(1);
  EXPECT_TRUE(animator->IsInTransition());
  EXPECT_EQ(animator->CurrentState(), "Dig") << "the old state stays current while blending";
  EXPECT_EQ(animator->NextState(), "Fast");
  // 0.3 seconds outlasts the 0.25 second blend, so Fast has become current.
  engine->Advance(0.3);
  EXPECT_EQ(animator->CurrentState(), "Fast");
  EXPECT_EQ(entered, (std::vector<std::string>{"Dig", "Fast"}));
}

TEST_F(AnimatorTest, TriggerStaysSetUntilATransitionConsumesIt) {
  animator->SetTrigger("Win");
  Frames(1);
  EXPECT_EQ(animator->CurrentState(), "Win");
  Frames(1);
  EXPECT_EQ(animator->CurrentState(), "Win") << "a consumed trigger does not fire again";

  engine->Advance(1.1);  // the exit time takes it back to Idle
  EXPECT_EQ(animator->CurrentState(), "Idle");
  animator->SetTrigger("Win");
  // Set and reset happen before a frame runs, so no transition sees the trigger.
  animator->ResetTrigger("Win");
  Frames(2);
  EXPECT_EQ(animator->CurrentState(), "Idle");
}

TEST_F(AnimatorTest, RebindAndReshowingReturnToTheInitialStateWithDefaults) {
  animator->SetBool("Dig", true);
  animator->SetFloat("Speed", 3.0f);
  Frames(1);
  // Speed 3 already satisfies Dig to Fast, but that change needs a 0.25 second blend, so Dig is
  // still current here.
  ASSERT_EQ(animator->CurrentState(), "Dig");
  animator->Rebind();
  EXPECT_EQ(animator->CurrentState(), "Idle");
  EXPECT_FALSE(animator->GetBool("Dig"));
  EXPECT_EQ(animator->GetFloat("Speed"), 0.0f);

  animator->SetBool("Dig", true);
  Frames(1);
  animator->GetGameObject()->SetActive(false);
  animator->GetGameObject()->SetActive(true);
  EXPECT_EQ(animator->CurrentState(), "Idle");
}

TEST_F(AnimatorTest, UnknownOrMistypedParameterWarnsOnceAndChangesNothing) {
  // Speed is a float, so SetBool is refused; three calls add one warning and the missing name adds
  // the second.
  for (int i = 0; i < 3; ++i) animator->SetBool("Speed", true);
  animator->SetFloat("Missing", 1.0f);
  EXPECT_EQ(animator->GetFloat("Speed"), 0.0f);
  EXPECT_EQ(warnings.size(), 2u);
}

}  // namespace
}  // namespace dh
