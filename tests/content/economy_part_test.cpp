// The economy's pieces of the game scene: the designated fuel gauge, the
// counters, the sell point in the pit with its pools, and a broken block
// that rolls into the pit being sold.

#include <string>

#include "content/content.h"
#include "content/level_layout.h"
#include "economy/inventory_manager.h"
#include "flow/game_manager.h"
#include "flow/preloader.h"
#include "gameplay/excavator/power_timer.h"
#include "gameplay/fuel/oil.h"
#include "gameplay/sell/money.h"
#include "gameplay/sell/sell.h"
#include "kernel/physics_layers.h"
#include "kernel/player_keys.h"
#include "platform/engine/game_object.h"
#include "platform/engine/key_value_store.h"
#include "platform/engine/physics.h"
#include "platform/engine/scene.h"
#include "support/player_test.h"

namespace dh {
namespace {

// Both tests run against the real game scene. The constructor selects the shipped assets,
// registers the content, loads the scene and runs three frames, in that order, so a test body
// starts with the scene's objects in place and looks them up by name or type.
class EconomyContentTest : public test::PlayerTest {
 protected:
  EconomyContentTest() {
    UseShippedAssets();
    content::RegisterContent();
    SceneManager::LoadScene(content::kGameScene);
    Frames(3);
  }
};

TEST_F(EconomyContentTest, TheSceneHasItsGaugeCountersAndSellPoint) {
  GameObject* gauge = GameObject::Find("Oil");
  ASSERT_NE(gauge, nullptr);
  Oil* oil = gauge->GetComponent<Oil>();
  ASSERT_NE(oil, nullptr);
  GameManager* manager = GameManager::Instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->currentOilUI.Get(), oil) << "the controller reaches the gauge named Oil";
  EXPECT_FLOAT_EQ(oil->CurrentOilValue, 60.0f);
  // The assertion stops the test here if the upgrade is unset, because its ID is read two lines
  // below.
  ASSERT_TRUE(oil->MaxOilUpgrade);
  ASSERT_NE(InventoryManager::Instance(), nullptr);
  EXPECT_NE(InventoryManager::Instance()->GetItem(oil->MaxOilUpgrade->ID), nullptr);

  EXPECT_NE(Money::Instance(), nullptr);
  EXPECT_NE(FindObjectOfType<PowerTimer>(), nullptr);
  Sell* sell = FindObjectOfType<Sell>();
  ASSERT_NE(sell, nullptr);
  ASSERT_NE(sell->CoinParent.Get(), nullptr);
  EXPECT_EQ(GameObject::Find("Coins"), sell->CoinParent.Get());
  // The count must be the exact product, so a pool that is one object short and a stray extra
  // child under "Coins" both fail.
  EXPECT_EQ(sell->CoinParent->GetTransform()->ChildCount(), Sell::kKinds * Sell::kPoolSize);
  EXPECT_TRUE(sell->MultiplierUpgrade);
  EXPECT_FALSE(sell->_MultiplierRV->ActiveSelf());
  // rfind with position 0 can match only at the start of the line, so this is a "starts with"
  // test: "Level0" passes, while a line with "Level" further in does not.
  for (const std::string& line : warnings)  // the game's own "Level0" line aside
    EXPECT_TRUE(line.rfind("Level", 0) == 0) << line;
}

TEST_F(EconomyContentTest, ABrokenBlockDroppedIntoThePitIsSold) {
  GameObject* block = GameObject::Create("Loose");
  block->SetLayer(layers::kWall);
  block->SetTag("Player");
  // Starting 1.5 units above the sell point means the block has to fall in through the physics,
  // which is what the 90 frames below are for.
  block->GetTransform()->SetPosition(content::layout::kSellPoint + glm::vec3(0.0f, 1.5f, 0.0f));
  block->GetTransform()->SetLocalScale(glm::vec3(content::layout::kBlockSize));
  block->AddComponent<BoxCollider>();
  block->AddComponent<Rigidbody>();
  Frames(90);
  EXPECT_FALSE(block->ActiveSelf()) << "sold and hidden";
  // A key that was never written reads as 0 and fails the check. The bound is a minimum, so a
  // higher price also passes.
  EXPECT_GE(KeyValueStore::GetFloat(keys::kMoney.Name(), 0.0f), 0.25f);
  // The component's figure is compared with the whole stored balance, not with a change in it, so
  // the test relies on starting with no money in the store.
  EXPECT_FLOAT_EQ(FindObjectOfType<Sell>()->deltaMoney,
                  KeyValueStore::GetFloat(keys::kMoney.Name(), 0.0f));
}

}  // namespace
}  // namespace dh
