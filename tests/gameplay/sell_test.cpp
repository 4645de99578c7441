// The sell point (selling by tag, coin pools, multipliers, gems, the
// rewarded multiplier button) and the money counter.

#include <algorithm>
#include <cmath>
#include <utility>

#include "gameplay/sell/gems_counter.h"
#include "gameplay/sell/money.h"
#include "gameplay/sell/sale_effects.h"
#include "gameplay/sell/sell.h"
#include "gameplay/wall/progress.h"
#include "kernel/player_keys.h"
#include "kernel/remote_config.h"
#include "kernel/wallet.h"
#include "platform/engine/key_value_store.h"
#include "platform/engine/physics.h"
#include "platform/engine/physics2d.h"
#include "platform/engine/text.h"
#include "platform/engine/ui.h"
#include "support/fake_sdks.h"
#include "support/player_test.h"
#include "support/scene_objects.h"
#include "support/test_controller.h"

namespace dh {
namespace {

// Sells blocks and coins at a hand-built sell point and checks what reaches the stored money and
// gems, the run's earnings, the coin pools and the texts. BuildScene makes the controller,
// progress, counters and sell point, then runs a frame so that they start; remote settings that
// matter at the start must be in place before it. Tests feed the sell point either a block through
// Sold or a coin kind through EarnCoin, and read the result from the KeyValueStore and from
// deltaMoney, the earnings of the run. Rewarded videos go through a fake SDK whose availability
// and outcome a test sets itself. The last two tests cover the sale effects without a sell point.
Item MultiplierItem() { return test::UpgradeItem("multiplier", 10); }

// A coin template: a 2D body with a label child (the gem coin's value).
Prefab CoinTemplate(const std::string& name) {
  // The name is captured by value because the factory runs after this function has returned, when
  // the caller's temporary string is gone.
  Prefab::Register(name, [name](GameObject* parent) {
    GameObject* coin = GameObject::Create(name, parent);
    coin->AddComponent<Rigidbody2D>();
    coin->AddComponent<CircleCollider2D>()->SetRadius(0.1f);
    // The label has to be the coin's first child: the gem test reads it back through Child(0).
    GameObject::Create("Label", coin)->AddComponent<TextMesh>();
    return coin;
  });
  return Prefab::Get(name);
}

class SellTest : public test::PlayerTest {
 protected:
  // The scene: the controller with its progress bar, the counters and the
  // sell point with its pools. Settings are made first.
  void BuildScene() {
    game = test::AddTestController();
    progress = game->GetGameObject()->AddComponent<Progress>();
    money = test::AddMoneyCounter();
    gems = test::AddGemsCounter();

    GameObject* point = GameObject::Create("SellPoint");
    sell = point->AddComponent<Sell>();
    const char* names[] = {"Quarter", "Half", "One", "Three", "Five", "Twenty"};
    // The order must match names, as both arrays are walked with one index. It also follows the
    // coin kinds passed to EarnCoin, which count from one: kind 1 pays 0.25, 2 pays 0.5, 3 pays 1,
    // 4 pays 3 and 5 pays 5.
    Prefab* templates[] = {&sell->_quater, &sell->_half, &sell->_one,
                           &sell->_three,  &sell->_five, &sell->_twenty};
    for (int i = 0; i < 6; ++i) *templates[i] = CoinTemplate(std::string("TestCoin") + names[i]);
    GameObject* spawn = GameObject::Create("Spawn", point);
    spawn->GetTransform()->SetPosition({2.0f, -5.0f, 0.0f});
    sell->_spawnPoint = spawn;
    sell->_MultiplierObject = GameObject::Create("Badge", point);
    sell->_MultiplierAnim = GameObject::Create("BadgeAnim", sell->_MultiplierObject.Get());
    sell->_MultiplierText = sell->_MultiplierAnim->AddComponent<TextMesh>();
    sell->_XText = GameObject::Create("XText", point);
    GameObject::Create("Label", sell->_XText.Get())->AddComponent<TextMesh>();
    sell->_MultiplierRV = GameObject::Create("MultiplierRV", point);
    sell->_VideoImage = GameObject::Create("Video", sell->_MultiplierRV.Get());
    sell->_MultiplierRVText =
        GameObject::Create("Label", sell->_MultiplierRV.Get())->AddComponent<Text>();
    sell->_MultiplierFX = GameObject::Create("FX", point);
    sell->MultiplierUpgrade = MultiplierItem();
    // The pools are filled when the sell point starts, so without this frame there would be no
    // coins to fly.
    Frames(1);
  }

  // A broken block with a collider, tagged as the wall tags it.
  GameObject* Block(const char* tag, bool withGem = false) {
    GameObject* block = GameObject::Create("Block");
    block->SetTag(tag);
    if (withGem) GameObject::Create("Gem(Clone)", block);
    return block;
  }
  // Calls the trigger handler directly, so a sale needs no physics step and its result can be
  // checked at once. A collider the block already has is used again.
  void Sold(GameObject* block) {
    Collider* collider = block->GetComponent<BoxCollider>();
    if (!collider) collider = block->AddComponent<BoxCollider>();
    sell->OnTriggerEnter(collider);
  }
  float StoredMoney() const { return KeyValueStore::GetFloat("Money", 0.0f); }

  test::FakePublishingSdk publishing;
  test::TestController* game = nullptr;
  Progress* progress = nullptr;
  Money* money = nullptr;
  GemsCounter* gems = nullptr;
  Sell* sell = nullptr;
};

TEST_F(SellTest, BrokenBlocksAreSoldByTagAndOthersIgnored) {
  BuildScene();
  GameObject* block = Block("Player");
  Sold(block);
  EXPECT_FALSE(block->ActiveSelf());
  // Which coin a block yields is not fixed here, so only the smallest coin's value is required.
  EXPECT_GE(StoredMoney(), 0.25f);
  EXPECT_FLOAT_EQ(sell->deltaMoney, StoredMoney());

  const float before = StoredMoney();
  // None of these tags marks a broken block, so the object must stay active and the money
  // unchanged.
  for (const char* tag : {"Finish", "Gem", "Untagged", "Booster"}) {
    GameObject* other = Block(tag);
    Sold(other);
    EXPECT_TRUE(other->ActiveSelf()) << tag;
  }
  EXPECT_FLOAT_EQ(StoredMoney(), before);

  GameObject* gemBlock = Block("GemCollected", true);
  GameObject* gem = gemBlock->FindChild("Gem(Clone)");
  Sold(gemBlock);
  EXPECT_FALSE(gemBlock->ActiveSelf());
  EXPECT_FALSE(gem->ActiveSelf());
  EXPECT_EQ(gem->Parent(), nullptr) << "back at the root, the gem returns to its pool";
  EXPECT_FLOAT_EQ(StoredMoney(), before + 1.0f) << "a gem is worth GemsValueMultiplier money";
  EXPECT_EQ(sell->CoinsInFlight(Sell::kGemKind), 1);
}

TEST_F(SellTest, RunMultiplierCombinesStartBoostItemsPickupAndDoubleCoins) {
  RemoteConfig::ABTestConfig.RVStartBoost = true;
  BuildScene();
  keys::Unlocked("multiplier").Set(2);
  game->BoostLevel = true;
  game->RaiseGameStart();
  // Two levels of the item give 1.2 and the start boost triples it: 1.2 x 3 = 3.6.
  EXPECT_FLOAT_EQ(sell->chosenMultiplier, 3.6f) << "computed at the run's start";
  EXPECT_TRUE(sell->_MultiplierObject->ActiveSelf());
  EXPECT_EQ(sell->_MultiplierText->GetText(), "X3.6");

  sell->EarnCoin(4);  // a coin of 3
  EXPECT_NEAR(StoredMoney(), 3.0f * 3.6f, 1e-4f);
  // The punch is checked before a frame runs, while the badge is still at twice its size.
  EXPECT_EQ(sell->_MultiplierAnim->GetTransform()->LocalScale(), glm::vec3(2.0f, 2.0f, 1.0f));
  // Thirty frames of 1/60 s leave (59/60)^30, about 0.604, of the gap, so the scale is near 1.604.
  Frames(30);
  // Each frame closes the gap to the rest scale by the frame time's share.
  EXPECT_NEAR(sell->_MultiplierAnim->GetTransform()->LocalScale().x,
              1.0f + std::pow(1.0f - 1.0f / 60.0f, 30.0f), 1e-3f);

  sell->SetMultyplyer(2.0f);
  // The pickup's X and the controller's coin factor multiply on top of the run multiplier. The
  // second coin earns 0.25 x 3.6 x 2 x 2 = 3.6, which with the first coin's 10.8 makes 14.4.
  game->cionNum = 2;
  sell->EarnCoin(1);  // a coin of 0.25
  EXPECT_NEAR(sell->deltaMoney, 3.0f * 3.6f + 0.25f * 3.6f * 2.0f * 2.0f, 1e-4f);
  EXPECT_EQ(sell->_XText->Child(0)->GetComponent<TextMesh>()->GetText(), "x2");

  game->RaiseGameEnd();
  EXPECT_FLOAT_EQ(sell->chosenMultiplier, 1.2f) << "at the run's end, without the start boost";
  // Augmenting multiplies the current value, 1.2 x 3, and refreshes the badge text in the same
  // call.
  sell->AugmentMultiplier(3);
  EXPECT_EQ(sell->_MultiplierText->GetText(), "X3.6");
  sell->ResetMultyplyer();
  EXPECT_FLOAT_EQ(sell->X, 1.0f);
  EXPECT_FLOAT_EQ(sell->deltaMoney, 0.0f);
  EXPECT_FALSE(sell->_XText->ActiveSelf());

  // With no level bought the multiplier is 1. BoostLevel is still true here, so this also shows
  // that the run's end leaves the start boost out.
  keys::Unlocked("multiplier").Set(0);
  sell->OnGameEnd();
  EXPECT_FALSE(sell->_MultiplierObject->ActiveSelf()) << "no badge at x1";
  game->BoostLevel = false;
  // The purchase raises the level from 0 to 1, worth 1.1, and no run event is needed for the new
  // value to appear.
  Wallet::AddItem(MultiplierItem());
  EXPECT_FLOAT_EQ(sell->chosenMultiplier, 1.1f) << "a purchase recomputes it in the shop mode";
}

TEST_F(SellTest, AnEleventhCoinInFlightIsCreditedButNotShown) {
  BuildScene();
  // No frame passes between these calls, so no coin can return to the pool of ten before the
  // eleventh is earned.
  for (int i = 0; i < 11; ++i) sell->EarnCoin(3);
  EXPECT_FLOAT_EQ(StoredMoney(), 11.0f);
  EXPECT_EQ(sell->CoinsInFlight(3), Sell::kPoolSize);
  EXPECT_EQ(sell->CoinParent->Name(), "Coins");
  EXPECT_EQ(sell->CoinParent->GetTransform()->ChildCount(), Sell::kKinds * Sell::kPoolSize)
      << "every coin is made once, at the start";
  // The coins lie under CoinParent in blocks of ten per kind, so kind 3 begins at (3 - 1) x 10 =
  // 20. It starts close to the spawn point's x of 2.
  const glm::vec3 at = sell->CoinParent->GetTransform()->GetChild(20)->Position();
  EXPECT_NEAR(at.x, 2.0f, 0.2f + 0.05f);
  Seconds(2.1);
  EXPECT_EQ(sell->CoinsInFlight(3), 0) << "coins come back after 2 s";
  // A returned coin is parked at this position, away from the sell point.
  EXPECT_EQ(sell->CoinParent->GetTransform()->GetChild(20)->Position(),
            glm::vec3(-30.0f, 0.0f, 0.0f));
}

TEST_F(SellTest, GemsCountAsGemsInGemModeAndAsMoneyOtherwise) {
  struct Case {
    bool gemsEnabled;
    float gemValue;
    int coinFactor;
    float money;
    int gems;
    const char* label;
  };
  // A gem value of 0 counts the gem itself; any value above it in this table pays money instead.
  // In the second case 5 x 2 = 10 is paid, while the label shows the 5 without the coin factor. In
  // the third the gem is still counted, but its counter stays hidden.
  for (const Case& c : {Case{true, 0.0f, 2, 0.0f, 1, ""}, Case{true, 5.0f, 2, 10.0f, 0, "5"},
                        Case{false, 0.0f, 1, 0.0f, 1, ""}}) {
    RemoteConfig::WallGemsConfig.IsEnabled = c.gemsEnabled;
    RemoteConfig::WallGemsConfig.GemsValueMultiplier = c.gemValue;
    // The stored amounts outlive the scene, so each case has to start by clearing what the one
    // before it earned.
    KeyValueStore::DeleteKey("Money");
    KeyValueStore::DeleteKey("Gems");
    BuildScene();
    keys::Unlocked("multiplier").Set(3);
    sell->OnGameStart();
    // Neither this X nor the bought levels may touch a gem's money: with the X of 4 the second
    // case would pay 40 instead of 10.
    sell->SetMultyplyer(4.0f);
    game->cionNum = c.coinFactor;
    sell->EarnCoin(Sell::kGemKind);
    SCOPED_TRACE(testing::Message() << "gem value " << c.gemValue);
    EXPECT_FLOAT_EQ(StoredMoney(), c.money);
    EXPECT_EQ(KeyValueStore::GetInt("Gems", 0), c.gems);
    EXPECT_FLOAT_EQ(sell->deltaMoney, 0.0f) << "gems are not run earnings";
    // Child 50 is the first coin of the gem kind's block of ten.
    GameObject* coin = sell->CoinParent->GetTransform()->GetChild(50)->GetGameObject();
    EXPECT_EQ(coin->Child(0)->GetComponent<TextMesh>()->GetText(), c.label);
    EXPECT_EQ(gems->GetGameObject()->ActiveSelf(), c.gemsEnabled && c.gemValue == 0.0f);
    if (gems->GetGameObject()->ActiveSelf()) {
      EXPECT_EQ(gems->text->GetText(), "1");
    }
    // CoinParent is listed on its own next to the sell point, so that its pooled coins go too. The
    // frame afterwards lets the destruction finish before the next case builds its scene.
    for (GameObject* root : {game->GetGameObject(), money->GetGameObject(), gems->GetGameObject(),
                             sell->GetGameObject(), sell->CoinParent.Get()})
      GameObject::Destroy(root);
    Frames(1);
  }
}

TEST_F(SellTest, TheMultiplierButtonIsFreeOnceThenNeedsAVideo) {
  RemoteConfig::ABTestConfig.MultiplierButton = true;
  BuildScene();
  progress->SetMaxCount(20);  // ten blocks to break, 10 % each
  EXPECT_FALSE(sell->_MultiplierRV->ActiveSelf());
  progress->KillBlock();
  Frames(2);
  EXPECT_FALSE(sell->_MultiplierRV->ActiveSelf()) << "not before 20 % of the level";
  // Two more blocks make three of ten, 30 %, which is past the threshold.
  progress->KillBlock();
  progress->KillBlock();
  // With no video to be had, the button can only appear because of the free use.
  publishing.rewardedAvailable = false;
  Frames(2);
  ASSERT_TRUE(sell->_MultiplierRV->ActiveSelf()) << "the free use needs no video";
  EXPECT_FALSE(sell->_VideoImage->ActiveSelf());
  EXPECT_EQ(sell->RVmultiplier, 3);
  sell->EarnCoin(5);
  sell->EarnCoin(2);
  Frames(1);
  // The offer is the run's earnings times RVmultiplier, rounded up: 5.5 x 3 = 16.5 becomes 17.
  EXPECT_EQ(sell->_MultiplierRVText->GetText(), "+17") << "ceil(5.5 x 3)";

  sell->OnClickRV();
  EXPECT_TRUE(publishing.placements.empty()) << "no video for the free use";
  // The click pays the rounded 17 shown on the button, not 16.5, on top of the 5.5 already earned.
  EXPECT_FLOAT_EQ(StoredMoney(), 5.5f + 17.0f);
  // The free use is remembered in the store, so it stays spent when a new run starts.
  EXPECT_EQ(KeyValueStore::GetInt("Sell_First_Time_RV", 0), 1);
  EXPECT_FALSE(sell->_MultiplierRV->ActiveSelf());
  EXPECT_TRUE(sell->_MultiplierFX->ActiveSelf());

  // The next run: the button waits for a video and shows its icon.
  sell->OnGameStart();
  EXPECT_FALSE(sell->_MultiplierFX->ActiveSelf());
  Frames(2);
  EXPECT_FALSE(sell->_MultiplierRV->ActiveSelf()) << "no video available";
  publishing.rewardedAvailable = true;
  Frames(2);
  ASSERT_TRUE(sell->_MultiplierRV->ActiveSelf());
  EXPECT_TRUE(sell->_VideoImage->ActiveSelf());
  sell->OnClickRV();
  ASSERT_EQ(publishing.placements, std::vector<std::string>{"Excavator_Multiplier"});
  // The outcome is set after the click because the reward is decided only when FinishVideos
  // reports the video's end.
  publishing.rewardedResult = false;
  publishing.FinishVideos();
  EXPECT_FLOAT_EQ(StoredMoney(), 22.5f) << "a failed video grants nothing";
  EXPECT_FALSE(sell->_MultiplierRV->ActiveSelf());

  sell->OnGameStart();
  Frames(2);
  sell->OnClickRV();
  publishing.rewardedResult = true;
  publishing.FinishVideos();
  // Nothing was sold since the first run and nothing reset its earnings, so the offer is again
  // ceil(5.5 x 3) = 17 and the total 39.5.
  EXPECT_FLOAT_EQ(StoredMoney(), 22.5f + 17.0f);
}

// A sale every frame, faster than the coins fly: the coins already on their
// way still land and punch the counter, and no more fly than there are.
TEST_F(SellTest, UnderAStreamOfSalesTheFlyingCoinsStillLandAndPunchTheCounter) {
  GameObject* go = GameObject::Create("Sale effects");
  auto* effects = go->AddComponent<SaleEffects>();
  for (int i = 0; i < 2; ++i) {
    GameObject* coin = GameObject::Create("FlyingCoin");
    // Two coins are far fewer than the sixty sales below, so most sales find both of them in the
    // air. Restarting a flying coin for each sale would keep it from ever landing.
    effects->coins.push_back(coin->AddComponent<RectTransform>());
  }
  effects->counter = GameObject::Create("Counter")->AddComponent<RectTransform>();
  float punched = 1.0f;
  for (int frame = 0; frame < 60; ++frame) {
    effects->ShowSale(0.25f);
    Frames(1);
    EXPECT_LE(effects->CoinsFlying(), 2);
    // The punch fades again between landings, so the largest scale seen is kept rather than the
    // last one.
    punched = std::max(punched, effects->counter->GetTransform()->LocalScale().x);
  }
  EXPECT_GT(punched, 1.01f) << "no coin reached the counter";
}

// The "+N" over the pit reads as a player writes amounts; the counter's
// punch is up at once and back at rest when it ends.
TEST(SaleEffectsTest, AmountsReadAsWrittenAndThePunchComesBackToRest) {
  // The amounts cover whole numbers, one and two decimals, and 3.6, which a float cannot hold
  // exactly and which must still read as 3.6.
  const std::pair<float, const char*> amounts[] = {{0.25f, "+0.25"}, {0.5f, "+0.5"},
                                                   {3.0f, "+3"},     {12.5f, "+12.5"},
                                                   {3.6f, "+3.6"},   {1250.75f, "+1250.75"}};
  for (const auto& [amount, text] : amounts) EXPECT_EQ(SaleEffects::AmountText(amount), text);
  EXPECT_FLOAT_EQ(SaleEffects::PunchScale(0.0f), SaleEffects::kPunchScale);
  EXPECT_GT(SaleEffects::PunchScale(SaleEffects::kPunchSeconds * 0.5f), 1.0f);
  EXPECT_FLOAT_EQ(SaleEffects::PunchScale(SaleEffects::kPunchSeconds), 1.0f);
  // A time before the punch began counts as no punch, so the scale is at rest and not above its
  // peak.
  EXPECT_FLOAT_EQ(SaleEffects::PunchScale(-1.0f), 1.0f);
}

}  // namespace
}  // namespace dh
