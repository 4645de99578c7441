// The upgrade shop: prices and button states against balance, levels and
// onboarding; the fuel list's tank extension; the video-only offers; and
// every outcome of a video purchase across both SDKs, with the balance and
// level read back.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "economy/inventory_manager.h"
#include "economy/shop.h"
#include "economy/shop_panels.h"
#include "kernel/localization/localization.h"
#include "kernel/player_keys.h"
#include "kernel/remote_config.h"
#include "kernel/upgrade_costs.h"
#include "kernel/wallet.h"
#include "monetisation/dnqx_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/text.h"
#include "platform/engine/ui.h"
#include "support/fake_sdks.h"
#include "support/inventory.h"
#include "support/player_test.h"
#include "support/scene_objects.h"
#include "support/test_controller.h"

namespace dh {
namespace {

using test::FakeChannelSdk;
using test::FakePublishingSdk;

// A controller whose onboarding answers the test sets.
class OnboardingController final : public test::TestController {
 public:
  IncrementalButtonStates states = AllIncrementalVisible();
  IncrementalButtonStates GetIncrementalStates() const override { return states; }
};

Button* MakeButton(const char* name, GameObject* parent) {
  GameObject* go = GameObject::Create(name, parent);
  go->AddComponent<RectTransform>();
  go->AddComponent<UiImage>();
  return go->AddComponent<Button>();
}

Text* MakeLabel(const char* name, GameObject* parent) {
  GameObject* go = GameObject::Create(name, parent);
  go->AddComponent<RectTransform>();
  return go->AddComponent<Text>();
}

class ShopTest : public test::PlayerTest {
 protected:
  ShopTest() {
    UseShippedAssets();
    Localization::Start("EN");
    test::AddMessageCenter();
    GameObject* bridgeObject = GameObject::Create("DNQXManager");
    bridge = bridgeObject->AddComponent<DNQXManager>();
    channel.Reset("vivo");
    channel.ready = {"shop_mfzs", "home_mfzs"};
    tank = test::UpgradeItem("upgrade_tank", 5);
    test::WakeInventory({tank});
    controller = GameObject::Create("Manager")->AddComponent<OnboardingController>();
    GameObject* manager = controller->GetGameObject();
    costs = manager->AddComponent<UpgradeCosts>();
    costs->longCosts = {100, 200};
    costs->oilCosts = {10, 20, 35};
    costs->powerCosts = {300, 301, 0};
    costs->sizeCosts = {90, 180};
    costs->OilMaxUpgrade = tank;
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    shop = manager->AddComponent<Shop>();
    for (IncrementalUpgrade upgrade : kIncrementalUpgrades) {
      IncrementalButtons& buttons = shop->Incremental[static_cast<size_t>(upgrade)];
      GameObject* panel = GameObject::Create(Shop::VideoTag(upgrade), canvas);
      panel->AddComponent<RectTransform>();
      buttons.panel = panel;
      buttons.money = MakeButton("Money", panel);
      buttons.cost = MakeLabel("Cost", buttons.money->GetGameObject());
      buttons.video = MakeButton("Video", panel);
      buttons.videoCost = MakeLabel("Cost", buttons.video->GetGameObject());
    }
    shop->ForceRvPowerButton = MakeButton("ForcePower", canvas);
    shop->ForceRvSizeButton = MakeButton("ForceSize", canvas);
    shop->PlayButton = MakeButton("Play", canvas)->GetGameObject();
    Frames(2);
  }
  ~ShopTest() override { Localization::Reset(); }

  IncrementalButtons& Buttons(IncrementalUpgrade upgrade) {
    return shop->Incremental[static_cast<size_t>(upgrade)];
  }
  static bool Shown(const Ref<Button>& button) { return button->GetGameObject()->ActiveSelf(); }
  void SetMoney(float money) {
    keys::kMoney.Set(money);
    shop->CheckButtons();
  }

  FakeChannelSdk channel;
  FakePublishingSdk publishing;
  DNQXManager* bridge = nullptr;
  Item tank;
  OnboardingController* controller = nullptr;
  UpgradeCosts* costs = nullptr;
  Shop* shop = nullptr;
};

// The video button: shown only while the balance covers the third but not
// the price; its label the third, rounded down; the money button usable
// once the balance covers the price.
TEST_F(ShopTest, VideoOfferFollowsTheBalanceAgainstAThirdOfThePrice) {
  struct Case {
    int powerLevel;
    float money;
    bool video;
    const char* videoLabel;
    bool moneyUsable;
  };
  const Case cases[] = {
      {0, 99.0f, false, "100", false},  // price 300: 99 is below the third
      {0, 100.0f, true, "100", false},
      {0, 300.0f, false, "100", true},
      {1, 150.0f, true, "100", false},  // price 301: the third rounds down to 100
  };
  for (const Case& c : cases) {
    keys::kPower.Set(c.powerLevel);
    SetMoney(c.money);
    const IncrementalButtons& power = Buttons(IncrementalUpgrade::Power);
    SCOPED_TRACE(testing::Message() << "level " << c.powerLevel << ", money " << c.money);
    EXPECT_EQ(Shown(power.video), c.video);
    EXPECT_EQ(power.videoCost->GetText(), c.videoLabel);
    EXPECT_EQ(power.money->Interactable(), c.moneyUsable);
    EXPECT_FLOAT_EQ(power.money->GetTransform()->LocalScale().x, c.moneyUsable ? 1.0f : 0.9f);
  }
}

// The end of a list and an entry of 0 both read as the maximum: the money
// button unusable, no video, nothing sold by a call past the button.
TEST_F(ShopTest, MaximumAndZeroEntriesCannotBeBought) {
  keys::kLong.Set(2);   // the list's length
  keys::kPower.Set(2);  // an entry of 0
  SetMoney(10000.0f);
  for (IncrementalUpgrade upgrade : {IncrementalUpgrade::Length, IncrementalUpgrade::Power}) {
    const IncrementalButtons& buttons = Buttons(upgrade);
    EXPECT_EQ(shop->CurrentCost(upgrade), -1);
    EXPECT_EQ(buttons.cost->GetText(), Localization::GetTranslation("Generic_Max"));
    EXPECT_FALSE(buttons.money->Interactable());
    EXPECT_FALSE(Shown(buttons.video));
    shop->Buy(upgrade, false);
  }
  EXPECT_EQ(keys::kLong.Get(), 2);
  EXPECT_EQ(keys::kPower.Get(), 2);
  EXPECT_FLOAT_EQ(keys::kMoney.Get(), 10000.0f);
}

TEST_F(ShopTest, MoneyPurchaseTakesThePriceAndRaisesTheLevel) {
  SetMoney(250.0f);
  shop->BuyLong(false);
  EXPECT_EQ(keys::kLong.Get(), 1);
  EXPECT_FLOAT_EQ(keys::kMoney.Get(), 150.0f);
  EXPECT_EQ(shop->CurrentCost(IncrementalUpgrade::Length), 200);
  EXPECT_FALSE(Buttons(IncrementalUpgrade::Length).money->Interactable());
  shop->BuyLong(false);  // 150 does not cover 200: nothing, whatever the caller
  EXPECT_EQ(keys::kLong.Get(), 1);
  EXPECT_FLOAT_EQ(keys::kMoney.Get(), 150.0f);
}

// Money that comes while the upgrade panel shows (a reward in the menu) is
// spendable at once; with the panel hidden (a run) the buttons wait.
TEST_F(ShopTest, TheButtonsFollowTheBalanceWhileTheUpgradePanelShows) {
  GameObject* panel = GameObject::Create("UpgradePanel", GameObject::Find("Canvas"));
  panel->AddComponent<RectTransform>();
  panel->AddComponent<IncrementalContainer>();
  Frames(1);
  SetMoney(50.0f);
  Button* length = Buttons(IncrementalUpgrade::Length).money.Get();
  ASSERT_FALSE(length->Interactable());
  Wallet::AddMoney(60.0f, Flush::Later);
  EXPECT_TRUE(length->Interactable()) << "110 covers 100";
  panel->SetActive(false);
  Wallet::SpendMoney(20.0f, Flush::Later);
  EXPECT_TRUE(length->Interactable()) << "left as it was while the panel is hidden";
  panel->GetComponent<IncrementalContainer>()->Show();  // shown again: checked again
  EXPECT_FALSE(length->Interactable());
}

TEST_F(ShopTest, FreeOnboardingLevelHidesPlayUntilTaken) {
  RemoteConfig::OnboardingConfig.IsEnabled = true;
  controller->states = {.OilVisible = true, .OilIsFree = true};
  SetMoney(0.0f);
  const IncrementalButtons& fuel = Buttons(IncrementalUpgrade::Fuel);
  EXPECT_EQ(fuel.cost->GetText(), Localization::GetTranslation("Generic_Free"));
  EXPECT_TRUE(fuel.money->Interactable());
  EXPECT_FALSE(Shown(fuel.video));
  EXPECT_FALSE(shop->PlayButton->ActiveSelf());
  EXPECT_FALSE(Buttons(IncrementalUpgrade::Length).panel->ActiveSelf());
  EXPECT_TRUE(fuel.panel->ActiveSelf());
  fuel.money->Press();
  EXPECT_EQ(keys::kOil.Get(), 1);
  EXPECT_FLOAT_EQ(keys::kMoney.Get(), 0.0f);
  EXPECT_TRUE(shop->PlayButton->ActiveSelf());
  EXPECT_EQ(fuel.cost->GetText(), "20");
}

TEST_F(ShopTest, TankUnitsExtendTheFuelListByItsLastStep) {
  RemoteConfig::ShopConfig.UpgradeShop = true;
  Wallet::AddItem(tank);
  Wallet::AddItem(tank);
  shop->CheckButtons();
  EXPECT_EQ(shop->oilCosts(), (std::vector<int32_t>{10, 20, 35, 50, 65}));
  EXPECT_EQ(shop->MaxOilLevel(), 3);
  keys::kOil.Set(4);
  SetMoney(100.0f);
  EXPECT_EQ(shop->CurrentCost(IncrementalUpgrade::Fuel), 65);
  shop->BuyOil(false);
  EXPECT_EQ(keys::kOil.Get(), 5);
  EXPECT_EQ(shop->CurrentCost(IncrementalUpgrade::Fuel), -1);
}

// With the remote switch and a video available, the video-only buttons follow
// the arrays at the current level and the ordinary video buttons of power and
// size stay hidden.
TEST_F(ShopTest, ForcedVideoOffersFollowTheTableAtTheCurrentLevel) {
  shop->isForcedRvPower = {false, true, false};
  shop->isForcedRvSize = {true, false, false};
  struct Case {
    bool upgradeRV;
    bool video;
    int level;
    bool power;
    bool size;
  };
  const Case cases[] = {
      {true, true, 0, false, true},   {true, true, 1, true, false},
      {true, true, 2, false, false},  // the maximum level's entry
      {false, true, 1, false, false}, {true, false, 1, false, false},
  };
  for (const Case& c : cases) {
    RemoteConfig::ABTestConfig.UpgradeRV = c.upgradeRV;
    publishing.rewardedAvailable = c.video;
    keys::kPower.Set(c.level);
    keys::kSize.Set(c.level);
    SetMoney(150.0f);  // the ordinary power video would show at level 0 and 1
    SCOPED_TRACE(testing::Message() << "switch " << c.upgradeRV << ", level " << c.level);
    EXPECT_EQ(Shown(shop->ForceRvPowerButton), c.power);
    EXPECT_EQ(Shown(shop->ForceRvSizeButton), c.size);
    if (c.upgradeRV && c.video) {
      EXPECT_FALSE(Shown(Buttons(IncrementalUpgrade::Power).video));
      EXPECT_FALSE(Shown(Buttons(IncrementalUpgrade::Size).video));
    }
  }
}

TEST_F(ShopTest, ResetAllSellsZeroesTheLevelsAndLeavesMoney) {
  for (const keys::IntKey* level : {&keys::kLong, &keys::kOil, &keys::kPower, &keys::kSize})
    level->Set(2);
  keys::kMoney.Set(777.0f);
  Shop::ResetAllSells();
  for (const keys::IntKey* level : {&keys::kLong, &keys::kOil, &keys::kPower, &keys::kSize})
    EXPECT_EQ(level->Get(), 0) << level->Name();
  EXPECT_FLOAT_EQ(keys::kMoney.Get(), 777.0f);
}

// Every outcome of both videos: exactly one level for one third of the
// price, and only when both videos were watched to the end.
TEST_F(ShopTest, VideoPurchasePaysAndGrantsOnceOnlyAfterBothVideos) {
  struct Case {
    const char* name;
    bool publishingAvailable;
    bool publishingWatched;
    bool channelReady;
    int channelResult;
    int level;
    float money;
  };
  const Case cases[] = {
      {"both completed", true, true, true, kAdCompleted, 1, 100.0f},
      {"publishing failed", true, false, true, kAdCompleted, 0, 200.0f},
      {"publishing unavailable", false, true, true, kAdCompleted, 0, 200.0f},
      {"channel closed early", true, true, true, kAdClosedEarly, 0, 200.0f},
      {"channel failed", true, true, true, kAdFailed, 0, 200.0f},
      {"channel not ready", true, true, false, kAdCompleted, 0, 200.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    keys::kPower.Set(0);
    publishing.rewardedAvailable = true;
    SetMoney(200.0f);  // price 300: the offer shows, a third is 100
    ASSERT_TRUE(Shown(Buttons(IncrementalUpgrade::Power).video));
    publishing.rewardedAvailable = c.publishingAvailable;
    publishing.rewardedResult = c.publishingWatched;
    channel.ready = c.channelReady ? std::set<std::string>{"shop_mfzs"} : std::set<std::string>{};
    channel.videoResult = c.channelResult;
    Buttons(IncrementalUpgrade::Power).video->Press();
    publishing.FinishVideos();
    publishing.FinishVideos();  // a second report of the same video changes nothing
    channel.FinishVideos();
    channel.FinishVideos();
    EXPECT_EQ(keys::kPower.Get(), c.level);
    EXPECT_FLOAT_EQ(keys::kMoney.Get(), c.money);
  }
}

// The video-only level takes no money; a video ending after the level
// moved (bought meanwhile) grants nothing.
TEST_F(ShopTest, VideoOnlyLevelIsFreeAndALapsedOfferGrantsNothing) {
  SetMoney(500.0f);
  shop->BuySizeByForceRV();
  publishing.FinishVideos();
  channel.FinishVideos();
  EXPECT_EQ(keys::kSize.Get(), 1);
  EXPECT_FLOAT_EQ(keys::kMoney.Get(), 500.0f);
  EXPECT_EQ(publishing.placements, (std::vector<std::string>{"ForceRVsize"}));

  shop->BuySize(true);
  publishing.FinishVideos();
  shop->BuySize(false);  // 180 with money while the channel video plays
  channel.FinishVideos();
  EXPECT_EQ(keys::kSize.Get(), 2);
  EXPECT_FLOAT_EQ(keys::kMoney.Get(), 320.0f);
}

}  // namespace
}  // namespace dh
