#include "content/items_table.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "platform/engine/assets.h"
#include "platform/engine/json.h"
#include "platform/engine/log.h"

namespace dh::content {
namespace {

std::optional<ItemType> ParseType(const Json& value) {
  if (value == "Skin" || value == 0) return ItemType::Skin;
  if (value == "Upgrade" || value == 1) return ItemType::Upgrade;
  return std::nullopt;
}

template <class T>
void Read(const Json& entry, const char* field, T& out) {
  const auto it = entry.find(field);
  if (it == entry.end() || it->is_null()) return;
  // A number past the field's range would wrap round to a wrong value.
  if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
    if (it->is_number() &&
        (it->get<double>() < static_cast<double>(std::numeric_limits<T>::lowest()) ||
         it->get<double>() > static_cast<double>(std::numeric_limits<T>::max())))
      throw std::out_of_range(std::string(field) + " is out of range");
  out = it->get<T>();
}

Prefab ReadPrefab(const Json& entry, const char* field) {
  std::string name;
  Read(entry, field, name);
  return name.empty() ? Prefab() : Prefab::Get(name);
}

// One entry, or std::nullopt with an error line saying why it was left out.
std::optional<Item> ParseItem(const Json& entry, size_t index) {
  const std::string where = "Items table entry " + std::to_string(index);
  try {
    Item item;
    Read(entry, "ID", item.ID);
    if (item.ID.empty()) {
      Log::Error(where + " has no ID; left out");
      return std::nullopt;
    }
    const auto type = ParseType(entry.value("ItemType", Json()));
    if (!type) {
      Log::Error(where + " (" + item.ID + ") has an unknown ItemType; left out");
      return std::nullopt;
    }
    item.ItemType = *type;
    Read(entry, "UnlockedByDefault", item.UnlockedByDefault);
    Read(entry, "Name", item.Name);
    Read(entry, "Order", item.Order);
    Read(entry, "Price", item.Price);
    Read(entry, "Max", item.Max);
    Read(entry, "Icon", item.Icon);
    Read(entry, "IconBonus", item.IconBonus);
    Read(entry, "UseFormula", item.UseFormula);
    Read(entry, "BasePrice", item.BasePrice);
    Read(entry, "IncreaseRate", item.IncreaseRate);
    Read(entry, "GemBasePrice", item.GemBasePrice);
    Read(entry, "GemIncreaseRate", item.GemIncreaseRate);
    item.HeadObject = ReadPrefab(entry, "HeadObject");
    item.HeadBonusObject = ReadPrefab(entry, "HeadBonusObject");
    Read(entry, "CylindarMaterial", item.CylindarMaterial);
    Read(entry, "JointCenter", item.JointCenter);
    Read(entry, "JointOuter", item.JointOuter);
    return item;
  } catch (const std::exception& e) {
    Log::Error(where + " has a field of the wrong kind (" + e.what() + "); left out");
    return std::nullopt;
  }
}

// A role the table leaves unnamed leaves its scene field empty, so that
// upgrade has no item behind it; no table means that, so each gets an error.
ItemRoles ParseRoles(const Json& roles) {
  ItemRoles out;
  if (!roles.is_object()) {
    Log::Error("Items table has no roles object; no item plays the tank, multiplier or treadmill");
    return out;
  }
  try {
    Read(roles, "tank", out.Tank);
    Read(roles, "multiplier", out.Multiplier);
    Read(roles, "treadmill", out.Treadmill);
    Read(roles, "effects", out.Effects);
  } catch (const std::exception& e) {
    Log::Error(std::string("Items table roles are malformed (") + e.what() + ")");
  }
  const auto require = [](const std::string& id, const char* role) {
    if (id.empty()) Log::Error(std::string("Items table roles name no ") + role + " item");
  };
  require(out.Tank, "tank");
  require(out.Multiplier, "multiplier");
  require(out.Treadmill, "treadmill");
  return out;
}

}  // namespace

std::optional<Item> ItemsTable::Find(const std::string& id) const {
  for (const auto& item : Items)
    if (item && item->ID == id) return item;
  if (!id.empty()) Log::Error("Items table has no item \"" + id + "\"");
  return std::nullopt;
}

ItemsTable FallbackItemsTable() {
  Item skin;
  skin.ID = "skin_classic";
  skin.ItemType = ItemType::Skin;
  skin.UnlockedByDefault = true;
  skin.Name = "Classic";
  ItemsTable table;
  table.Items.push_back(skin);
  return table;
}

ItemsTable ParseItemsTable(const std::string& text) {
  const auto json = JsonUtility::Parse(text, "items table");
  if (!json || !json->is_object() || !json->contains("items") || !(*json)["items"].is_array()) {
    Log::Error("Items table is not a table of items; using the default skin only");
    return FallbackItemsTable();
  }
  ItemsTable table;
  const Json& entries = (*json)["items"];
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!entries[i].is_object()) {
      Log::Error("Items table entry " + std::to_string(i) + " is not a record");
      continue;
    }
    auto item = ParseItem(entries[i], i);
    if (!item) continue;
    const bool seen = std::any_of(table.Items.begin(), table.Items.end(),
                                  [&](const std::optional<Item>& o) { return o->ID == item->ID; });
    if (seen) {
      Log::Error("Items table lists \"" + item->ID + "\" twice; the first is kept");
      continue;
    }
    table.Items.push_back(std::move(item));
  }
  table.Roles = ParseRoles(json->value("roles", Json()));
  return table;
}

ItemsTable LoadItemsTable() {
  const auto text = Assets::ReadText(kItemsFile);
  if (!text) {
    Log::Error(std::string("Items table ") + kItemsFile +
               " is missing; using the default skin only");
    return FallbackItemsTable();
  }
  return ParseItemsTable(*text);
}

}  // namespace dh::content
