#pragma once
// The economy's scene objects as tests build them: the inventory and the two
// counters, each on its own object as the scene has them.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "economy/gems_counter.h"
#include "economy/inventory_manager.h"
#include "economy/item.h"
#include "economy/money.h"
#include "platform/engine/game_object.h"
#include "platform/engine/text.h"

namespace dh::test {

// A permanent upgrade that can be bought `max` times.
inline Item UpgradeItem(std::string id, int max) {
  Item item;
  item.ID = std::move(id);
  item.ItemType = ItemType::Upgrade;
  item.Max = max;
  return item;
}

// An inventory that wakes already holding `items`, as the scene's does.
inline InventoryManager* WakeInventory(std::vector<std::optional<Item>> items) {
  GameObject* go = GameObject::Create("Inventory");
  go->SetActive(false);
  auto* inventory = go->AddComponent<InventoryManager>();
  inventory->AllItems = std::move(items);
  go->SetActive(true);
  return inventory;
}

inline Money* AddMoneyCounter() {
  GameObject* go = GameObject::Create("Money");
  auto* money = go->AddComponent<Money>();
  money->text = GameObject::Create("Text", go)->AddComponent<Text>();
  return money;
}

inline GemsCounter* AddGemsCounter() {
  GameObject* go = GameObject::Create("Gems");
  auto* gems = go->AddComponent<GemsCounter>();
  gems->text = GameObject::Create("Text", go)->AddComponent<Text>();
  return gems;
}

}  // namespace dh::test
