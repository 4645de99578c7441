// Boosters in the wall and on the booster button, the missile salvo and its
// blasts, TNT, boards and the treadmill: the reward scoring, the search
// sphere per arm length, one reward per pickup, the salvo's count and
// timing, the blast's reach, the treadmill's force per owned item, the
// button's run rule, free first use and paid use.

#include <algorithm>
#include <map>
#include <vector>

#include "gameplay/boosters/boards.h"
#include "gameplay/boosters/boost_conditions.h"
#include "gameplay/boosters/booster.h"
#include "gameplay/boosters/booster_spawn.h"
#include "gameplay/boosters/excavator_booster_controller.h"
#include "gameplay/boosters/missile.h"
#include "gameplay/boosters/missile_launcher.h"
#include "gameplay/boosters/multyplyer.h"
#include "gameplay/boosters/tnt.h"
#include "gameplay/boosters/treadmill_controller.h"
#include "gameplay/excavator/cam.h"
#include "gameplay/excavator/head.h"
#include "gameplay/fuel/oil.h"
#include "gameplay/sell/sell.h"
#include "gameplay/wall/progress.h"
#include "kernel/block_state.h"
#include "kernel/localization/localization.h"
#include "kernel/localization/translator.h"
#include "kernel/physics_layers.h"
#include "kernel/player_keys.h"
#include "kernel/wallet.h"
#include "platform/engine/game_object.h"
#include "platform/engine/physics.h"
#include "platform/engine/rendering.h"
#include "platform/engine/scene.h"
#include "platform/engine/text.h"
#include "platform/engine/texture_scroller.h"
#include "support/fake_sdks.h"
#include "support/player_test.h"
#include "support/scene_objects.h"
#include "support/test_controller.h"

namespace dh {
namespace {

// Gives each test a controller and a level progress, plus helpers for wall blocks and a fuel
// gauge. Tests build just the objects they need and let simulated time run with Frames or Seconds.
class BoostersTest : public test::PlayerTest {
 protected:
  BoostersTest() {
    controller = test::AddTestController();
    progress = GameObject::Find("Manager")->AddComponent<Progress>();
  }

  // A block of the wall at a place, on the wall's layer.
  GameObject* Block(glm::vec3 at, const char* tag = block::kIntactTag) {
    // The tag decides how boosters treat the block, the layer marks it as part of the wall, and
    // the collider gives physics something to find. Tests vary the place and the tag and leave the
    // rest alike.
    GameObject* go = GameObject::Create("Block");
    go->SetTag(tag);
    go->SetLayer(layers::kWall);
    go->GetTransform()->SetPosition(at);
    go->GetTransform()->SetLocalScale(glm::vec3(0.16f));
    go->AddComponent<BoxCollider>();
    return go;
  }
  // A fuel gauge registered with the controller, with `fuel` in a base tank of 60.
  Oil* Gauge(float fuel) {
    Oil* oil = GameObject::Create("Oil")->AddComponent<Oil>();
    controller->currentOilUI = oil;
    // The gauge gets its first frame before the fuel is set, so the test's value comes after
    // whatever the gauge sets up for itself.
    Frames(1);
    oil->SetOilValue(fuel);
    return oil;
  }

  test::TestController* controller = nullptr;
  Progress* progress = nullptr;
};

// Checks the two halves of the choice apart: Score turns a situation into five numbers, one per
// reward, and Choose picks the index of the highest.
TEST_F(BoostersTest, TheScoringPicksTheRewardThatFitsThePlayersSituation) {
  struct Case {
    BoostSituation situation;
    BoostConditions::Scores scores;
  };
  // Fuel shows in the first score: 12 or 10 left gives 3, while 50 or 60 gives 0. Money shows in
  // the second: with none it is 3, with 5000 it is 1.
  const std::vector<Case> cases = {
      // Long arm, nearly empty tank, little money, small upgrades, level nearly done.
      {{.fuel = 12, .money = 500, .power = 5, .size = 5, .length = 3, .progress = 85},
       {3, 3, 1, 2, 4}},
      // Power 20 and size 10 make the upgrade class 100: above 49 and 70, at least 31.
      {{.fuel = 50, .money = 5000, .power = 20, .size = 10, .length = 0, .progress = 10},
       {0, 1, 1, 1, 1}},
      // A fresh player: plenty of fuel, no money, nothing bought, nothing dug.
      {{.fuel = 60, .money = 0, .power = 0, .size = 0, .length = 0, .progress = 0},
       {0, 3, 2, 1, 1}},
      {{.fuel = 10, .money = 1000, .power = 0, .size = 0, .length = 2, .progress = 41},
       {3, 1, 1, 1, 2}},
  };
  for (const Case& c : cases) EXPECT_EQ(BoostConditions::Score(c.situation), c.scores);

  // Ties are drawn among the best only, each of them in turn.
  std::map<int, int> drawn;
  // Indices 0, 2 and 4 tie at 3, so each should come up about 200 times in 600 draws. The bound of
  // 120 leaves wide room for chance, and a map of three entries proves that the lower scores were
  // not drawn.
  for (int i = 0; i < 600; ++i) ++drawn[BoostConditions::Choose({3, 1, 3, 0, 3})];
  EXPECT_EQ(drawn.size(), 3u);
  for (int index : {0, 2, 4}) EXPECT_GT(drawn[index], 120) << index;
  // One score of 4 stands alone at the top, so this result does not depend on chance.
  EXPECT_EQ(BoostConditions::Choose({3, 3, 1, 2, 4}), 4);
}

TEST_F(BoostersTest, PickupsGoOnIntactBlocksInsideTheSphereOfTheArmsLength) {
  auto* spawn = GameObject::Create("BoosterSpawn")->AddComponent<BoosterSpawn>();
  // The list is indexed by arm length: length 1 takes 2 units, length 2 takes 3, and a longer arm
  // such as 7 takes the last entry.
  spawn->_radiouses = {1.0f, 2.0f, 3.0f};
  Prefab::Register("TestPickup",
                   [](GameObject* parent) { return GameObject::Create("Pickup", parent); });
  spawn->_boosterBoj = Prefab::Get("TestPickup");
  // Measured from the origin this block is 1.5 away, inside the 2 units of length 1. The next two
  // are nearer still, so it is their tags that must rule them out.
  GameObject* inside = Block({1.5f, 0.0f, 0.0f});
  Block({0.5f, 0.0f, 0.0f}, block::kIntactGemTag);  // gems are the head's
  Block({0.0f, 0.5f, 0.0f}, block::kBrokenTag);     // already loose
  GameObject* outside = Block({2.5f, 0.0f, 0.0f});  // beyond 2 units, within 3
  Frames(1);

  EXPECT_FLOAT_EQ(spawn->Radius(1), 2.0f);
  EXPECT_FLOAT_EQ(spawn->Radius(7), 3.0f) << "levels past the list keep the last radius";
  // The search reads the stored arm length, so the key is set first. Half a second then passes
  // before the points and pickups are looked at.
  const auto refresh = [&](int length) {
    keys::kLong.Set(length);
    spawn->Refrash();
    Seconds(0.5);
  };
  refresh(1);
  ASSERT_EQ(spawn->avaliblePoints.size(), 1u);
  EXPECT_EQ(spawn->avaliblePoints[0].Get(), inside);
  int placed = 0;
  // Placement is a matter of chance, so it is counted over 60 refreshes. At one half the expected
  // number is 30, and the bounds of 15 and 45 lie almost four standard deviations away.
  for (int i = 0; i < 60; ++i) {
    refresh(1);
    placed += static_cast<int>(spawn->_currentBoosters.size());
    for (const Ref<GameObject>& pickup : spawn->_currentBoosters) {
      // Only x and y come from the block; depth is compared on its own because pickups sit at a
      // fixed z.
      EXPECT_EQ(glm::vec2(pickup->GetTransform()->Position()), glm::vec2(1.5f, 0.0f));
      EXPECT_FLOAT_EQ(pickup->GetTransform()->Position().z, BoosterSpawn::kPickupZ);
    }
  }
  EXPECT_GT(placed, 15) << "length 1 places one pickup half of the time";
  EXPECT_LT(placed, 45);

  // Going back to length 0 must also clear away what an earlier refresh placed.
  refresh(0);
  EXPECT_TRUE(spawn->_currentBoosters.empty()) << "arm length 0 never places a pickup";
  for (int i = 0; i < 20; ++i) {
    // With 3 units the blocks at 1.5 and 2.5 both qualify, so two points are available each time,
    // while the number of pickups may be anything up to two.
    refresh(2);
    EXPECT_LE(spawn->_currentBoosters.size(), 2u);
    EXPECT_EQ(spawn->avaliblePoints.size(), 2u)
        << "the 3-unit sphere of length 2 reaches both intact blocks";
  }
  EXPECT_TRUE(std::find(spawn->avaliblePoints.begin(), spawn->avaliblePoints.end(),
                        Ref<GameObject>(outside)) != spawn->avaliblePoints.end());
}

// Follows one pickup from touch to payout: the head reports the contact, the booster scores the
// player's situation and shows one child, and that child pays and later disappears.
TEST_F(BoostersTest, APickupTouchedOverManyStepsReleasesExactlyOneReward) {
  GameObject::Create("Conditions")->AddComponent<BoostConditions>();
  GameObject* pickup = GameObject::Create("Pickup");
  pickup->SetTag(Booster::kTag);
  auto* sphere = pickup->AddComponent<SphereCollider>();
  sphere->SetTrigger(true);
  auto* booster = pickup->AddComponent<Booster>();
  std::vector<Multyplyer*> rewards;
  for (size_t i = 0; i < booster->_boosters.size(); ++i) {
    GameObject* reward = GameObject::Create("Reward", pickup);
    rewards.push_back(reward->AddComponent<Multyplyer>());
    // Rewards stay hidden until the booster shows one, because being shown is what sets a reward
    // off.
    reward->SetActive(false);
    booster->_boosters[i] = reward;
  }
  // Slot 1 matches the second score. With 60 fuel, no money and no upgrades the scores are 0, 3,
  // 2, 1, 1, so this is the slot that must be released.
  rewards[1]->_isCash = true;
  // A fresh player with a full tank scores the money reward highest.
  Gauge(60.0f);
  Head* head = GameObject::Create("Head")->AddComponent<Head>();
  Frames(1);
  // Physics reports a lasting contact on each step, so the same collider is passed ten times in a
  // row; the booster must react to the first call and ignore the other nine.
  for (int step = 0; step < 10; ++step) head->OnTriggerStay(sphere);
  Frames(1);

  EXPECT_TRUE(booster->_got);
  EXPECT_FALSE(pickup->ActiveSelf());
  EXPECT_FALSE(sphere->Enabled());
  int shown = 0;
  for (Multyplyer* reward : rewards) shown += reward->GetGameObject()->ActiveSelf();
  EXPECT_EQ(shown, 1);
  // A Ref turns false once its object is destroyed, which the check after 2 s depends on. A plain
  // pointer would be left dangling there.
  const Ref<GameObject> released(rewards[1]->GetGameObject());
  EXPECT_TRUE(released->ActiveSelf());
  EXPECT_EQ(released->GetTransform()->Parent(), nullptr) << "detached to the scene root";
  // The wallet started empty, so its balance is the reward itself: a multiple of ten from 100 to
  // 490.
  const float money = Wallet::Money();
  EXPECT_GE(money, 100.0f);
  EXPECT_LE(money, 490.0f);
  EXPECT_EQ(static_cast<int>(money) % 10, 0);
  Seconds(2.1);
  EXPECT_FALSE(released) << "a reward is gone 2 s after it showed";
  EXPECT_EQ(Wallet::Money(), money) << "and paid once";
}

TEST_F(BoostersTest, TheOtherRewardsActOnceOnSellPointGaugeAndPowerTimer) {
  Sell* sell = GameObject::Create("SellPoint")->AddComponent<Sell>();
  Oil* oil = Gauge(50.0f);
  // Takes a pointer to one of the reward's flags. The object is hidden before the component is
  // added, so the flag is already set when the reward becomes active and acts on it.
  const auto reward = [](auto flag) {
    GameObject* go = GameObject::Create("Reward");
    go->SetActive(false);
    auto* effect = go->AddComponent<Multyplyer>();
    effect->*flag = true;
    go->SetActive(true);
    return effect;
  };
  reward(&Multyplyer::_isX);
  reward(&Multyplyer::_isOil);
  Frames(1);
  EXPECT_GE(sell->X, 1.2f);
  EXPECT_LE(sell->X, 1.9f);
  EXPECT_TRUE(oil->OilValue() >= 55.0f && oil->OilValue() <= 60.0f)
      << "5 to 14 more, a full tank of 60 once it reaches it: " << oil->OilValue();
}

// The salvo: the camera turns to the launcher, four missiles leave at 1, 2,
// 3 and 4 s along the barrel's 45, 30, 15 and 0 degrees, and at 5 s the
// camera is released and the launcher hidden.
TEST_F(BoostersTest, TheLauncherFiresFourMissilesOneASecondThenHides) {
  Cam* cam = GameObject::Create("Camera")->AddComponent<Cam>();
  controller->Cam = cam;
  Prefab::Register("TestMissile", [](GameObject* parent) {
    GameObject* missile = GameObject::Create("Missile", parent);
    missile->AddComponent<Missile>();  // without a body it stays where it was put
    return missile;
  });
  // The launcher stays hidden while its fields are filled in, since showing it starts the salvo.
  GameObject* launcher = GameObject::Create("Launcher");
  launcher->SetActive(false);
  GameObject* barrel = GameObject::Create("Barrel", launcher);
  GameObject* point = GameObject::Create("LaunchPoint", barrel);
  // As a child placed one unit out from the barrel, the launch point swings with it and takes on
  // its direction.
  point->GetTransform()->SetLocalPosition({1.0f, 0.0f, 0.0f});
  GameObject* target = GameObject::Create("CameraTarget");
  auto* salvo = launcher->AddComponent<MissileLauncher>();
  salvo->Barrel = barrel;
  salvo->LaunchPoint = point;
  salvo->MissileTemplate = Prefab::Get("TestMissile");
  salvo->CameraTarget = target;
  Frames(1);

  // The camera must change target within this call; no frame passes before the checks.
  launcher->SetActive(true);
  EXPECT_EQ(cam->custom.Get(), target);
  EXPECT_FLOAT_EQ(cam->customFOV, 80.0f);
  const auto missiles = [] { return FindObjectsOfType<Missile>(); };
  // Samples fall 0.05 s either side of each shot: at 0.95 s there is no missile, at 1.05 s one, at
  // 1.95 s still one, at 2.05 s two. Each pass of the loop advances exactly one second.
  Seconds(0.95);
  for (int second = 1; second <= 4; ++second) {
    EXPECT_EQ(missiles().size(), static_cast<size_t>(second - 1));
    Seconds(0.1);
    ASSERT_EQ(missiles().size(), static_cast<size_t>(second));
    const glm::vec3 right = missiles().back()->GetTransform()->Right();
    // The newest missile's right axis gives the barrel's angle at its shot: 45 - 15 * 0 = 45 for
    // the first, 45 - 15 * 3 = 0 for the fourth.
    EXPECT_NEAR(glm::degrees(std::atan2(right.y, right.x)), 45.0f - 15.0f * (second - 1), 0.5f);
    Seconds(0.9);
  }
  Seconds(0.1);
  // At 5.05 s the first missile is about 4 s old, still within its five seconds of flight, so all
  // four can be counted.
  EXPECT_EQ(missiles().size(), 4u);
  EXPECT_EQ(salvo->Fired(), 4);
  EXPECT_FALSE(launcher->ActiveSelf());
  EXPECT_EQ(cam->custom.Get(), nullptr);

  launcher->SetActive(true);  // shown again: another salvo
  // Fired runs on over both salvos, 4 + 4 = 8. Counting objects would not do here, as the first
  // salvo's missiles have expired by now.
  Seconds(5.1);
  EXPECT_EQ(salvo->Fired(), 8);
}

// A missile flies along its right axis and blows up on the first intact
// block: every intact block within 1.2 comes loose and counts once; gems,
// loose blocks and blocks farther away stay.
TEST_F(BoostersTest, AMissileBreaksTheIntactBlocksWithinItsReachAndNoOthers) {
  progress->SetMaxCount(1000);
  // currentCount runs down as blocks break, so the number broken is the earlier value minus the
  // later one.
  const int before = progress->currentCount;
  std::vector<GameObject*> near, far;
  // Flying from the origin along x, the missile meets the block at x = 5 first. The other near
  // ones stand around that place, and the far ones are 1.4 farther along and 1.5 to the side, out
  // of reach from any point short of x = 5.
  for (float dx : {0.0f, 0.5f, 1.0f}) near.push_back(Block({5.0f + dx, 0.0f, 0.0f}));
  near.push_back(Block({5.3f, 0.8f, 0.0f}));
  far.push_back(Block({5.0f + 1.4f, 0.0f, 0.0f}));
  far.push_back(Block({5.0f, -1.5f, 0.0f}));
  // The gem and the loose block lie well within reach, so only their tags can spare them.
  GameObject* gem = Block({5.2f, 0.2f, 0.0f}, block::kIntactGemTag);
  GameObject* loose = Block({4.9f, 0.3f, 0.0f}, block::kBrokenTag);

  GameObject* go = GameObject::Create("Missile");
  go->SetLayer(layers::kExcavator);
  auto* body = go->AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  // A kinematic body without gravity leaves the flight to the missile's own code, while its
  // trigger still notices blocks.
  body->SetKinematic(true);
  go->AddComponent<SphereCollider>()->SetTrigger(true);
  go->GetComponent<SphereCollider>()->SetRadius(0.15f);
  auto* missile = go->AddComponent<Missile>();
  missile->thisRigid = body;
  missile->Speed = 10.0f;
  const Ref<GameObject> flying(go);
  // At speed 10 the first block is about half a second away, so one second covers both the flight
  // and the blast.
  Seconds(1.0);

  EXPECT_FALSE(flying) << "the missile is gone once it exploded";
  for (GameObject* block : near) EXPECT_TRUE(block::IsBroken(*block));
  for (GameObject* block : far) EXPECT_TRUE(block::IsIntact(*block));
  EXPECT_TRUE(gem->CompareTag(block::kIntactGemTag));
  // A block that is broken loose gets a body; this one was made without a body and must still have
  // none.
  EXPECT_EQ(loose->GetComponent<Rigidbody>(), nullptr) << "a loose block is not touched again";
  EXPECT_EQ(before - progress->currentCount, static_cast<int>(near.size()));
}

// With no wall in the scene, only the time limit can end the flight, so the test looks just before
// and just after five seconds.
TEST_F(BoostersTest, AMissileThatMeetsNoBlockIsGoneAfterFiveSeconds) {
  GameObject* go = GameObject::Create("Missile");
  auto* body = go->AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  body->SetKinematic(true);
  go->AddComponent<SphereCollider>()->SetTrigger(true);
  auto* missile = go->AddComponent<Missile>();
  missile->thisRigid = body;
  missile->DropRate = -10.0f;
  const Ref<GameObject> flying(go);
  Seconds(4.9);
  // The lines below use the plain pointer, so the test has to stop here if the missile is already
  // gone.
  ASSERT_TRUE(flying);
  // A straight flight at speed 8 would reach x = 39.2. Turning 10 degrees a second bends the path
  // by 49 degrees in that time and brings x to about 34.6, well inside the tolerance of 8.
  EXPECT_NEAR(go->GetTransform()->Position().x, 8.0f * 4.9f, 8.0f) << "it flew on";
  EXPECT_LT(go->GetTransform()->Right().y, 0.0f) << "curving down at -10 degrees a second";
  Seconds(0.2);
  EXPECT_FALSE(flying);
}

TEST_F(BoostersTest, TntLoosensTheIntactBlocksItTouchesOnceAndIsGoneInTwoSeconds) {
  progress->SetMaxCount(1000);
  const int before = progress->currentCount;
  // The gem lies as close to the blast as this block, on the other side, so the tag alone tells
  // them apart; the third block is out of touch.
  GameObject* touched = Block({0.1f, 0.0f, 0.0f});
  GameObject* gem = Block({-0.1f, 0.0f, 0.0f}, block::kIntactGemTag);
  GameObject* away = Block({3.0f, 0.0f, 0.0f});
  GameObject* go = GameObject::Create("TNT");
  go->SetLayer(layers::kExcavator);
  go->AddComponent<SphereCollider>()->SetTrigger(true);
  go->AddComponent<Tnt>();
  const Ref<GameObject> blast(go);
  // Half a second spans many physics steps with the blast still touching the block, which is what
  // puts counting it just once to the test.
  Seconds(0.5);
  EXPECT_TRUE(block::IsBroken(*touched));
  // Stops the test if no body was added, because the next line dereferences it.
  ASSERT_NE(touched->GetComponent<Rigidbody>(), nullptr);
  EXPECT_FALSE(touched->GetComponent<Rigidbody>()->IsKinematic());
  EXPECT_TRUE(block::IsIntact(*gem));
  EXPECT_TRUE(block::IsIntact(*away));
  EXPECT_EQ(before - progress->currentCount, 1) << "a block already broken counts no more";
  // Together with the half second above this makes 2.1 s, just past the blast's life of two.
  Seconds(1.6);
  EXPECT_FALSE(blast);
}

// Both blocks touch the boards' trigger, so the difference in outcome comes from their tags.
TEST_F(BoostersTest, BoardsSwallowBrokenBlocksOnly) {
  GameObject* boards = GameObject::Create("Boards");
  boards->GetTransform()->SetLocalScale({2.0f, 2.0f, 1.0f});
  boards->AddComponent<BoxCollider>()->SetTrigger(true);
  boards->AddComponent<Boards>();
  GameObject* broken = Block({0.0f, 0.0f, 0.0f}, block::kBrokenTag);
  GameObject* intact = Block({0.3f, 0.0f, 0.0f});
  Frames(3);
  EXPECT_FALSE(broken->ActiveSelf());
  // The swallowed block is also pushed back from z = 0 to z = 1, not just hidden.
  EXPECT_FLOAT_EQ(broken->GetTransform()->Position().z, 1.0f);
  EXPECT_TRUE(intact->ActiveSelf());
}

TEST_F(BoostersTest, TheTreadmillsForceAndBeltFollowTheItemsOwned) {
  // Without this switch the treadmill hides itself, as the next test shows.
  RemoteConfig::ShopConfig.UpgradeShop = true;
  GameObject* go = GameObject::Create("Treadmill");
  go->AddComponent<BoxCollider>()->SetTrigger(true);
  GameObject* belt = GameObject::Create("Belt", go);
  auto* treadmill = go->AddComponent<TreadmillController>();
  treadmill->Visuals = belt;
  treadmill->scroll = belt->AddComponent<TextureScroller>();
  treadmill->TreadmillItem = test::UpgradeItem("upgrade_treadmill", 30);
  Frames(1);
  EXPECT_FALSE(belt->ActiveSelf()) << "no treadmill owned";
  EXPECT_FLOAT_EQ(treadmill->scroll->SpeedX(), -1.0f);
  EXPECT_FLOAT_EQ(treadmill->multiplier, 0.0f) << "no push before the first run start";

  struct Case {
    int owned;
    float force, belt;
  };
  // Force is a tenth per owned item and goes on growing: 25 items give 2.5. The belt goes from
  // -0.5 to -6 over the first 20 items and stays there: 10 items give -0.5 - 5.5 * 10 / 20 =
  // -3.25.
  for (const Case& c : std::vector<Case>{
           {0, 0.0f, -0.5f}, {10, 1.0f, -3.25f}, {20, 2.0f, -6.0f}, {25, 2.5f, -6.0f}}) {
    // Writing the stored count directly is not a purchase, so the run start that follows is what
    // makes the treadmill read it.
    KeyValueStore::SetInt(keys::Unlocked(treadmill->TreadmillItem->ID).Name(), c.owned);
    controller->RaiseGameStart();
    EXPECT_FLOAT_EQ(treadmill->multiplier, c.force) << c.owned;
    EXPECT_FLOAT_EQ(treadmill->scroll->SpeedX(), c.belt) << c.owned;
    EXPECT_EQ(belt->ActiveSelf(), c.owned > 0) << c.owned;
  }
  KeyValueStore::SetInt(keys::Unlocked(treadmill->TreadmillItem->ID).Name(), 0);
  controller->RaiseGameStart();
  // From none owned, one purchase gives 1 * 0.1 = 0.1 with no run start in between.
  Wallet::AddItem(*treadmill->TreadmillItem);  // a purchase recomputes at once
  EXPECT_FLOAT_EQ(treadmill->multiplier, 0.1f);

  // It pushes broken blocks with bodies along its direction, nothing else.
  GameObject* loose = Block({0.0f, 0.0f, 0.0f}, block::kBrokenTag);
  // The force is only 0.1 at this point, so the block is made light enough to pick up a clear
  // speed in half a second.
  auto* body = loose->AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  body->SetMass(0.1f);
  GameObject* intact = Block({0.2f, 0.0f, 0.0f});
  // The intact block gets a body too, so it is the tag and not a missing body that keeps it still.
  auto* held = intact->AddComponent<Rigidbody>();
  held->SetUseGravity(false);
  Seconds(0.5);
  EXPECT_LT(body->Velocity().x, -0.2f);
  EXPECT_FLOAT_EQ(held->Velocity().x, 0.0f);
}

TEST_F(BoostersTest, TheTreadmillIsOnlyInThePermanentUpgradeShop) {
  RemoteConfig::ShopConfig.UpgradeShop = false;
  GameObject* go = GameObject::Create("Treadmill");
  auto* treadmill = go->AddComponent<TreadmillController>();
  treadmill->TreadmillItem = test::UpgradeItem("upgrade_treadmill", 20);
  Frames(1);
  // With the shop off the whole object goes, not just the belt as when no item is owned.
  EXPECT_FALSE(go->ActiveSelf());
  controller->RaiseGameStart();
  EXPECT_FLOAT_EQ(treadmill->multiplier, 0.0f);
}

// --- The booster button ---

class BoosterButtonTest : public BoostersTest {
 protected:
  // Adds the button's controller with the feature switched on, the button hidden and a sell point
  // present. A level of 100 blocks makes one block one percent.
  BoosterButtonTest() {
    RemoteConfig::ABTestConfig.RVBoosters = true;
    GameObject* manager = GameObject::Find("Manager");
    button = manager->AddComponent<ExcavatorBoosterController>();
    button->BoostButton = GameObject::Create("BoostButton");
    button->VideoImage = GameObject::Create("Video", button->BoostButton.Get());
    button->BoostButton->SetActive(false);
    sell = GameObject::Create("SellPoint")->AddComponent<Sell>();
    progress->SetMaxCount(100);
    Frames(1);
  }
  // Starts a run with this return count and digs the level past 40 %.
  void RunToTheOffer(int returnCount) {
    // The return count decides whether a run gets an offer, so it is stored before the start
    // event. 41 blocks out of 100 then pass the 40 % mark, and a few frames give the button time
    // to appear.
    keys::kReturnFromGame.Set(returnCount);
    controller->RaiseGameStart();
    for (int i = 0; i < 41; ++i) progress->KillBlock();
    Frames(3);
  }

  test::FakePublishingSdk publishing;
  ExcavatorBoosterController* button = nullptr;
  Sell* sell = nullptr;
};

TEST_F(BoosterButtonTest, OnlyEvenReturnCountsAboveFiveOfferTheButton) {
  // 4 is even but not above five, 5 and 7 are odd, and 6 and 8 meet both conditions.
  for (auto [count, offered] : std::vector<std::pair<int, bool>>{
           {4, false}, {5, false}, {6, true}, {7, false}, {8, true}}) {
    RunToTheOffer(count);
    EXPECT_EQ(button->BoostButton->ActiveSelf(), offered) << count;
    controller->RaiseGameEnd();
    EXPECT_FALSE(button->BoostButton->ActiveSelf());
    // Progress would otherwise carry over, and the next run would begin already past the mark.
    progress->ResetCount();
  }
}

TEST_F(BoosterButtonTest, TheButtonWaitsForAnInterstitialAndThenForProgress) {
  publishing.interstitialAvailable = false;
  keys::kReturnFromGame.Set(6);
  controller->RaiseGameStart();
  // Half the level is dug, more than enough, so the missing interstitial is the only thing holding
  // the button back.
  for (int i = 0; i < 50; ++i) progress->KillBlock();
  Frames(5);
  EXPECT_FALSE(button->BoostButton->ActiveSelf());
  publishing.interstitialAvailable = true;
  // The button comes up in the middle of the run, so availability is looked at again after the
  // start and not just once.
  Frames(2);
  EXPECT_TRUE(button->BoostButton->ActiveSelf());
  EXPECT_FALSE(button->VideoImage->ActiveSelf()) << "the first use is free";
}

TEST_F(BoosterButtonTest, TheFirstUseIsFreeAndLaterOnesFollowTheirInterstitial) {
  Oil* oil = Gauge(10.0f);
  RunToTheOffer(6);
  // Sets the type by hand in place of the random draw, so the outcome is known.
  button->SetBooster(BoostButtonType::ExtraOil);
  button->OnClick();
  EXPECT_TRUE(publishing.interstitials.empty());
  EXPECT_FLOAT_EQ(oil->OilValue(), 60.0f) << "60 more from 10 reach the base tank of 60";
  EXPECT_EQ(keys::kFirstTimeRVBoost.Get(), 1);
  EXPECT_FALSE(button->BoostButton->ActiveSelf());
  controller->RaiseGameEnd();

  progress->ResetCount();
  // Uses 8 because a return count of 7 would bring no offer.
  RunToTheOffer(8);
  EXPECT_TRUE(button->VideoImage->ActiveSelf());
  button->SetBooster(BoostButtonType::Multiplier);
  button->OnClick();
  ASSERT_EQ(publishing.interstitials, std::vector<std::string>{"Boost_Multiplier"});
  // Taken after the click but before the interstitial finishes, so the tripling is shown to come
  // from finishing it.
  const float chosen = sell->chosenMultiplier;
  publishing.FinishInterstitials();
  EXPECT_FLOAT_EQ(sell->chosenMultiplier, chosen * 3.0f) << "x3 once the interstitial is done";
}

TEST_F(BoosterButtonTest, TheDrawPicksTheTypeByThirdsAndTheMissileShowsTheLauncher) {
  // The draws sit at the start of each third: 0.34 is just past 1/3 and 0.67 just past 2/3.
  EXPECT_EQ(ExcavatorBoosterController::TypeOfDraw(0.0f), BoostButtonType::Multiplier);
  EXPECT_EQ(ExcavatorBoosterController::TypeOfDraw(0.34f), BoostButtonType::ExtraOil);
  EXPECT_EQ(ExcavatorBoosterController::TypeOfDraw(0.67f), BoostButtonType::Missile);
  EXPECT_EQ(ExcavatorBoosterController::Placement(BoostButtonType::ExtraOil), "Boost_ExtraOil");

  GameObject* launcher = GameObject::Create("Launcher");
  launcher->SetActive(false);
  button->Launcher = launcher->AddComponent<MissileLauncher>();
  button->SetBooster(BoostButtonType::Missile);
  // Calls the award directly, without a click or an interstitial, to show that this step alone
  // brings up the launcher.
  button->AwardBooster();
  EXPECT_TRUE(launcher->ActiveSelf());
}

// The caption translates the offered booster's key, also after a change of
// language, not the key the screen was built with.
TEST_F(BoosterButtonTest, TheCaptionKeepsTheOfferedBoosterThroughALanguageChange) {
  UseShippedAssets();  // the translation table
  GameObject* caption = GameObject::Create("Caption", button->BoostButton.Get());
  auto* text = caption->AddComponent<Text>();
  // This key stands for the one the screen was built with; the offered booster has to replace it
  // in the translator, or the next translation would bring the old caption back.
  caption->AddComponent<Translator>()->key = "RocketLauncher";
  button->BoostDescription = text;
  // The settings and the caption are wired before SetBooster, which looks up the offered type's
  // key in them.
  button->ButtonSettings = {{BoostButtonType::Multiplier, "Booster_Multiplier", "", glm::vec4(1)}};
  button->SetBooster(BoostButtonType::Multiplier);
  // Translates all captions again, as a change of language does, so a text set only once would be
  // overwritten here.
  Localization::TranslateAll();
  EXPECT_EQ(text->GetText(), Localization::GetTranslation("Booster_Multiplier"));
  EXPECT_NE(text->GetText(), Localization::GetTranslation("RocketLauncher"));
}

}  // namespace
}  // namespace dh
