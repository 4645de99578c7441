#pragma once
// The player's money, gems and items. Every change of a balance, an owned
// count or an equipped item goes through here and is written to the store at
// once (nothing is cached). A balance change raises the message centre's
// OnCurrencyChanged, which the on-screen counters redraw on; an owned count
// that grows raises OnItemPurchased (the inventory's event of that name).
//
// Only the inventory's four balance operations commit the store at once
// (Flush::Now); the other writers of "Money" (the sell point, the reward
// screens, the shop, the bonus wall) leave it to the store's next commit
// (Flush::Later), which comes within a second.

#include <cstdint>
#include <string>

#include "kernel/item.h"
#include "platform/engine/event.h"

namespace dh {

enum class Flush : bool {
  Later,  // with the store's next commit
  Now,    // committed to storage before the call returns
};

class Wallet {
 public:
  static float Money();   // "Money", default 0
  static int32_t Gems();  // "Gems", default 0
  static void AddMoney(float amount, Flush flush);
  // No balance check: callers check first.
  static void SpendMoney(float amount, Flush flush);
  static void AddGems(int32_t amount, Flush flush);
  static void SpendGems(int32_t amount, Flush flush);

  // "Unlocked_" + ID: how many of the item the player owns.
  static int32_t ItemCount(const Item& item);
  // One more of the item (not committed at once), then OnItemPurchased.
  static void AddItem(const Item& item);
  // "Equiped_" + type name: the id of the equipped item of that type, "Default" when none was.
  static std::string Equipped(ItemType type);
  // Equips the item for its type (not committed at once).
  static void Equip(const Item& item);

  static inline Signal<Wallet> OnItemPurchased;

 private:
  static void BalanceChanged(Flush flush);
};

}  // namespace dh
