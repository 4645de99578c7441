// The bonus-level cadence and offer: which run start arms the offer, the
// stored counters, the first offer free and without a video, later ones
// through the rewarded video (a failed one runs the out-of-fuel flow again),
// and when the bonus level counts as active.

#include <vector>

#include "gameplay/bonus/bonus_fx.h"
#include "gameplay/bonus/bonus_level_manager.h"
#include "gameplay/fuel/oil.h"
#include "kernel/player_keys.h"
#include "kernel/remote_config.h"
#include "kernel/run_phases.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rendering.h"
#include "support/fake_sdks.h"
#include "support/player_test.h"
#include "support/test_controller.h"

namespace dh {
namespace {

// Wires one manager to a test controller, a fuel gauge and the two objects the offer shows or
// hides. Tests drive it through the controller's run events and read the result from its fields
// and the stored keys.
class BonusLevelTest : public test::PlayerTest {
 protected:
  BonusLevelTest() {
    // The switch is on before the manager is added; the test for the switch turned off needs a
    // second manager for that reason.
    RemoteConfig::BonusLevelConfig.IsEnabled = true;
    controller = test::AddTestController();
    oil = GameObject::Create("Oil")->AddComponent<Oil>();
    controller->currentOilUI = oil;
    manager = GameObject::Find("Manager")->AddComponent<BonusLevelManager>();
    manager->_RVIcon = GameObject::Create("Video");
    manager->_noThanksButton = GameObject::Create("NoThanks");
    Frames(1);
  }
  // A run starts with this much fuel in a tank of 60 and ends.
  bool Run(float fuel = 60.0f) {
    // Fuel is set before the start event because the cadence weighs a run by the fuel it starts
    // with.
    oil->SetOilValue(fuel);
    controller->RaiseGameStart();
    // The flag has to be read between the two events, since the end of the run clears it.
    const bool armed = manager->CanShowBonusLevelRV;
    controller->RaiseGameEnd();
    EXPECT_FALSE(manager->CanShowBonusLevelRV) << "the run's end withdraws the offer";
    return armed;
  }

  test::TestController* controller = nullptr;
  Oil* oil = nullptr;
  BonusLevelManager* manager = nullptr;
  // As a member it is constructed before the constructor's body runs, so the fake is in place when
  // the manager is added.
  test::FakePublishingSdk publishing;
};

TEST_F(BonusLevelTest, TheRunStartThatReachesTheCountArmsTheOffer) {
  struct Case {
    int between;
    float fuel;
    std::vector<bool> armed;  // run by run
  };
  // With 4 between, full tanks bring the count to 2, then 4, which arms the second run and starts
  // again from 0. Low tanks go 1, 2, 3, 4 and arm the fourth. With 0 between, each start is
  // enough.
  const std::vector<Case> cases = {
      {4, 60.0f, {false, true, false, true}},  // full tanks count 2 a run
      {4, 10.0f, {false, false, false, true, false, false, false, true}},  // low ones 1
      {0, 60.0f, {true, true, true}},
  };
  for (const Case& c : cases) {
    RemoteConfig::BonusLevelConfig.GamesBetweenBonusLevels = c.between;
    // The count is stored and outlives a run, so each case starts it from zero.
    keys::kBonusLevelGameCount.Set(0);
    std::vector<bool> armed;
    for (size_t run = 0; run < c.armed.size(); ++run) armed.push_back(Run(c.fuel));
    EXPECT_EQ(armed, c.armed) << c.between << " between, fuel " << c.fuel;
  }
  // Each list ends with an armed run, so the count left over from the last case must be 0.
  EXPECT_EQ(keys::kBonusLevelGameCount.Get(), 0) << "an armed run start sets the count back";
}

TEST_F(BonusLevelTest, WithTheSwitchOffNoOfferIsEverMade) {
  // The fixture's manager was added with the switch on. This one is added after the switch goes
  // off, and its flag is the one checked.
  GameObject* go = GameObject::Create("Second");
  RemoteConfig::BonusLevelConfig.IsEnabled = false;
  auto* off = go->AddComponent<BonusLevelManager>();
  Frames(1);
  manager->CanShowBonusLevelRV = false;
  controller->RaiseGameStart();
  EXPECT_FALSE(off->CanShowBonusLevelRV);
}

TEST_F(BonusLevelTest, TheFirstOfferIsFreeAndLaterOnesNeedTheVideo) {
  RemoteConfig::BonusLevelConfig.GamesBetweenBonusLevels = 0;
  // A bonus level is tied to the return count at which it was activated, so the test starts from a
  // known one: active at 7, over at 8.
  keys::kReturnFromGame.Set(7);
  oil->SetOilValue(60.0f);
  controller->RaiseGameStart();
  ASSERT_TRUE(manager->CanShowBonusLevelRV);
  EXPECT_TRUE(RunPhases::BonusLevelOffer.Count() > 0);
  EXPECT_FALSE(manager->_RVIcon->ActiveSelf()) << "no video icon on the first offer";
  EXPECT_FALSE(manager->_noThanksButton->ActiveSelf()) << "and no way to decline it";
  EXPECT_FALSE(manager->IsBonusLevelActive());

  // The first click ends the run at once through the controller, without asking the publishing SDK
  // for a video.
  manager->OnRVClicked();
  EXPECT_TRUE(publishing.placements.empty());
  EXPECT_EQ(controller->gamesEnded, 1);
  EXPECT_EQ(keys::kBonusLevelNumberActivated.Get(), 1);
  EXPECT_TRUE(manager->IsBonusLevelActive());
  keys::kReturnFromGame.Add(1);  // the activating run's end
  EXPECT_FALSE(manager->IsBonusLevelActive());
  controller->RaiseGameEnd();

  controller->RaiseGameStart();
  EXPECT_TRUE(manager->_RVIcon->ActiveSelf());
  EXPECT_TRUE(manager->_noThanksButton->ActiveSelf());
  // The result is chosen before FinishVideos, which completes the video that the click asked for.
  publishing.rewardedResult = false;
  manager->OnRVClicked();
  publishing.FinishVideos();
  EXPECT_EQ(publishing.placements, std::vector<std::string>{"Bonus_Level"});
  EXPECT_EQ(controller->fuelLost, 1) << "a failed video runs the out-of-fuel flow again";
  EXPECT_EQ(controller->gamesEnded, 1);
  EXPECT_FALSE(manager->IsBonusLevelActive());

  // No run start is raised between the two clicks: the offer outlives a failed video, and the
  // second click can still earn the bonus level.
  publishing.rewardedResult = true;
  manager->OnRVClicked();
  publishing.FinishVideos();
  EXPECT_EQ(controller->gamesEnded, 2);
  EXPECT_EQ(keys::kBonusLevelNumberActivated.Get(), 2);
  EXPECT_TRUE(manager->IsBonusLevelActive());
}

TEST_F(BonusLevelTest, TheBonusRunItselfIsNotArmedAndAReloadEndsTheBonusLevel) {
  RemoteConfig::BonusLevelConfig.GamesBetweenBonusLevels = 0;
  // Setting the id to the current return count makes the bonus level active without going through
  // an offer and a click.
  manager->m_BonusLevelReturnId = keys::kReturnFromGame.Get();
  controller->RaiseGameStart();
  EXPECT_FALSE(manager->CanShowBonusLevelRV);
  EXPECT_EQ(keys::kBonusLevelGameCount.Get(), 0) << "an active bonus level is not counted";
  EXPECT_EQ(GameObject::Create("Fresh")->AddComponent<BonusLevelManager>()->m_BonusLevelReturnId,
            -1)
      << "nothing is stored: a new scene starts without one";
}

TEST_F(BonusLevelTest, TheEffectMovesToTheBlockAndPlays) {
  GameObject* go = GameObject::Create("BonusFX");
  GameObject* coins = GameObject::Create("Coins", go);
  auto* fx = go->AddComponent<BonusFX>();
  fx->_FX = coins->AddComponent<ParticleSystem>();
  Frames(1);
  EXPECT_FALSE(fx->_FX->IsPlaying());
  fx->MoveAndPlay(1.0f, 2.0f, -0.5f);
  // The position is checked on the child that holds the particles, since that is what has to
  // appear at the block.
  EXPECT_EQ(coins->GetTransform()->Position(), glm::vec3(1.0f, 2.0f, -0.5f));
  EXPECT_TRUE(fx->_FX->IsPlaying());
}

}  // namespace
}  // namespace dh
