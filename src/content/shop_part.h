#pragma once
// The shop's part of the "GamePlay" scene. Its screens are data
// (assets/screens/upgrade_panel.json and shop_layer.json in the menu,
// skin_unlock_popup.json over the game canvas, the two item-button
// templates); this part fills the item panels from the item table.

namespace dh::content {

void AddShopParts();

inline constexpr const char* kSkinsPanel = "GameCanvas/Menu/ShopLayer/Skins";
inline constexpr const char* kUpgradesPanel = "GameCanvas/Menu/ShopLayer/Upgrades";

}  // namespace dh::content
