#pragma once
// The economy's parts of the "GamePlay" scene: the inventory with the item
// table, the shop's price lists, the fuel gauge and power timer, the sell
// point with its coin pools, and the money and gem counters.

#include <string>

#include "economy/shop.h"
#include "kernel/upgrade_costs.h"

namespace dh::content {

// Adds the parts; the inventory part is added first so that every other
// part's components find the inventory when they wake.
void AddEconomyParts();

// Fills the price lists from JSON text ({"Long": [...], "Oil": [...], ...});
// a list that is missing or malformed stays empty (that upgrade is at its
// maximum) and is named in an error line.
void ReadUpgradeCosts(const std::string& text, UpgradeCosts& costs);

// The shop's video-only offers by level ({"ForcedRvPower": [...],
// "ForcedRvSize": [...]}, beside the price lists); a missing list offers none.
void ReadForcedVideoOffers(const std::string& text, Shop& shop);

inline constexpr const char* kShopFile = "data/shop.json";

}  // namespace dh::content
