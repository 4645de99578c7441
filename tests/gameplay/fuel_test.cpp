// The fuel gauge: refill, capacity in the shop mode, drain ticks, AddOil,
// the empty tank, the growing frame.

#include <cmath>

#include "gameplay/fuel/oil.h"
#include "gameplay/fuel/oil_visuals.h"
#include "gameplay/steering/control.h"
#include "kernel/player_keys.h"
#include "kernel/remote_config.h"
#include "kernel/upgrade_costs.h"
#include "kernel/wallet.h"
#include "platform/engine/ui.h"
#include "support/player_test.h"
#include "support/scene_objects.h"
#include "support/test_controller.h"

namespace dh {
namespace {

// A steering source held at a fixed deflection.
class Stick final : public Component, public MoveDirection {
 public:
  // Set by the tests while the gauge runs. The burn depends on its length, so (0.3, 0.4) counts as
  // 0.5.
  glm::vec2 direction{0.0f};
  glm::vec2 Direction() const override { return direction; }
};

// The name must match the "tank" key through which the tests set the owned units. The maximum of 4
// makes each unit a quarter of the full growth.
Item TankItem() { return test::UpgradeItem("tank", 4); }

// Holds what a gauge needs around it: a controller, the steering it burns by and, on request, a
// shop. Settings and stored levels have to be in place before MakeGauge, since the first refill
// reads them.
class FuelTest : public test::PlayerTest {
 protected:
  // The controller with the steering controller, whose source burns the fuel.
  FuelTest() {
    controller = test::AddTestController();
    control = controller->GetGameObject()->AddComponent<Control>();
  }

  // The shop sells `maxOilLevel` fuel levels.
  void ShopSells(int maxOilLevel) {
    auto* costs = GameObject::Create("Manager")->AddComponent<UpgradeCosts>();
    // The number of entries is what sets the highest fuel level; the price of 100 plays no part in
    // the capacity.
    costs->oilCosts.assign(static_cast<size_t>(maxOilLevel), 100);
  }

  Oil* MakeGauge() {
    GameObject* go = GameObject::Create("Oil");
    // The object stays inactive while its parts are attached, so the gauge does not start with its
    // frame, fill image or warning still unset.
    go->SetActive(false);
    oil = go->AddComponent<Oil>();
    GameObject* frame = GameObject::Create("Frame", go);
    auto* rect = frame->AddComponent<RectTransform>();
    rect->SetSizeDelta({40.0f, 300.0f});
    oil->_gaugeParent = rect;
    GameObject* fill = GameObject::Create("Fill", frame);
    fill->AddComponent<RectTransform>();
    oil->_fillImage = fill->AddComponent<UiImage>();
    oil->_lowOil = GameObject::Create("LowOil", go);
    oil->MaxOilUpgrade = TankItem();
    stick = go->AddComponent<Stick>();
    // The gauge sits on the same object as the stick but burns by what the steering controller
    // reports, so the stick has to be installed there.
    control->ReplaceJoystick(stick);
    go->SetActive(true);
    Frames(1);  // Start: the first refill
    return oil;
  }

  float Fill() const { return oil->_fillImage->FillAmount(); }

  test::TestController* controller = nullptr;
  Control* control = nullptr;
  Oil* oil = nullptr;
  Stick* stick = nullptr;
};

// Content is 60 plus 5 per fuel level owned. Outside the shop mode the capacity equals the
// content. In the shop mode it is 60 plus 5 per level on sale plus 5 per tank unit: with level 3
// of 10 and 2 units the content is 75 and the capacity 60 + 50 + 10 = 120. Tank units add room,
// not fuel.
TEST_F(FuelTest, RefillGivesTheBaseTankAndTheShopModeScale) {
  struct Case {
    bool shopMode;
    int oilLevel;
    int maxOilLevel;
    int tankUnits;
    float content;
    float capacity;
  };
  for (const Case& c : {Case{false, 0, 10, 0, 60, 60}, Case{false, 8, 10, 0, 100, 100},
                        Case{true, 0, 10, 0, 60, 110}, Case{true, 3, 10, 2, 75, 120}}) {
    RemoteConfig::ShopConfig.UpgradeShop = c.shopMode;
    keys::kOil.Set(c.oilLevel);
    keys::Unlocked("tank").Set(c.tankUnits);
    ShopSells(c.maxOilLevel);
    MakeGauge();
    SCOPED_TRACE(testing::Message() << "shop " << c.shopMode << " level " << c.oilLevel);
    EXPECT_FLOAT_EQ(oil->CurrentOilValue, c.content);
    EXPECT_FLOAT_EQ(oil->MaxOil, c.capacity);
    EXPECT_FLOAT_EQ(Fill(), c.content / c.capacity);
    EXPECT_FALSE(oil->_lowOil->ActiveSelf());
    EXPECT_EQ(oil->lastUpgradeLevel, c.shopMode ? c.tankUnits : -1);
    GameObject::Destroy(oil->GetGameObject());
    // Each round creates its own shop, and one left over from the round before could be found in
    // its place.
    GameObject::Destroy(FindObjectOfType<UpgradeCosts>()->GetGameObject());
    Frames(1);
  }
}

// Only the last case carries an extra factor: 0.5 * 1.05 = 0.525 per tick. Amounts are measured
// from the content after the refill, because the fuel level changes the starting value between
// cases.
TEST_F(FuelTest, TicksBurnTheInputLengthEveryThreeTenthsOfASecond) {
  struct Case {
    bool shopMode;
    int oilLevel;
    int tankUnits;
    glm::vec2 input;
    float perTick;
  };
  for (const Case& c :
       {Case{false, 0, 0, {0.0f, 0.0f}, 0.0f}, Case{false, 0, 0, {0.3f, 0.4f}, 0.5f},
        Case{false, 2, 0, {0.0f, 1.0f}, 1.0f}, Case{true, 3, 2, {0.3f, 0.4f}, 0.5f * 1.05f}}) {
    RemoteConfig::ShopConfig.UpgradeShop = c.shopMode;
    keys::kOil.Set(c.oilLevel);
    keys::Unlocked("tank").Set(c.tankUnits);
    MakeGauge();
    stick->direction = c.input;
    const float full = oil->CurrentOilValue;
    oil->StartSpendingOil();  // the first tick runs at once
    EXPECT_NEAR(oil->CurrentOilValue, full - c.perTick, 1e-4f);
    Seconds(0.28);
    EXPECT_NEAR(oil->CurrentOilValue, full - c.perTick, 1e-4f) << "no second tick before 0.3 s";
    // Brings the total to 0.32 s, just past the second tick at 0.3 s and well before a third.
    Seconds(0.04);
    EXPECT_NEAR(oil->CurrentOilValue, full - 2 * c.perTick, 1e-4f);
    EXPECT_NEAR(oil->step, c.perTick, 1e-5f);
    GameObject::Destroy(oil->GetGameObject());
    Frames(1);
  }
}

// Each tick first checks for an empty tank and only then burns, so the run ends one tick after the
// content drops to zero or below. The low-fuel sign comes on somewhere between 15.5 and 14.5.
TEST_F(FuelTest, AnEmptyTankEndsTheRunAtTheNextTick) {
  MakeGauge();
  stick->direction = {1.0f, 0.0f};
  oil->CurrentOilValue = 16.5f;
  oil->StartSpendingOil();
  EXPECT_FALSE(oil->_lowOil->ActiveSelf()) << "15.5 left";
  Seconds(0.3);
  EXPECT_TRUE(oil->_lowOil->ActiveSelf()) << "14.5 left";
  oil->CurrentOilValue = 0.5f;
  Seconds(0.3);  // burns the last 0.5 and one more unit
  // One unit burned from 0.5. The content is not held at zero, and the negative value is what the
  // next tick notices.
  EXPECT_FLOAT_EQ(oil->CurrentOilValue, -0.5f);
  EXPECT_EQ(controller->fuelLost, 0) << "noticed only at the next tick";
  Seconds(0.3);
  EXPECT_EQ(controller->fuelLost, 1) << "the out-of-fuel flow took over";
  EXPECT_FALSE(oil->IsDraining());
  // The tick that ended the run burned nothing more.
  EXPECT_FLOAT_EQ(oil->CurrentOilValue, -0.5f);
}

// The limit is the 60 that a refill gives at fuel level 0, not the capacity of 110. Adding 20 to
// 55 would make 75, so the content is set to the refill amount instead.
TEST_F(FuelTest, AddOilStopsAtTheBaseTank) {
  RemoteConfig::ShopConfig.UpgradeShop = true;
  ShopSells(10);
  MakeGauge();
  oil->CurrentOilValue = 50.0f;
  oil->AddOil(5);
  EXPECT_FLOAT_EQ(oil->CurrentOilValue, 55.0f);
  oil->AddOil(20);
  EXPECT_FLOAT_EQ(oil->CurrentOilValue, 60.0f) << "a full refill, not 75";
  EXPECT_FLOAT_EQ(oil->MaxOil, 110.0f);
  EXPECT_FLOAT_EQ(Fill(), 60.0f / 110.0f) << "the refill redraws";
}

// One unit gives 60 + 50 + 5 = 115 and a frame of 300 * 1.25 = 375; the second brings 120 and 450.
// Units owned before the gauge was built show at full size from the start, and only a later
// purchase is animated.
TEST_F(FuelTest, ABoughtTankUnitGrowsTheGaugeOverOneSecond) {
  RemoteConfig::ShopConfig.UpgradeShop = true;
  ShopSells(10);
  keys::Unlocked("tank").Set(1);
  MakeGauge();
  Frames(2);
  EXPECT_FLOAT_EQ(oil->MaxOil, 115.0f);
  const glm::vec2 oneUnit = oil->_gaugeParent->SizeDelta();
  EXPECT_EQ(oneUnit, glm::vec2(40.0f, 375.0f)) << "a quarter of the way to double height";

  // The purchase is recorded first, because UpdateValues takes the animation's goal from the
  // number of units owned.
  Wallet::AddItem(TankItem());
  oil->UpdateValues();
  EXPECT_FLOAT_EQ(oil->MaxOil, 115.0f) << "the animation starts from the last capacity";
  Seconds(0.5);
  // Halfway from 115 to 120. The capacity grows by 5 per second, so the tolerance covers a few
  // frames of timing difference.
  EXPECT_NEAR(oil->MaxOil, 117.5f, 0.3f);
  EXPECT_NEAR(Fill(), 60.0f / oil->MaxOil, 1e-5f);
  // Halfway from 375 to 450 is 412.5, so an unrounded height would show up here.
  const glm::vec2 half = oil->_gaugeParent->SizeDelta();
  EXPECT_EQ(half.y, std::round(half.y)) << "sizes are snapped";
  Seconds(0.6);
  EXPECT_FLOAT_EQ(oil->MaxOil, 120.0f);
  EXPECT_EQ(oil->_gaugeParent->SizeDelta(), glm::vec2(40.0f, 450.0f));
  EXPECT_EQ(oil->lastUpgradeLevel, 2);
}

// The height is 1 + 2 * owned / 4, with the share held at one: 2 units give 2, and 9 units give 3
// rather than 5.5. Outside the shop mode the stand is hidden but the model is still sized.
TEST_F(FuelTest, TheTankModelGrowsWithTheOwnedShare) {
  struct Case {
    bool shopMode;
    int owned;
    float height;  // MinSize.y 1 to MaxSize.y 3 over the item's maximum of 4
  };
  for (const Case& c :
       {Case{true, 0, 1.0f}, Case{true, 2, 2.0f}, Case{true, 9, 3.0f}, Case{false, 2, 2.0f}}) {
    RemoteConfig::ShopConfig.UpgradeShop = c.shopMode;
    keys::Unlocked("tank").Set(c.owned);
    GameObject* stand = GameObject::Create("Stand");
    GameObject* model = GameObject::Create("Tank", stand);
    auto* visual = stand->AddComponent<Oil3DVisual>();
    visual->Visuals = model;
    visual->MinSize = {1.0f, 1.0f, 1.0f};
    visual->MaxSize = {1.0f, 3.0f, 1.0f};
    visual->upgradeItem = TankItem();
    Frames(1);
    EXPECT_EQ(stand->ActiveSelf(), c.shopMode) << "shown only in the shop mode";
    EXPECT_FLOAT_EQ(model->GetTransform()->LocalScale().y, c.height) << c.owned;
    GameObject::Destroy(stand);
    Frames(1);
  }
  // The last round leaves 2 units owned and the shop mode off. The new stand starts from that
  // state, so the tween below has to run while the stand is inactive.
  GameObject* stand = GameObject::Create("Stand");
  GameObject* model = GameObject::Create("Tank", stand);
  auto* visual = stand->AddComponent<Oil3DVisual>();
  visual->Visuals = model;
  visual->MaxSize = {1.0f, 3.0f, 1.0f};
  visual->upgradeItem = TankItem();
  Frames(1);
  keys::Unlocked("tank").Set(4);
  visual->Upgrade();
  Seconds(0.25);
  EXPECT_GT(model->GetTransform()->LocalScale().y, 1.0f);
  EXPECT_LT(model->GetTransform()->LocalScale().y, 3.0f) << "tweened over half a second";
  // The total of 0.55 s is past the end of the tween, so the final height can be compared exactly.
  Seconds(0.3);
  EXPECT_FLOAT_EQ(model->GetTransform()->LocalScale().y, 3.0f);
}

}  // namespace
}  // namespace dh
