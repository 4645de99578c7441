// The inventory: balances, owned counts, prices, the equipped item and its
// fallbacks, and the picks over locked items.

#include <string>

#include "economy/inventory_manager.h"
#include "kernel/remote_config.h"
#include "platform/engine/key_value_store.h"
#include "support/inventory.h"
#include "support/player_test.h"
#include "support/scene_objects.h"

namespace dh {
namespace {

Item MakeItem(std::string id, ItemType type, int order, int price, bool byDefault = false) {
  Item item;
  item.ID = std::move(id);
  item.ItemType = type;
  item.Order = order;
  item.Price = price;
  item.UnlockedByDefault = byDefault;
  return item;
}

class InventoryTest : public test::PlayerTest {
 protected:
  InventoryTest() { inventory = GameObject::Create("Inventory")->AddComponent<InventoryManager>(); }

  void Wake(std::vector<std::optional<Item>> items) {
    inventory = test::WakeInventory(std::move(items));
  }

  InventoryManager* inventory = nullptr;
};

TEST_F(InventoryTest, FreshInstallEquipsTheLowestOrderedDefaultSkin) {
  Wake({MakeItem("gold", ItemType::Skin, 3, 500), MakeItem("late", ItemType::Skin, 2, 0, true),
        std::nullopt, MakeItem("first", ItemType::Skin, 1, 0, true),
        MakeItem("tank", ItemType::Upgrade, 0, 100)});
  EXPECT_EQ(inventory->AllItems.size(), 4u) << "empty entries are dropped";
  const Item* skin = inventory->CurrentlySelected(ItemType::Skin);
  ASSERT_NE(skin, nullptr);
  EXPECT_EQ(skin->ID, "first");
  EXPECT_EQ(KeyValueStore::GetString("Equiped_Skin"), "first");

  KeyValueStore::SetString("Equiped_Skin", "removed skin");
  EXPECT_EQ(inventory->CurrentlySelected(ItemType::Skin)->ID, "first");
  EXPECT_FALSE(inventory->GetAllOfType(ItemType::Upgrade)->empty());
}

TEST_F(InventoryTest, OwnedCountsAgainstTheMaximumAndDefaultItems) {
  Item tank = MakeItem("tank", ItemType::Upgrade, 0, 100);
  tank.Max = 3;
  Item basic = MakeItem("basic", ItemType::Skin, 0, 0, true);
  Wake({tank, basic});
  int purchases = 0;
  Connection c = inventory->OnItemPurchased.Connect([&] { ++purchases; });
  inventory->UnlockItem(tank);
  inventory->UnlockItem(tank);
  EXPECT_TRUE(inventory->HasInventory(tank));
  inventory->UnlockItem(tank);
  EXPECT_FALSE(inventory->HasInventory(tank));
  EXPECT_EQ(inventory->GetInventoryCount(tank), 3);
  EXPECT_EQ(purchases, 3);
  EXPECT_TRUE(inventory->IsUnlocked(basic));
  EXPECT_FALSE(inventory->HasInventory(basic));
  EXPECT_EQ(inventory->GetInventoryCount(basic), 0);
}

TEST_F(InventoryTest, FormulaPricesFollowTheOwnedCount) {
  Item item = MakeItem("mult", ItemType::Upgrade, 0, 999);
  item.UseFormula = true;
  item.BasePrice = 100;
  item.IncreaseRate = 50;
  item.GemBasePrice = 5;
  item.GemIncreaseRate = 2;
  EXPECT_EQ(item.GetPrice(2), 200);
  RemoteConfig::WallGemsConfig.IsEnabled = true;
  EXPECT_EQ(item.GetPrice(2), 200) << "gems are worth money unless the multiplier is 0";
  RemoteConfig::WallGemsConfig.GemsValueMultiplier = 0.0f;
  EXPECT_EQ(item.GetPrice(2), 9) << "gem mode prices upgrades in gems";
  RemoteConfig::WallGemsConfig = {};
  item.UseFormula = false;
  EXPECT_EQ(item.GetPrice(2), 999);
}

TEST_F(InventoryTest, PicksOverLockedItems) {
  Wake({MakeItem("a", ItemType::Skin, 0, 300), MakeItem("b", ItemType::Skin, 1, 100),
        MakeItem("c", ItemType::Skin, 2, 100), MakeItem("u", ItemType::Upgrade, 0, 10)});
  EXPECT_EQ(inventory->NextItemToUnlock(ItemType::Skin)->ID, "b");
  for (const char* id : {"a", "b", "c"}) inventory->UnlockItem(*inventory->GetItem(id));
  EXPECT_EQ(inventory->GetRandomItem(), nullptr) << "only skins are offered at random";
  EXPECT_NE(inventory->GetRandomLockItem(), nullptr);
  Wake({MakeItem("only", ItemType::Upgrade, 0, 1)});
  EXPECT_FALSE(inventory->GetAllOfType(ItemType::Skin).has_value());
  EXPECT_EQ(inventory->CurrentlySelected(ItemType::Skin), nullptr);
}

TEST_F(InventoryTest, BalancesAddUpAndAreFlushedAtOnce) {
  KeyValueStore::SetFloat("Money", 10.0f);
  inventory->AddMoney(0.5f);
  inventory->AddMoney(0.5f);
  EXPECT_FLOAT_EQ(KeyValueStore::GetFloat("Money"), 11.0f);
  EXPECT_FALSE(store->HasPendingWrites());
  inventory->SpendMoney(20.0f);
  EXPECT_FLOAT_EQ(inventory->CurrentBalance(), -9.0f) << "callers check the balance first";
  inventory->AddGems(3);
  inventory->SpendGems(1);
  EXPECT_EQ(inventory->CurrentGemsBalance(), 2);
}

TEST_F(InventoryTest, EmptyListAndSecondInstanceAreLogged) {
  ASSERT_GE(warnings.size(), 1u);
  EXPECT_EQ(warnings.back(), "InventoryManger - List of items cant be empty.");
  Wake({MakeItem("x", ItemType::Skin, 0, 0, true)});
  EXPECT_EQ(warnings.back(), "InventoryManger - Cant have more than one Instance in a scene.");
  EXPECT_EQ(InventoryManager::Instance(), inventory);
}

}  // namespace
}  // namespace dh
