#pragma once
// The inventory as tests build it: on its own object, waking already
// holding its items, as the scene's does.

#include <optional>
#include <utility>
#include <vector>

#include "economy/inventory_manager.h"
#include "kernel/item.h"
#include "platform/engine/game_object.h"

namespace dh::test {

inline InventoryManager* WakeInventory(std::vector<std::optional<Item>> items) {
  GameObject* go = GameObject::Create("Inventory");
  go->SetActive(false);
  auto* inventory = go->AddComponent<InventoryManager>();
  inventory->AllItems = std::move(items);
  go->SetActive(true);
  return inventory;
}

}  // namespace dh::test
