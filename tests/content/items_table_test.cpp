// The item table as the content reads it: the shipped table, entries that are
// left out, the fallback, and the shop's price lists.

#include "content/items_table.h"
#include "content/economy_part.h"
#include "economy/inventory_manager.h"
#include "platform/engine/key_value_store.h"
#include "support/inventory.h"
#include "support/player_test.h"
#include "support/scene_objects.h"

namespace dh {
namespace {

// Shipped assets are selected for the whole fixture, but only the first test reads the table from
// them. The others parse text written in the test, so changes to the shipped data do not affect
// their expected values.
class ItemsTableTest : public test::PlayerTest {
 protected:
  ItemsTableTest() { UseShippedAssets(); }
};

TEST_F(ItemsTableTest, ShippedTableHasTheDefaultSkinAndEveryRoleItem) {
  const content::ItemsTable table = content::LoadItemsTable();
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  const auto& roles = table.Roles;
  for (const std::string& id : {roles.Tank, roles.Multiplier, roles.Treadmill}) {
    const auto item = table.Find(id);
    // Find can come back empty, so this must stop the test before the item's members are read.
    ASSERT_TRUE(item) << id;
    EXPECT_EQ(item->ItemType, ItemType::Upgrade) << id;
    EXPECT_FALSE(item->UnlockedByDefault) << id;
  }
  // The loop below would pass without checking a thing if the list were empty.
  EXPECT_FALSE(roles.Effects.empty());
  for (const std::string& id : roles.Effects) EXPECT_TRUE(table.Find(id)) << id;

  // Loaded into the inventory, a fresh profile equips the default skin.
  InventoryManager* inventory = test::WakeInventory(table.Items);
  const Item* skin = inventory->CurrentlySelected(ItemType::Skin);
  ASSERT_NE(skin, nullptr);
  EXPECT_TRUE(skin->UnlockedByDefault);
  EXPECT_GT(inventory->GetItem(roles.Tank)->Max, 1) << "the tank is bought several times";
}

TEST_F(ItemsTableTest, BadEntriesAreLeftOutWithAnErrorAndTheRestKept) {
  // Of the eight entries, "a" and "d" survive. The six errors are one each for the missing ID, the
  // unknown type "Hat", the price given as text, the second "a", the price 99999999999, which
  // exceeds the 32-bit limit of 2147483647, and the bare 7. Entry "d" also shows that a type may
  // be given as a number.
  const content::ItemsTable table = content::ParseItemsTable(R"({"items": [
      {"ID": "a", "ItemType": "Skin", "UnlockedByDefault": true, "Order": 2},
      {"ItemType": "Skin"},
      {"ID": "b", "ItemType": "Hat"},
      {"ID": "c", "ItemType": "Upgrade", "Price": "cheap"},
      {"ID": "a", "ItemType": "Upgrade"},
      {"ID": "e", "ItemType": "Skin", "Price": 99999999999},
      7,
      {"ID": "d", "ItemType": 1, "Max": 3, "UseFormula": true, "BasePrice": 100}
    ], "roles": {"tank": "d", "multiplier": "d", "treadmill": "d"}})");
  ASSERT_EQ(table.Items.size(), 2u);
  EXPECT_EQ(table.Items[0]->ID, "a");
  EXPECT_EQ(table.Items[0]->ItemType, ItemType::Skin) << "the first of two equal IDs is kept";
  EXPECT_EQ(table.Items[0]->Order, 2);
  EXPECT_EQ(table.Items[1]->ID, "d");
  EXPECT_EQ(table.Items[1]->Max, 3);
  // Only BasePrice is given for the formula, and the price at 2 is still that base of 100.
  EXPECT_EQ(table.Items[1]->GetPrice(2), 100);
  EXPECT_EQ(warnings.size(), 6u);
}

TEST_F(ItemsTableTest, TextThatIsNoTableGivesTheDefaultSkin) {
  // The three texts fail at different depths: not JSON at all, a list where the root object
  // belongs, and an "items" value that is no list. Each must still leave one usable skin.
  for (const char* text : {"not json", "[]", R"({"items": 3})"}) {
    const content::ItemsTable table = content::ParseItemsTable(text);
    ASSERT_EQ(table.Items.size(), 1u) << text;
    EXPECT_TRUE(table.Items[0]->UnlockedByDefault);
    EXPECT_EQ(table.Items[0]->ItemType, ItemType::Skin);
  }
}

TEST_F(ItemsTableTest, RolesTheTableLeavesUnnamedAreEachAnError) {
  struct Case {
    const char* roles;
    size_t errors;
  };
  // A role missing from the object costs one error each, so an empty object gives three. A "roles"
  // value of the wrong form, or none at all, is a single error and not three.
  for (const Case& c :
       {Case{R"("roles": {"tank": "t", "multiplier": "m", "treadmill": "r"})", 0},
        Case{R"("roles": {"tank": "t", "treadmill": "r"})", 1}, Case{R"("roles": {})", 3},
        Case{R"("roles": ["t"])", 1}, Case{R"("other": 0)", 1}}) {
    warnings.clear();
    // The empty item list adds no error of its own, as the first case with its zero count shows,
    // so the counts are for roles alone.
    const std::string text = std::string(R"({"items": [], )") + c.roles + "}";
    const content::ItemsTable table = content::ParseItemsTable(text);
    EXPECT_EQ(warnings.size(), c.errors) << c.roles;
    // Tank must be empty exactly when the case's text does not mention it. In the second case the
    // missing multiplier therefore must not cost the table its tank.
    EXPECT_EQ(table.Roles.Tank.empty(), std::string(c.roles).find("tank") == std::string::npos)
        << c.roles;
  }
}

TEST_F(ItemsTableTest, ShopPriceListsAndTheTankExtension) {
  GameObject* go = GameObject::Create("Manager");
  auto* costs = go->AddComponent<UpgradeCosts>();
  // One bad price drops its whole list: the valid 1 in "Power" and 5 in "Size" are not kept. The
  // last number in "Size" is the largest unsigned 64-bit value, so it parses as an integer but
  // does not fit a price. Each bad list gives one of the two warnings.
  content::ReadUpgradeCosts(
      R"({"Long": [5, 10], "Oil": [10, 20, 35], "Power": [1, "x"], "Size": [5, 18446744073709551615]})",
      *costs);
  EXPECT_EQ(costs->MaxLengthLevel(), 2);
  EXPECT_EQ(costs->MaxOilLevel(), 3);
  EXPECT_EQ(costs->MaxPowerLevel(), 0) << "a malformed list sells nothing";
  EXPECT_EQ(costs->MaxSizeLevel(), 0) << "a price past 32 bits is no price";
  EXPECT_EQ(warnings.size(), 2u);
  // The argument asks for two prices beyond the list. They repeat its last step, 35 - 20 = 15,
  // giving 50 and 65.
  EXPECT_EQ(costs->ShownOilCosts(2), (std::vector<int32_t>{10, 20, 35, 50, 65}));
  // Here the step is 2,000,000,000, so the next price would be 4,000,000,000. It is capped at
  // INT32_MAX, and the one after it stays there instead of wrapping round.
  costs->oilCosts = {0, 2'000'000'000};
  EXPECT_EQ(costs->ShownOilCosts(2), (std::vector<int32_t>{0, 2'000'000'000, INT32_MAX, INT32_MAX}))
      << "a step past 32 bits stops at the highest price";
  costs->oilCosts = {10, 20, 35};
  EXPECT_EQ(costs->MaxOilLevel(), 3) << "the tank extension leaves the base list alone";

  struct Case {
    std::vector<int32_t> list;
    int level;
    int32_t price;
  };
  // The level is the index of the next price, so level 2 of a two-entry list is past the end and
  // gives -1. A price of 0 also gives -1, even with 30 after it, and so does an empty list.
  for (const Case& c : {Case{{10, 20}, 0, 10}, Case{{10, 20}, 1, 20}, Case{{10, 20}, 2, -1},
                        Case{{10, 0, 30}, 1, -1}, Case{{}, 0, -1}})
    EXPECT_EQ(UpgradeCosts::NextPrice(c.list, c.level), c.price) << c.level;
}

}  // namespace
}  // namespace dh
