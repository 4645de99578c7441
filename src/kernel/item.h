#pragma once
// A purchasable thing: a skin or a permanent upgrade. Items are data made by
// the content (assets/data/items.json); the code never changes one.

#include <cstdint>
#include <string>

#include "platform/engine/scene.h"
#include "platform/engine/table_reader.h"

namespace dh {

enum class ItemType : int32_t { Skin = 0, Upgrade = 1 };
inline constexpr std::pair<const char*, ItemType> kItemTypeNames[] = {
    {"Skin", ItemType::Skin}, {"Upgrade", ItemType::Upgrade}};

// The enumerator's name, part of the "Equiped_" key.
const char* ItemTypeName(ItemType type);

struct Item {
  std::string ID;
  ::dh::ItemType ItemType = ::dh::ItemType::Skin;
  bool UnlockedByDefault = false;
  std::string Name;
  int Order = 0;
  int Price = 0;
  int Max = 1;
  std::string Icon;       // sprite name
  std::string IconBonus;  // sprite name on the bonus-level screen
  bool UseFormula = false;
  int BasePrice = 0;
  int IncreaseRate = 0;
  int GemBasePrice = 0;
  int GemIncreaseRate = 0;
  Prefab HeadObject;
  Prefab HeadBonusObject;
  std::string CylindarMaterial;  // material names of the arm's parts
  std::string JointCenter;
  std::string JointOuter;

  // The price at an owned count: fixed, or by formula (in gems in gem mode).
  int GetPrice(int level) const;

  // As the item table lists them; the templates are read by name.
  template <class F>
  void Fields(F&& field) {
    field("ID", ID, table::Required, table::Length{1});
    field("ItemType", ItemType, table::Required, table::Names{kItemTypeNames});
    field("UnlockedByDefault", UnlockedByDefault);
    field("Name", Name);
    field("Order", Order);
    field("Price", Price);
    field("Max", Max);
    field("Icon", Icon);
    field("IconBonus", IconBonus);
    field("UseFormula", UseFormula);
    field("BasePrice", BasePrice);
    field("IncreaseRate", IncreaseRate);
    field("GemBasePrice", GemBasePrice);
    field("GemIncreaseRate", GemIncreaseRate);
    field("HeadObject", HeadObject);
    field("HeadBonusObject", HeadBonusObject);
    field("CylindarMaterial", CylindarMaterial);
    field("JointCenter", JointCenter);
    field("JointOuter", JointOuter);
  }
};

// Gem mode: gems are a currency of their own and upgrades are priced in gems.
bool IsGemMode();

}  // namespace dh
