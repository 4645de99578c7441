// The power boost's timer: start, extension, running out, ending the run.

#include <vector>

#include "gameplay/excavator/power_timer.h"
#include "platform/engine/rendering.h"
#include "platform/engine/text.h"
#include "support/test_engine.h"

namespace dh {
namespace {

// Runs a PowerTimer through real engine frames and checks its countdown, its label, its two
// effects and the signal that turns maximum power on and off. The fixture wires the timer by hand,
// gives it a head to follow and records each OnPowerBoost value in told, so a test can compare the
// whole sequence of signals at the end. Tests call StartTimer or FinishPower directly and move the
// clock with Seconds.
class PowerTimerTest : public test::EngineTest {
 protected:
  PowerTimerTest() {
    GameObject* go = GameObject::Create("PowerTimer");
    go->SetActive(false);  // the effects wake configured, as a template's would
    timer = go->AddComponent<PowerTimer>();
    timer->_t = GameObject::Create("Label", go)->AddComponent<TextMesh>();
    timer->_start = GameObject::Create("Start", go)->AddComponent<ParticleSystem>();
    timer->_finish = GameObject::Create("Finish", go)->AddComponent<ParticleSystem>();
    // With playOnAwake off, an emitting effect can only mean that the timer played it. Thirty
    // seconds outlasts the roughly 20 s of the longest test, so no effect stops because its own
    // duration is over.
    for (ParticleSystem* effect : {timer->_start.Get(), timer->_finish.Get()}) {
      effect->Configure().playOnAwake = false;
      effect->Configure().duration = 30.0f;
    }
    go->SetActive(true);
    head = GameObject::Create("Head");
    head->GetTransform()->SetPosition({1.0f, -2.0f, 0.0f});
    timer->SetHead(head->GetTransform());
    boosts = timer->OnPowerBoost.Connect([this](bool on) { told.push_back(on); });
    Frames(1);
  }

  PowerTimer* timer = nullptr;
  GameObject* head = nullptr;
  // What the upgrade applier hears: maximum power (true) or the bought level (false).
  Connection boosts;
  std::vector<bool> told;
};

TEST_F(PowerTimerTest, APickupDuringABoostExtendsItWithoutASecondStart) {
  timer->StartTimer(10.0f);
  EXPECT_TRUE(timer->_start->IsEmitting());
  EXPECT_EQ(timer->_t->GetText(), "") << "the label shows from the second step on";
  // StartTimer already counts one step of 0.02 s, so 10 - 0.02 - 7 leaves 2.98 s.
  Seconds(7.0);
  EXPECT_EQ(timer->_t->GetText(), "2s") << "2.98 s left, truncated";
  EXPECT_EQ(timer->GetTransform()->Position(), glm::vec3(1.0f, -2.0f, 0.0f)) << "follows the head";
  const float startedAt = timer->_start->PlayTime();
  // The new time is added to the rest: 2.98 + 10 = 12.98, within the 0.05 allowed around 13. The
  // 13.2 s below therefore outlast it.
  timer->StartTimer(10.0f);
  EXPECT_NEAR(timer->timer, 13.0f, 0.05f);
  EXPECT_FLOAT_EQ(timer->_start->PlayTime(), startedAt) << "the start effect is not replayed";
  Seconds(13.2);
  EXPECT_FALSE(timer->IsBoosting());
  EXPECT_TRUE(timer->_finish->IsEmitting());
  EXPECT_EQ(timer->_t->GetText(), "");
  EXPECT_FLOAT_EQ(timer->timer, 0.0f);

  timer->StartTimer(5.0f);  // after the boost ran out: a fresh start
  EXPECT_TRUE(timer->IsBoosting());
  EXPECT_LT(timer->_start->PlayTime(), 0.01f);
  EXPECT_EQ(told, (std::vector<bool>{true, false, true})) << "the extension is no new boost";
}

TEST_F(PowerTimerTest, EndingTheRunEndsTheBoost) {
  timer->FinishPower();
  EXPECT_TRUE(told.empty()) << "before any boost the power is left alone";
  timer->StartTimer(10.0f);
  Seconds(1.0);
  timer->FinishPower();
  EXPECT_FALSE(timer->IsBoosting());
  EXPECT_FLOAT_EQ(timer->timer, 0.0f);
  EXPECT_EQ(timer->_t->GetText(), "");
  EXPECT_EQ(told, (std::vector<bool>{true, false}));
  // The extra second gives later steps the chance to play the finish effect, which they must not
  // do.
  Seconds(1.0);
  EXPECT_FALSE(timer->_finish->IsEmitting()) << "a boost ended from outside plays no finish";
  timer->StartTimer(4.0f);
  EXPECT_TRUE(timer->_start->IsEmitting()) << "the next pickup starts afresh";
  EXPECT_FLOAT_EQ(timer->timer, 4.0f - 0.02f) << "its first step is counted at once";
}

}  // namespace
}  // namespace dh
