#pragma once
// The item table (assets/data/items.json): every purchasable skin and
// permanent upgrade, and which item plays which role in the scene (the
// fuel tank, the sell multiplier, the treadmill, the purchase effects).

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <map>

#include "economy/skin_missions.h"
#include "kernel/item.h"

namespace dh::content {

struct ItemRoles {
  std::string Tank;
  std::string Multiplier;
  std::string Treadmill;
  std::vector<std::string> Effects;

  template <class F>
  void Fields(F&& field) {
    field("tank", Tank);
    field("multiplier", Multiplier);
    field("treadmill", Treadmill);
    field("effects", Effects);
  }
};

// A skin mission as the table writes it: the skin by its ID.
struct MissionEntry {
  std::string ID;
  SkinMissionType MissionType = SkinMissionType::CompleteLevel;
  std::string Description;
  int32_t Goal = 1;
  std::string LinkedSkin;

  template <class F>
  void Fields(F&& field) {
    field("ID", ID, table::Required, table::Length{1});
    field("MissionType", MissionType, table::Required, table::Names{kSkinMissionTypeNames});
    field("Description", Description);
    field("Goal", Goal, table::Required, table::Range{1, 1'000'000'000});
    field("LinkedSkin", LinkedSkin);
  }
};

struct ItemsTable {
  std::vector<std::optional<Item>> Items;
  ItemRoles Roles;
  // The arm materials the skins name, by name: an RGB colour each.
  std::map<std::string, glm::vec3> Materials;
  // The skin missions, each linked to its skin (an unknown skin links none).
  std::vector<SkinMission> Missions;
  // The skins in the order the shop shows them (by Order).
  std::vector<Item> Skins() const;
  // The permanent upgrades the shop sells, by Order.
  std::vector<Item> Upgrades() const;

  // The item with this ID, or std::nullopt (the scene field stays empty).
  std::optional<Item> Find(const std::string& id) const;
};

// Reads the table from JSON text. Entries without an ID, with an unknown
// type, with any field of the wrong kind or with an ID seen before are left
// out with an error line; text that is not a table gives the fallback table.
ItemsTable ParseItemsTable(const std::string& text);
// The game's table from the assets; the fallback table when it is missing or
// unreadable, so the scene always has its default skin.
ItemsTable LoadItemsTable();
// One default skin and nothing else.
ItemsTable FallbackItemsTable();

inline constexpr const char* kItemsFile = "data/items.json";

}  // namespace dh::content
