#pragma once
// The one place that knows which items exist, how many of each the player
// owns, which skin is equipped, and the money and gem balances. Every read
// and write goes through the Wallet (kernel/wallet.h) to the store at once;
// nothing is cached. OnItemPurchased is the wallet's: it is raised whenever
// an owned count grows, so the subsystems below the economy hear it too.

#include <optional>
#include <string>
#include <vector>

#include "kernel/item.h"
#include "kernel/wallet.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace dh {

class InventoryManager : public Component {
 public:
  static InventoryManager* Instance() { return _instance.Get(); }

  // Every item of the game (set by the content); empty entries are dropped on wake.
  std::vector<std::optional<Item>> AllItems;
  Signal<InventoryManager> OnSkinChanged;
  Signal<Wallet>& OnItemPurchased = Wallet::OnItemPurchased;

  void Awake() override;

  // Balances: every change is written and committed to storage at once.
  float CurrentBalance() const;
  int CurrentGemsBalance() const;
  void AddMoney(float amount);
  void SpendMoney(float amount);
  void AddGems(int amount);
  void SpendGems(int amount);

  // Items. Look-ups that find nothing return nullptr.
  const Item* GetItem(const std::string& ID) const;
  int GetInventoryCount(const Item& item) const;
  bool IsUnlocked(const Item& item) const;
  bool HasInventory(const Item& item) const;
  void UnlockItem(const Item& item);
  int GetPrice(const Item& item) const { return item.GetPrice(GetInventoryCount(item)); }
  void SelectItem(const Item& collectible);
  const Item* CurrentlySelected(ItemType category);
  const Item* GetDefault(ItemType type) const;
  void ResetToDefault(ItemType type);

  using ItemList = std::vector<const Item*>;
  // Items of a type by Order (stable); std::nullopt when the type has none.
  std::optional<ItemList> GetAllOfType(ItemType type) const;
  ItemList AllIUnlockedItems() const;
  ItemList AllLockedItems() const;
  ItemList AllItemsAvailableOfType(ItemType type) const;
  bool ItemsAvailableToUnlock() const { return !AllLockedItems().empty(); }
  bool ItemsAvailable(ItemType type) const { return !AllItemsAvailableOfType(type).empty(); }
  const Item* NextItemToUnlock() const { return _NextUnlockItem(AllLockedItems()); }
  const Item* NextItemToUnlock(ItemType type) const {
    return _NextUnlockItem(AllItemsAvailableOfType(type));
  }
  const Item* GetRandomLockItem() const;
  const Item* GetRandomItem() const { return _GetRandomItem(AllLockedItems()); }
  const Item* GetRandomItemOfType(ItemType type) const {
    return _GetRandomItem(AllItemsAvailableOfType(type));
  }

 private:
  static const Item* _NextUnlockItem(const ItemList& items);
  static const Item* _GetRandomItem(const ItemList& items);
  template <class Keep>
  ItemList Filter(Keep keep) const;

  static inline Ref<InventoryManager> _instance;
};

}  // namespace dh
