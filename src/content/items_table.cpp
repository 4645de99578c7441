#include "content/items_table.h"

#include <algorithm>
#include <string>

#include "content/skin_heads.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/table_reader.h"

namespace dh {

// Templates are named in the table; an unknown name is logged by Prefab::Get
// and leaves the field empty, as an empty name does.
template <>
struct table::Value<Prefab> {
  static bool Read(Reader& reader, const Json& json, const std::string& path, Prefab& prefab) {
    std::string name;
    if (!reader.Read(json, path, name)) return false;
    prefab = name.empty() ? Prefab() : Prefab::Get(name);
    return true;
  }
};

namespace content {
namespace {

// The file as it is written: "items" and "roles" may be missing or of the
// wrong kind, which the reader reports and these leave empty.
struct ItemsFile {
  std::optional<std::vector<Item>> items;
  std::optional<ItemRoles> roles;
  std::map<std::string, glm::vec3> materials;
  std::vector<MissionEntry> missions;

  template <class F>
  void Fields(F&& field) {
    field("items", items, table::Required, table::DropFaulty);
    field("roles", roles, table::Required);
    field("materials", materials);
    field("missions", missions, table::DropFaulty);
  }
};

std::vector<Item> OfType(const ItemsTable& table, ItemType type) {
  std::vector<Item> found;
  for (const auto& item : table.Items)
    if (item && item->ItemType == type) found.push_back(*item);
  std::stable_sort(found.begin(), found.end(),
                   [](const Item& a, const Item& b) { return a.Order < b.Order; });
  return found;
}

// Each mission takes its skin from the table; a skin the table lacks
// leaves the mission counting without a prize, with an error line.
std::vector<SkinMission> LinkMissions(const ItemsTable& table,
                                      const std::vector<MissionEntry>& entries) {
  std::vector<SkinMission> missions;
  for (const MissionEntry& entry : entries) {
    SkinMission mission{.ID = entry.ID,
                        .MissionType = entry.MissionType,
                        .Description = entry.Description,
                        .Goal = entry.Goal,
                        .LinkedSkin = std::nullopt};
    if (!entry.LinkedSkin.empty()) mission.LinkedSkin = table.Find(entry.LinkedSkin);
    missions.push_back(std::move(mission));
  }
  return missions;
}

// A role the table leaves unnamed leaves its scene field empty, so that
// upgrade has no item behind it: each gets an error line.
void RequireRoles(const ItemRoles& roles) {
  const auto require = [](const std::string& id, const char* role) {
    if (id.empty()) Log::Error(std::string("Items table roles name no ") + role + " item");
  };
  require(roles.Tank, "tank");
  require(roles.Multiplier, "multiplier");
  require(roles.Treadmill, "treadmill");
}

}  // namespace

std::optional<Item> ItemsTable::Find(const std::string& id) const {
  for (const auto& item : Items)
    if (item && item->ID == id) return item;
  if (!id.empty()) Log::Error("Items table has no item \"" + id + "\"");
  return std::nullopt;
}

std::vector<Item> ItemsTable::Skins() const { return OfType(*this, ItemType::Skin); }
std::vector<Item> ItemsTable::Upgrades() const { return OfType(*this, ItemType::Upgrade); }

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
  RegisterSkinHeads();  // the table names the heads' templates
  const ItemsFile file = table::ReadTableText<ItemsFile>(text, kItemsFile);
  if (!file.items) {
    Log::Error("Items table is not a table of items; using the default skin only");
    return FallbackItemsTable();
  }
  ItemsTable table;
  for (const Item& item : *file.items) {
    const bool seen = std::any_of(table.Items.begin(), table.Items.end(),
                                  [&](const std::optional<Item>& o) { return o->ID == item.ID; });
    if (seen) {
      Log::Error("Items table lists \"" + item.ID + "\" twice; the first is kept");
      continue;
    }
    table.Items.push_back(item);
  }
  if (file.roles) {
    table.Roles = *file.roles;
    RequireRoles(table.Roles);
  }
  table.Materials = file.materials;
  table.Missions = LinkMissions(table, file.missions);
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

}  // namespace content
}  // namespace dh
