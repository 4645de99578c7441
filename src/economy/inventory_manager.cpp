/*
 * Answers questions about the game's items by combining AllItems with the counts and equipped ids
 * held by the Wallet, and hands every change on to the Wallet. Awake has to run first, since it
 * publishes the instance and drops empty entries. Returned item pointers point into AllItems, so
 * they stay valid only while that vector is left unchanged.
 */
#include "economy/inventory_manager.h"

#include <algorithm>

#include "kernel/wallet.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"

namespace dh {

void InventoryManager::Awake() {
  if (_instance) Log::Error("InventoryManger - Cant have more than one Instance in a scene.");
  // Runs before the emptiness check, so a list made up of nothing but empty entries is reported
  // too.
  std::erase_if(AllItems, [](const std::optional<Item>& item) { return !item.has_value(); });
  if (AllItems.empty()) Log::Error("InventoryManger - List of items cant be empty.");
  _instance = this;  // the newest wins
}

// --- Balances ---

float InventoryManager::CurrentBalance() const { return Wallet::Money(); }
int InventoryManager::CurrentGemsBalance() const { return Wallet::Gems(); }

// The counters redraw on the wallet's change.
void InventoryManager::AddMoney(float amount) { Wallet::AddMoney(amount, Flush::Now); }
void InventoryManager::SpendMoney(float amount) { Wallet::SpendMoney(amount, Flush::Now); }
void InventoryManager::AddGems(int amount) { Wallet::AddGems(amount, Flush::Now); }
void InventoryManager::SpendGems(int amount) { Wallet::SpendGems(amount, Flush::Now); }

// --- Items ---

const Item* InventoryManager::GetItem(const std::string& ID) const {
  for (const auto& item : AllItems)
    if (item && item->ID == ID) return &*item;
  return nullptr;
}

int InventoryManager::GetInventoryCount(const Item& item) const { return Wallet::ItemCount(item); }

// A default item is unlocked even with a count of 0, so the count alone does not tell ownership.
bool InventoryManager::IsUnlocked(const Item& item) const {
  return item.UnlockedByDefault || GetInventoryCount(item) > 0;
}

// With a Max of 5, an owned count of 4 leaves room for one more and 5 does not. Default items are
// never for sale.
bool InventoryManager::HasInventory(const Item& item) const {
  return !item.UnlockedByDefault && GetInventoryCount(item) < item.Max;
}

// The wallet raises OnItemPurchased after the count grew.
void InventoryManager::UnlockItem(const Item& item) { Wallet::AddItem(item); }

// Equips before raising the signal, so listeners that ask for the current skin get the new one.
void InventoryManager::SelectItem(const Item& collectible) {
  Wallet::Equip(collectible);
  OnSkinChanged.Raise();
}

// More than a look-up: when the stored id fits no item of this category, it equips the type's
// default with the lowest Order and raises OnSkinChanged. Returns nullptr if the type has no
// default.
const Item* InventoryManager::CurrentlySelected(ItemType category) {
  const std::string id = Wallet::Equipped(category);
  for (const auto& item : AllItems)
    if (item && item->ID == id && item->ItemType == category) return &*item;
  // A fresh install, or an item no longer in the list: the default of the type.
  if (auto ofType = GetAllOfType(category))
    for (const Item* item : *ofType)
      if (item->UnlockedByDefault) {
        SelectItem(*item);
        return item;
      }
  return nullptr;
}

// Takes the first match in list order, ignoring Order, and equips nothing.
const Item* InventoryManager::GetDefault(ItemType type) const {
  for (const auto& item : AllItems)
    if (item && item->UnlockedByDefault && item->ItemType == type) return &*item;
  return nullptr;
}

void InventoryManager::ResetToDefault(ItemType type) {
  if (const Item* item = GetDefault(type)) SelectItem(*item);
}

template <class Keep>
InventoryManager::ItemList InventoryManager::Filter(Keep keep) const {
  ItemList out;
  for (const auto& item : AllItems)
    if (item && keep(*item)) out.push_back(&*item);
  return out;
}

std::optional<InventoryManager::ItemList> InventoryManager::GetAllOfType(ItemType type) const {
  ItemList items = Filter([type](const Item& i) { return i.ItemType == type; });
  if (items.empty()) return std::nullopt;
  std::stable_sort(items.begin(), items.end(),
                   [](const Item* a, const Item* b) { return a->Order < b->Order; });
  return items;
}

InventoryManager::ItemList InventoryManager::AllIUnlockedItems() const {
  return Filter([this](const Item& i) { return IsUnlocked(i); });
}

InventoryManager::ItemList InventoryManager::AllLockedItems() const {
  return Filter([this](const Item& i) { return !IsUnlocked(i); });
}

InventoryManager::ItemList InventoryManager::AllItemsAvailableOfType(ItemType type) const {
  return Filter([this, type](const Item& i) { return i.ItemType == type && !IsUnlocked(i); });
}

const Item* InventoryManager::GetRandomLockItem() const {
  const ItemList locked = AllLockedItems();
  if (locked.empty()) return nullptr;
  // Relies on Range leaving out its upper bound: with 3 locked items the valid indexes are 0 to 2.
  return locked[static_cast<size_t>(Random::Range(0, static_cast<int>(locked.size())))];
}

// Compares the fixed Price, not the count-based one from GetPrice; an empty list gives nullptr.
const Item* InventoryManager::_NextUnlockItem(const ItemList& items) {
  const Item* best = nullptr;
  for (const Item* item : items)
    if (!best || item->Price < best->Price) best = item;  // the earliest on equal prices
  return best;
}

// Draws from the skins in the list alone, so a list without skins gives nullptr.
const Item* InventoryManager::_GetRandomItem(const ItemList& items) {
  ItemList skins;
  for (const Item* item : items)
    if (item->ItemType == ItemType::Skin) skins.push_back(item);
  if (skins.empty()) return nullptr;
  return skins[static_cast<size_t>(Random::Range(0, static_cast<int>(skins.size())))];
}

}  // namespace dh
