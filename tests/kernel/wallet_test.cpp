// The wallet: every change of money, gems and items, what it commits at
// once, and the signals the counters and the sell point listen to.

#include "kernel/wallet.h"

#include <limits>

#include <gtest/gtest.h>

#include "kernel/message_center.h"
#include "kernel/player_keys.h"
#include "platform/engine/event.h"
#include "platform/engine/game_object.h"
#include "platform/engine/key_value_store.h"
#include "support/player_test.h"

namespace dh {
namespace {

// Changes balances and items through Wallet, then checks the stored values, whether they were
// committed and which signals were raised. The fixture listens to the currency signal and notes,
// while it is being raised, whether writes were still pending, which tells a commit made before
// the signal from one made after it. MessageCenter has to exist before the fixture can connect to
// it.
class WalletTest : public test::PlayerTest {
 protected:
  WalletTest() {
    center = GameObject::Create("MessageCenter")->AddComponent<MessageCenter>();
    changed = center->OnCurrencyChanged.Connect([this] {
      ++currencyChanges;
      committedAtChange = !store->HasPendingWrites();
    });
  }

  MessageCenter* center = nullptr;
  // Held for the fixture's lifetime: the subscription ends with its Connection, and the handler
  // uses this object.
  Connection changed;
  int currencyChanges = 0;
  bool committedAtChange = false;
};

TEST_F(WalletTest, OnlyTheInventorysBalanceChangesCommitAtOnce) {
  const struct {
    const char* what;
    void (*change)();
    bool committed;
  } kChanges[] = {
      {"AddMoney later", [] { Wallet::AddMoney(2.5f, Flush::Later); }, false},
      {"AddMoney now", [] { Wallet::AddMoney(2.5f, Flush::Now); }, true},
      {"SpendMoney now", [] { Wallet::SpendMoney(1.0f, Flush::Now); }, true},
      {"AddGems later", [] { Wallet::AddGems(3, Flush::Later); }, false},
      {"SpendGems now", [] { Wallet::SpendGems(1, Flush::Now); }, true},
  };
  for (const auto& c : kChanges) {
    // Starts each row with nothing pending, so the checks below see this row's write alone.
    ASSERT_TRUE(store->Commit());
    const int before = currencyChanges;
    c.change();
    EXPECT_EQ(currencyChanges, before + 1) << c.what << ": the counters hear every change";
    // With Flush::Now the commit comes before the signal, so a listener finds the new balance
    // already saved.
    EXPECT_EQ(committedAtChange, c.committed) << c.what;
    EXPECT_EQ(!store->HasPendingWrites(), c.committed) << c.what;
  }
  // The rows add up: 2.5 + 2.5 - 1.0 is 4.0 money, and 3 - 1 is 2 gems.
  EXPECT_FLOAT_EQ(KeyValueStore::GetFloat("Money", 0.0f), 4.0f);
  EXPECT_EQ(KeyValueStore::GetInt("Gems", 0), 2);
  EXPECT_EQ(Wallet::Money(), 4.0f);
  EXPECT_EQ(Wallet::Gems(), 2);
}

TEST_F(WalletTest, SpendingHasNoFloorAndNoBalanceWraps) {
  Wallet::SpendMoney(10.0f, Flush::Later);
  EXPECT_FLOAT_EQ(Wallet::Money(), -10.0f) << "callers check the balance first";
  KeyValueStore::SetInt("Gems", keys::kMaxGems);
  Wallet::AddGems(keys::kMaxGems, Flush::Later);
  EXPECT_EQ(Wallet::Gems(), keys::kMaxGems);
  // Spending the lowest int amounts to adding 2147483648, which a 32-bit negation could not hold;
  // the balance stays at its limit.
  Wallet::SpendGems(std::numeric_limits<int32_t>::min(), Flush::Later);
  EXPECT_EQ(Wallet::Gems(), keys::kMaxGems);
}

TEST_F(WalletTest, ItemsAreCountedAndEquippedWithoutCommittingOrTouchingTheBalances) {
  Item drill;
  drill.ID = "Drill_2";
  drill.ItemType = ItemType::Skin;
  int purchases = 0;
  const Connection bought = Wallet::OnItemPurchased.Connect([&] {
    ++purchases;
    EXPECT_EQ(Wallet::ItemCount(drill), purchases) << "raised after the count grew";
  });
  // Clears the pending state, so the writes found at the end come from the item calls.
  ASSERT_TRUE(store->Commit());
  Wallet::AddItem(drill);
  Wallet::AddItem(drill);
  Wallet::Equip(drill);
  EXPECT_EQ(purchases, 2);
  // The key holds a count and not a flag: two purchases give 2.
  EXPECT_EQ(KeyValueStore::GetInt("Unlocked_Drill_2", 0), 2);
  EXPECT_EQ(KeyValueStore::GetString("Equiped_Skin"), "Drill_2");
  EXPECT_EQ(Wallet::Equipped(ItemType::Skin), "Drill_2");
  EXPECT_EQ(Wallet::Equipped(ItemType::Upgrade), "Default");
  EXPECT_TRUE(store->HasPendingWrites()) << "left to the store's next commit";
  EXPECT_EQ(currencyChanges, 0);
}

}  // namespace
}  // namespace dh
