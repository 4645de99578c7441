// Skin missions: progress per type and the unlock it brings, the day count
// across starts, the status lines, and the unlock pop-up's rule.

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "economy/inventory_manager.h"
#include "economy/skin_missions.h"
#include "kernel/local_clock.h"
#include "kernel/localization/localization.h"
#include "kernel/mission_progress.h"
#include "kernel/player_keys.h"
#include "kernel/remote_config.h"
#include "kernel/wallet.h"
#include "platform/engine/game_object.h"
#include "support/inventory.h"
#include "support/player_test.h"
#include "support/test_controller.h"

namespace dh {
namespace {

// Runs the skin missions against an in-memory store, a clock set by hand and a small inventory,
// and reads the results back from the player keys, the wallet and the inventory. A test starts a
// mission controller with its own list through StartMissions, then sends progress through
// MissionProgress::Report or ProgressMission, or moves the clock and starts again. Because the
// store outlives each start, starting twice stands for a restart of the game. The test controller
// decides whether the onboarding is active and counts how often an unlock is announced.
class MissionController final : public test::TestController {
 public:
  bool onboarding = false;
  int announcements = 0;
  bool IsOnboardingActive() const override { return onboarding; }
  void TryShowSkinUnlock() override { ++announcements; }
};

Item Skin(std::string id) {
  Item skin;
  skin.ID = std::move(id);
  skin.ItemType = ItemType::Skin;
  return skin;
}

class SkinMissionsTest : public test::PlayerTest {
 protected:
  SkinMissionsTest() {
    UseShippedAssets();
    Localization::Start("EN");
    // The source reads now through this fixture, so a test moves time just by changing the member;
    // the destructor has to take the source out before the member goes.
    LocalClock::SetSource([this] { return now; });
    Item classic = Skin("skin_classic");
    classic.UnlockedByDefault = true;
    // Only the classic skin is owned from the start; a, b and c begin locked, so owning one of
    // them later can only come from a mission.
    inventory = test::WakeInventory({classic, Skin("a"), Skin("b"), Skin("c")});
    controller = GameObject::Create("Manager")->AddComponent<MissionController>();
  }
  ~SkinMissionsTest() override {
    LocalClock::SetSource({});
    Localization::Reset();
  }

  // A scene start of the mission controller with these missions.
  SkinMissionController* StartMissions(std::vector<SkinMission> missions) {
    if (missionsObject) GameObject::Destroy(missionsObject);
    missionsObject = GameObject::Create("SkinMissions");
    // The object stays inactive while the component is added and AllMissions is filled, so that
    // the controller wakes with its whole list instead of an empty one.
    missionsObject->SetActive(false);
    auto* missionController = missionsObject->AddComponent<SkinMissionController>();
    missionController->AllMissions = std::move(missions);
    missionsObject->SetActive(true);
    Frames(1);
    return missionController;
  }
  // The skin must be one of the ids the constructor puts into the inventory, because the result of
  // GetItem is dereferenced unchecked; the same holds for Owns.
  SkinMission Mission(const char* id, SkinMissionType type, int goal, const char* skin) const {
    return {.ID = id,
            .MissionType = type,
            .Description = "",
            .Goal = goal,
            .LinkedSkin = *inventory->GetItem(skin)};
  }
  bool Owns(const char* id) const { return inventory->IsUnlocked(*inventory->GetItem(id)); }

  LocalDateTime now{std::chrono::seconds(1'800'000'000)};
  InventoryManager* inventory = nullptr;
  MissionController* controller = nullptr;
  GameObject* missionsObject = nullptr;
};

// Each counted type reaches its goal through its own reports; the skin is
// owned and waits to be announced; only length announces at once.
TEST_F(SkinMissionsTest, EachTypeUnlocksItsSkinAtTheGoal) {
  struct Case {
    SkinMissionType type;
    int goal;
    std::vector<int> reports;
    int announced;
  };
  // The money reports add up to 1499, 4499 and then exactly 5000, so reaching the goal is enough
  // and it need not be passed.
  const Case cases[] = {
      {SkinMissionType::CompleteLevel, 3, {1, 1, 1}, 0},
      {SkinMissionType::UpgradeLength, 2, {1, 1}, 1},
      {SkinMissionType::Money, 5000, {1499, 3000, 501}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // A fresh store for each case drops the progress, the owned skin and the pending unlock of the
    // case before; without it the second case would begin with skin a already owned.
    store = KeyValueStore::OpenInMemory();
    KeyValueStore::Install(store.get());
    controller->announcements = 0;
    // The AD mission gets no report of its own type, so skin b staying locked shows that a report
    // moves only missions of its type.
    StartMissions(
        {Mission("m", c.type, c.goal, "a"), Mission("other", SkinMissionType::AD, 1, "b")});
    for (size_t i = 0; i < c.reports.size(); ++i) {
      EXPECT_FALSE(Owns("a"));
      MissionProgress::Report(c.type, c.reports[i]);
    }
    EXPECT_TRUE(Owns("a"));
    EXPECT_FALSE(Owns("b"));
    EXPECT_EQ(keys::kUnlockedItem.Get(), "a");
    EXPECT_EQ(controller->announcements, c.announced);
    MissionProgress::Report(c.type, c.reports.back());  // counts on, unlocks nothing more
    // A second unlock would add the item again and make the count 2.
    EXPECT_EQ(Wallet::ItemCount(*inventory->GetItem("a")), 1);
  }
}

TEST_F(SkinMissionsTest, NothingCountsWithMissionsOffOrDuringTheOnboarding) {
  // With a goal of 1 a single counted report would unlock the skin, so one blocked call is enough
  // to tell.
  SkinMissionController* missions =
      StartMissions({Mission("m", SkinMissionType::UpgradeLength, 1, "a")});
  RemoteConfig::ShopConfig.ShopMissions = false;
  missions->ProgressMission(SkinMissionType::UpgradeLength, 1);
  // Asks whether the key exists, not whether it is 0: a blocked report must write nothing at all.
  EXPECT_FALSE(keys::MissionProgress("m").Exists());
  // Switched on again so that the onboarding alone blocks the second report.
  RemoteConfig::ShopConfig.ShopMissions = true;
  controller->onboarding = true;
  missions->ProgressMission(SkinMissionType::UpgradeLength, 1);
  EXPECT_FALSE(keys::MissionProgress("m").Exists());
  EXPECT_FALSE(Owns("a"));
}

// A play day is a start on a later local date than the last start, across
// restarts; a restart within the day, a clock set back or a stored time
// that is no time counts nothing.
TEST_F(SkinMissionsTest, DaysCountStartsOnALaterDate) {
  // Each call is a new scene start on the same store, so the count and the last start's date carry
  // over.
  const auto start = [this] {
    StartMissions({Mission("days", SkinMissionType::Days, 3, "a")});
    return keys::MissionProgress("days").Get();
  };
  // The clock starts at 23:00 on day 20000. The steps lead to 23:30, then 00:01 on day 20001,
  // where one day counts after only 31 minutes: the date matters, not the hours passed.
  now = LocalDateTime{std::chrono::days(20'000)} + std::chrono::hours(23);
  EXPECT_EQ(start(), 0);  // the first start ever has nothing to compare
  now += std::chrono::minutes(30);
  EXPECT_EQ(start(), 0) << "a restart the same day";
  now += std::chrono::minutes(31);  // past midnight
  EXPECT_EQ(start(), 1);
  now += std::chrono::hours(20);
  EXPECT_EQ(start(), 1) << "still that day";
  // Back to day 19999. The 72 hours that follow lead to day 20002, later than both earlier dates,
  // and add one day, not three.
  now -= std::chrono::hours(48);
  EXPECT_EQ(start(), 1) << "the clock set back";
  now += std::chrono::hours(72);
  EXPECT_EQ(start(), 2);
  keys::kSkinMissionDate.Set("yesterday");
  now += std::chrono::hours(24);
  EXPECT_EQ(start(), 2);
  // The unreadable value has been replaced by the time of this start, which gives the next day's
  // start something to compare with again.
  EXPECT_EQ(keys::kSkinMissionDate.Get(), std::to_string(now.time_since_epoch().count()));
  now += std::chrono::hours(24);
  EXPECT_EQ(start(), 3);
  EXPECT_TRUE(Owns("a"));
}

TEST_F(SkinMissionsTest, StatusLinesFillProgressAndGoal) {
  struct Case {
    SkinMissionType type;
    int goal;
    int progress;
    std::string expected;
  };
  // Progress is held between 0 and the goal: 7000 of 5000 reads 5k/5k and -4 reads 0/2. Money is
  // shortened to thousands, and the AD line has no progress pair.
  const Case cases[] = {
      {SkinMissionType::Money, 5000, 1500, "Earn coins 1.5k/5k"},
      {SkinMissionType::Money, 5000, 7000, "Earn coins 5k/5k"},
      {SkinMissionType::UpgradeLength, 5, 2, "Upgrade the length 2/5"},
      {SkinMissionType::Days, 2, -4, "Days played 0/2"},
      {SkinMissionType::CompleteLevel, 3, 1, "Complete levels 1/3"},
      {SkinMissionType::AD, 1, 0, "观看广告1次"},
  };
  for (const Case& c : cases) {
    const SkinMission mission = Mission("m", c.type, c.goal, "a");
    mission.SetProgress(c.progress);
    EXPECT_EQ(mission.GetStatus(), c.expected);
  }
}

TEST_F(SkinMissionsTest, ARunStartForgetsAnUnannouncedUnlock) {
  // The list is empty, so forgetting the unlock cannot depend on any mission.
  StartMissions({});
  keys::kUnlockedItem.Set("a");
  controller->RaiseGameStart();
  EXPECT_EQ(keys::kUnlockedItem.Get(), "");
}

// Never in the first games; then shown with its button 1.5 s later.
TEST_F(SkinMissionsTest, PopUpWaitsForTheThirdReturnAndShowsItsButtonLater) {
  GameObject* popUpObject = GameObject::Create("SkinUnlockPopUp");
  auto* popUp = popUpObject->AddComponent<SkinUnlockPopUp>();
  popUp->gotoBtn = GameObject::Create("Go", popUpObject);
  // Hidden first, so that the refused Show at two returns can be told from one that opened the
  // pop-up.
  popUpObject->SetActive(false);
  const Item& skin = *inventory->GetItem("a");
  keys::kReturnFromGame.Set(2);
  popUp->Show(skin);
  EXPECT_FALSE(popUpObject->ActiveSelf());
  keys::kReturnFromGame.Set(3);
  popUp->Show(skin);
  EXPECT_TRUE(popUpObject->ActiveSelf());
  EXPECT_FALSE(popUp->gotoBtn->ActiveSelf());
  // Just past the 1.5 s delay of the button.
  Seconds(1.6);
  EXPECT_TRUE(popUp->gotoBtn->ActiveSelf());
  popUp->Hide();
  EXPECT_FALSE(popUpObject->ActiveSelf());
}

}  // namespace
}  // namespace dh
