// The onboarding: which upgrade buttons show and are free at each game count,
// and the count rising with every run start.

#include <memory>

#include <gtest/gtest.h>

#include "flow/game_manager.h"
#include "flow/onboarding_manager.h"
#include "kernel/remote_config.h"
#include "platform/engine/game_object.h"
#include "platform/engine/key_value_store.h"
#include "support/player_test.h"

namespace dh {
namespace {

// Checks how the stored game count decides which upgrade buttons appear, which are free and
// whether the onboarding is active. Most checks write the count straight into the store and ask
// OnboardingManager at once, with no frame in between, so its answers must come from the current
// count. The last test goes the other way: GameManager starts runs and the stored count is read
// back.
class OnboardingTest : public test::PlayerTest {
 protected:
  static void SetCount(int count) { KeyValueStore::SetInt("onboarding_game_count", count); }
  static int Count() { return KeyValueStore::GetInt("onboarding_game_count", 0); }
};

TEST_F(OnboardingTest, EachUpgradeShowsAloneAndFreeInTheGameItIsIntroducedThenAllShow) {
  auto* onboarding = GameObject::Create("Onboarding")->AddComponent<OnboardingManager>();
  // The cases below assume this default threshold: counts 1 to 3 introduce upgrades, and from 4 on
  // the buttons are shown but no longer free.
  ASSERT_EQ(onboarding->AllIncrementalAccessibleAtGame(), 4);
  using S = IncrementalButtonStates;
  struct Case {
    int count;
    S states;
  };
  // Fields not named in a case keep their defaults, and the comparison covers the whole struct, so
  // a button that shows or is free by mistake fails too. Count 9 checks that the final state lasts
  // beyond the threshold.
  const Case cases[] = {
      {0, S{}},
      {1, S{.LongVisible = true, .LongIsFree = true}},
      {2, S{.OilVisible = true, .OilIsFree = true}},
      {3, S{.PowerVisible = true, .PowerIsFree = true, .SizeVisible = true, .SizeIsFree = true}},
      {4, S{.LongVisible = true, .OilVisible = true, .PowerVisible = true, .SizeVisible = true}},
      {9, S{.LongVisible = true, .OilVisible = true, .PowerVisible = true, .SizeVisible = true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    SetCount(c.count);
    EXPECT_EQ(onboarding->GetIncrementalStates(), c.states);
  }
}

TEST_F(OnboardingTest, ActiveOnlyWhenSwitchedOnAndBeforeAllUpgradesAreIntroduced) {
  auto* onboarding = GameObject::Create("Onboarding")->AddComponent<OnboardingManager>();
  SetCount(0);
  EXPECT_FALSE(onboarding->IsOnboardingActive());  // off by default
  RemoteConfig::OnboardingConfig.IsEnabled = true;
  EXPECT_TRUE(onboarding->IsOnboardingActive());
  // Three is the last active count with the default start games; at 4 the threshold is reached.
  SetCount(3);
  EXPECT_TRUE(onboarding->IsOnboardingActive());
  SetCount(4);
  EXPECT_FALSE(onboarding->IsOnboardingActive());
  // The threshold is one past the latest start game, 6 + 1 = 7. The count is still 4, so the
  // onboarding becomes active again without a new count being stored.
  onboarding->SizeStartAtGame = 6;  // the scene may move the start games
  EXPECT_EQ(onboarding->AllIncrementalAccessibleAtGame(), 7);
  EXPECT_TRUE(onboarding->IsOnboardingActive());
}

TEST_F(OnboardingTest, EveryRunStartCountsEvenWithTheOnboardingOffUntilTheManagerIsGone) {
  GameObject* managerObject = GameObject::Create("Manager");
  auto* manager = managerObject->AddComponent<GameManager>();
  GameObject* onboardingObject = GameObject::Create("Onboarding");
  onboardingObject->AddComponent<OnboardingManager>();
  Frames(1);
  // Taken after the start-up frame, so the check measures the two explicit starts and nothing
  // counted earlier.
  const int before = Count();
  manager->StartGame();
  manager->StartGame();
  EXPECT_EQ(Count(), before + 2);
  GameObject::Destroy(onboardingObject);
  // Runs a frame so that the destruction has taken effect before the third start, which must then
  // leave the count alone.
  Frames(1);
  manager->StartGame();
  EXPECT_EQ(Count(), before + 2);
}

}  // namespace
}  // namespace dh
