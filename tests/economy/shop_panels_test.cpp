// The shop screen: the tab state machine (with the dispatcher off while a tab
// animates), and the item buttons' purchases by money, gems and video, for
// permanent upgrades and skins.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "economy/buy_button.h"
#include "economy/inventory_manager.h"
#include "economy/shop_panels.h"
#include "economy/skin_missions.h"
#include "kernel/localization/localization.h"
#include "kernel/message_center.h"
#include "kernel/player_keys.h"
#include "kernel/remote_config.h"
#include "kernel/wallet.h"
#include "monetisation/dnqx_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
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

GameObject* Rect(const char* name, GameObject* parent, glm::vec2 anchor, glm::vec2 size) {
  GameObject* go = GameObject::Create(name, parent);
  go->AddComponent<RectTransform>()->Place(anchor, size);
  return go;
}

Text* Label(const char* name, GameObject* parent) {
  return Rect(name, parent, {0.5f, 0.5f}, {100, 30})->AddComponent<Text>();
}

// An item button as the screens make it, bound as they bind it.
template <class Kind>
void RegisterButton(const char* name) {
  Prefab::Register(name, [name](GameObject* parent) {
    GameObject* root = Rect(name, parent, {0.5f, 0.5f}, {200, 200});
    auto* button = root->AddComponent<Kind>();
    button->_button = root->AddComponent<Button>();
    root->AddComponent<UiImage>();
    button->_button->OnClick.AddPersistentListener([button] { button->OnClick(); });
    button->CostText = Label("Cost", root);
    button->MissionText = Label("Mission", root);
    button->MaxPurchaseText = Label("Max", root);
    button->_description = Label("Name", root);
    button->LevelText = Label("Level", root);
    button->LevelGroup = button->LevelText->GetGameObject();
    GameObject* video = Rect("Video", root, {0.5f, 0.0f}, {100, 40});
    button->rVGroup.Visuals = video;
    button->rVGroup.RewardAmount = Label("Amount", video);
    auto* money = Rect("MoneyButton", root, {0.5f, 1.0f}, {100, 40})->AddComponent<Button>();
    button->moneyBtn = money;
    button->moneyTxt = Label("Price", money->GetGameObject());
    return root;
  });
}

Item Upgrade(const char* id, int price) {
  Item item = test::UpgradeItem(id, 3);
  item.Name = "Tank";
  item.Price = price;
  item.UseFormula = true;
  item.BasePrice = price;
  item.GemBasePrice = 10;
  return item;
}

Item Skin(const char* id, int price, bool byDefault = false) {
  Item skin;
  skin.ID = id;
  skin.Name = "Gold";
  skin.ItemType = ItemType::Skin;
  skin.Price = price;
  skin.UnlockedByDefault = byDefault;
  return skin;
}

class ShopPanelsTest : public test::PlayerTest {
 protected:
  ShopPanelsTest() {
    UseShippedAssets();
    Localization::Start("EN");
    RegisterButton<BuyUpgradeButton>("Test upgrade button");
    RegisterButton<SkinBuyButton>("Test skin button");
    test::AddMessageCenter();
    GameObject* bridgeObject = Rect("DNQXManager", nullptr, {0.5f, 0.5f}, {720, 1280});
    bridgeObject->AddComponent<Canvas>();
    bridge = bridgeObject->AddComponent<DNQXManager>();
    bridge->m_tip = Label("Tip", bridgeObject);
    channel.Reset("vivo");
    channel.ready = {"shop_mfzs", "skin_mfzs"};
    keys::kIsNewUser.Set(0);
    inventory = test::WakeInventory(
        {Upgrade("tank", 90), Skin("classic", 0, true), Skin("gold", 500), Skin("video", 300)});
    controller = test::AddTestController();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    BuildScreen();
    Frames(2);
  }
  ~ShopPanelsTest() override { Localization::Reset(); }

  void BuildScreen() {
    GameObject* canvas = Rect("ShopCanvas", nullptr, {0.5f, 0.5f}, {720, 1280});
    canvas->AddComponent<Canvas>();
    missions = GameObject::Create("SkinMissions")->AddComponent<SkinMissionController>();
    missions->AllMissions = {{.ID = "video_mission",
                              .MissionType = SkinMissionType::AD,
                              .Description = "",
                              .Goal = 1,
                              .LinkedSkin = *inventory->GetItem("video")}};
    auto* group = canvas->AddComponent<ShopButtonGroup>();
    const auto tab = [&](auto* button, float x) {
      button->thisRect = button->GetGameObject()->template GetComponent<RectTransform>();
      button->HiddinSize = {150, 100};
      button->ShowingSize = {200, 120};
      button->template GetComponent<Button>()->OnClick.AddPersistentListener(
          [button] { button->OnCLick(); });
      button->GetTransform()->SetLocalPosition({x, 400, 0});
      return button;
    };
    const auto tabObject = [&](const char* name) {
      GameObject* go = Rect(name, canvas, {0.5f, 0.5f}, {150, 100});
      go->AddComponent<UiImage>();
      go->AddComponent<Button>();
      return go;
    };
    skinsTab = tab(tabObject("SkinsTab")->AddComponent<SkinButton>(), -200);
    upgradesTab = tab(tabObject("UpgradesTab")->AddComponent<UpgradesButton>(), 200);
    group->SkinButton = skinsTab;
    group->UpgradesButton = upgradesTab;
    incremental =
        Rect("Incremental", canvas, {0.5f, 0.2f}, {600, 300})->AddComponent<IncrementalContainer>();
    const auto panel = [&](auto* container, const char* name, std::vector<Item> items) {
      container->DisplayItems = std::move(items);
      container->content = container->GetGameObject();
      container->buttonTemplate = Prefab::Get(name);
      return container;
    };
    upgrades =
        panel(Rect("Upgrades", canvas, {0.5f, 0.5f}, {600, 600})->AddComponent<UpgradesContainer>(),
              "Test upgrade button", {*inventory->GetItem("tank")});
    skins = panel(Rect("Skins", canvas, {0.5f, 0.5f}, {600, 600})->AddComponent<SkinContainer>(),
                  "Test skin button",
                  {*inventory->GetItem("classic"), *inventory->GetItem("gold"),
                   *inventory->GetItem("video")});
  }

  // The screen state as one line: tabs, then the three panels.
  std::string State() const {
    const auto tab = [](const ShopButton* t) {
      return t->CurrentState == ShopButtonState::Showing ? "open" : "closed";
    };
    const auto shown = [](const Component* c) {
      return c->GetGameObject()->ActiveSelf() ? "shown" : "hidden";
    };
    return std::string("skins ") + tab(skinsTab) + ", upgrades " + tab(upgradesTab) + "; " +
           shown(skins) + " " + shown(upgrades) + " " + shown(incremental);
  }
  bool Tap(Component* widget) { return Ui::TapObject(widget->GetGameObject()).Ok(); }
  BuyButton* ButtonOf(BaseContainer* panel, size_t i) { return panel->buyButtons.at(i).Get(); }
  int Owned(const char* id) const { return Wallet::ItemCount(*inventory->GetItem(id)); }

  FakeChannelSdk channel;
  FakePublishingSdk publishing;
  DNQXManager* bridge = nullptr;
  InventoryManager* inventory = nullptr;
  test::TestController* controller = nullptr;
  SkinMissionController* missions = nullptr;
  SkinButton* skinsTab = nullptr;
  UpgradesButton* upgradesTab = nullptr;
  IncrementalContainer* incremental = nullptr;
  UpgradesContainer* upgrades = nullptr;
  SkinContainer* skins = nullptr;
};

TEST_F(ShopPanelsTest, TabsSwitchPanelsAndTakeNoTouchWhileTheyAnimate) {
  EXPECT_EQ(State(), "skins closed, upgrades closed; hidden hidden shown");
  ASSERT_TRUE(Tap(skinsTab));
  Frames(1);
  EXPECT_EQ(State(), "skins open, upgrades closed; shown hidden hidden");
  EXPECT_EQ(channel.opened, (std::vector<std::string>{"game_fail"}));
  EXPECT_FALSE(Ui::DispatcherEnabled());
  EXPECT_FALSE(Tap(upgradesTab));  // during the animation: not taken
  Seconds(0.6);
  EXPECT_TRUE(Ui::DispatcherEnabled());
  EXPECT_EQ(skinsTab->thisRect->SizeDelta(), glm::vec2(200, 120));
  ASSERT_TRUE(Tap(upgradesTab));
  Frames(1);
  EXPECT_EQ(State(), "skins closed, upgrades open; hidden shown hidden");
  Seconds(0.6);
  EXPECT_EQ(skinsTab->thisRect->SizeDelta(), glm::vec2(150, 100));
  channel.opened.clear();
  ASSERT_TRUE(Tap(upgradesTab));  // tapping the open tab closes it, without an interstitial
  Frames(1);
  EXPECT_EQ(State(), "skins closed, upgrades closed; hidden hidden shown");
  EXPECT_TRUE(channel.opened.empty());
  Seconds(0.6);
  ASSERT_TRUE(Tap(skinsTab));  // and it opens again
  Seconds(0.6);
  controller->RaiseGameStart();
  EXPECT_EQ(State(), "skins closed, upgrades closed; hidden hidden shown");
}

// A permanent upgrade: money below the price buys nothing; the video offer
// shows only strictly between a third and the price, reading the third
// rounded up and charging it rounded down.
TEST_F(ShopPanelsTest, UpgradeButtonBuysWithMoneyOrAVideoAndAThird) {
  int upgradesRaised = 0;
  const Connection heard =
      MessageCenter::Instance()->OnPermanentUpgrade.Connect([&] { ++upgradesRaised; });
  BuyButton* tank = ButtonOf(upgrades, 0);
  struct Case {
    float money;
    bool offer;
  };
  for (const Case& c : {Case{30.0f, false}, Case{31.0f, true}, Case{90.0f, false}}) {
    keys::kMoney.Set(c.money);
    upgrades->Refresh();
    EXPECT_EQ(tank->rVGroup.Visuals->ActiveSelf(), c.offer) << c.money;
    if (c.offer) {
      EXPECT_EQ(tank->rVGroup.RewardAmount->GetText(), "30");
    }
  }
  keys::kMoney.Set(89.0f);
  tank->OnClick();
  EXPECT_EQ(Owned("tank"), 0);
  keys::kMoney.Set(90.0f);
  tank->OnClick();
  EXPECT_EQ(Owned("tank"), 1);
  EXPECT_FLOAT_EQ(keys::kMoney.Get(), 0.0f);
  EXPECT_EQ(tank->LevelText->GetText(), "1");  // the panel re-filled after the purchase

  for (const int result : {kAdClosedEarly, kAdFailed, kAdCompleted}) {
    keys::kMoney.Set(50.0f);
    channel.videoResult = result;
    tank->WatchRV();
    channel.FinishVideos();
  }
  EXPECT_EQ(Owned("tank"), 2);                 // only the completed video granted
  EXPECT_FLOAT_EQ(keys::kMoney.Get(), 20.0f);  // 90 / 3
  EXPECT_EQ(upgradesRaised, 2);
}

TEST_F(ShopPanelsTest, GemPricingLabelsAndChargesInGems) {
  RemoteConfig::WallGemsConfig.IsEnabled = true;
  RemoteConfig::WallGemsConfig.GemsValueMultiplier = 0.0f;
  keys::kGems.Set(5);
  upgrades->Refresh();
  BuyButton* tank = ButtonOf(upgrades, 0);
  EXPECT_EQ(tank->CostText->GetText(), "10 <sprite index= 0>");
  EXPECT_EQ(tank->rVGroup.RewardAmount->GetText(), "4 <sprite index= 0>");
  tank->WatchRV();
  channel.FinishVideos();
  EXPECT_EQ(Owned("tank"), 1);
  EXPECT_EQ(keys::kGems.Get(), 1);
}

TEST_F(ShopPanelsTest, SkinButtonsBuyOnlyWithMissionsOffAndEquipWhatIsOwned) {
  BuyButton* gold = ButtonOf(skins, 1);
  keys::kMoney.Set(1000.0f);
  gold->OnClick();  // missions on: a locked skin neither charges nor equips
  EXPECT_EQ(Owned("gold"), 0);
  EXPECT_EQ(inventory->CurrentlySelected(ItemType::Skin)->ID, "classic");

  RemoteConfig::ShopConfig.ShopMissions = false;
  keys::kMoney.Set(499.0f);
  gold->OnClick();
  EXPECT_EQ(Owned("gold"), 0);
  keys::kMoney.Set(500.0f);
  gold->OnClick();
  EXPECT_EQ(Owned("gold"), 1);
  EXPECT_FLOAT_EQ(keys::kMoney.Get(), 0.0f);
  EXPECT_EQ(inventory->CurrentlySelected(ItemType::Skin)->ID, "gold");
  const auto line = [this](size_t i) { return ButtonOf(skins, i)->MaxPurchaseText->GetText(); };
  EXPECT_EQ(line(1), Localization::GetTranslation("Generic_Equipped")) << "the worn skin";
  EXPECT_EQ(line(0), Localization::GetTranslation("Generic_Unlocked"));
  ButtonOf(skins, 0)->OnClick();  // owned: tapping equips, for nothing
  EXPECT_EQ(inventory->CurrentlySelected(ItemType::Skin)->ID, "classic");
  EXPECT_EQ(line(0), Localization::GetTranslation("Generic_Equipped"));
  EXPECT_EQ(line(1), Localization::GetTranslation("Generic_Unlocked"));
}

// A video skin: a channel video wins it (owned twice, equipped); with no
// video ready its money button sells it, or says the coins are short.
TEST_F(ShopPanelsTest, VideoSkinIsWonByVideoOrBoughtWhenNoVideoIsReady) {
  skins->Refresh();
  BuyButton* video = ButtonOf(skins, 2);
  EXPECT_TRUE(video->rVGroup.Visuals->ActiveSelf());
  EXPECT_EQ(video->MissionText->GetText(), "观看广告1次");
  channel.videoResult = kAdClosedEarly;
  video->WatchRV();
  channel.FinishVideos();
  EXPECT_EQ(Owned("video"), 0);
  channel.videoResult = kAdCompleted;
  video->WatchRV();
  channel.FinishVideos();
  EXPECT_EQ(Owned("video"), 2);
  EXPECT_EQ(inventory->CurrentlySelected(ItemType::Skin)->ID, "video");

  keys::Unlocked("video").Set(0);
  channel.ready = {};
  skins->Refresh();
  EXPECT_FALSE(video->rVGroup.Visuals->ActiveSelf());
  EXPECT_TRUE(video->moneyBtn->GetGameObject()->ActiveSelf());
  EXPECT_EQ(video->moneyTxt->GetText(), "300");
  keys::kMoney.Set(299.0f);
  video->MoneyGet();
  EXPECT_EQ(Owned("video"), 0);
  EXPECT_EQ(bridge->m_tip->GetText(), "金币不足");
  keys::kMoney.Set(300.0f);
  video->MoneyGet();
  EXPECT_EQ(Owned("video"), 1);
  EXPECT_FLOAT_EQ(keys::kMoney.Get(), 0.0f);
}

}  // namespace
}  // namespace dh
