#include "content/economy_part.h"

#include "content/game_scene.h"
#include "content/items_table.h"
#include "economy/inventory_manager.h"
#include "platform/engine/assets.h"
#include "platform/engine/game_object.h"
#include "platform/engine/json.h"
#include "platform/engine/log.h"

namespace dh::content {
namespace {

void ReadList(const Json& json, const char* name, std::vector<int32_t>& out) {
  out.clear();
  const auto it = json.find(name);
  if (it == json.end() || !it->is_array()) {
    Log::Error(std::string("Shop price list \"") + name + "\" is missing");
    return;
  }
  for (const Json& price : *it) {
    if (!price.is_number_integer()) {
      Log::Error(std::string("Shop price list \"") + name + "\" holds a non-integer price");
      out.clear();
      return;
    }
    out.push_back(price.get<int32_t>());
  }
}

void BuildInventory() {
  GameObject* go = GameObject::Create("Inventory");
  auto* inventory = go->AddComponent<InventoryManager>();
  inventory->AllItems = LoadItemsTable().Items;
}

void BuildUpgradeCosts() {
  GameObject* manager = GameObject::Find("Manager");
  if (!manager) manager = GameObject::Create("Manager");
  auto* costs = manager->AddComponent<UpgradeCosts>();
  if (const auto text = Assets::ReadText(kShopFile)) ReadUpgradeCosts(*text, *costs);
}

}  // namespace

void ReadUpgradeCosts(const std::string& text, UpgradeCosts& costs) {
  const auto json = JsonUtility::Parse(text, "shop price lists");
  const Json table = json && json->is_object() ? *json : Json::object();
  ReadList(table, "Long", costs.longCosts);
  ReadList(table, "Oil", costs.oilCosts);
  ReadList(table, "Power", costs.powerCosts);
  ReadList(table, "Size", costs.sizeCosts);
}

void AddEconomyParts() {
  AddGameScenePart("Inventory", BuildInventory);
  AddGameScenePart("UpgradeCosts", BuildUpgradeCosts);
}

}  // namespace dh::content
