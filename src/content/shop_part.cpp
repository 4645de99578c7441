#include "content/shop_part.h"

#include <string>
#include <vector>

#include "content/flow_part.h"
#include "content/game_scene.h"
#include "content/items_table.h"
#include "content/screens/screen_builder.h"
#include "economy/shop_panels.h"
#include "economy/skin_applicator.h"
#include "flow/panels/weapon_try.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"

namespace dh::content {
namespace {

constexpr const char* kSkinButton = "ShopSkinButton";
constexpr const char* kUpgradeButton = "ShopUpgradeButton";

// A button template is its screen file, built afresh for every copy.
void RegisterButtonTemplate(const char* name, const char* file) {
  Prefab::Register(name, [file](GameObject* parent) -> GameObject* {
    const std::vector<GameObject*> built = screens::ScreenBuilder().Build(file, parent);
    return built.empty() ? nullptr : built.front();
  });
}

// A scene object by its path, shown or not (the menu is hidden while the
// scene is built, and GameObject::Find reaches only shown objects).
GameObject* FindInScene(const std::string& path) {
  const size_t slash = path.find('/');
  GameObject* root = GameObject::Find(path.substr(0, slash));
  if (!root || slash == std::string::npos) return root;
  return root->FindChild(path.substr(slash + 1));
}

// The item panels show the item table's skins and permanent upgrades, in
// the table's order, each from its button template.
template <class Panel>
void FillPanel(const char* path, std::vector<Item> items, const char* buttonTemplate) {
  GameObject* object = FindInScene(path);
  Panel* panel = object ? object->GetComponent<Panel>() : nullptr;
  if (!panel) {
    Log::Error(std::string("Shop: no panel at ") + path + "; its items are not shown");
    return;
  }
  panel->DisplayItems = std::move(items);
  panel->buttonTemplate = Prefab::Get(buttonTemplate);
}

// The try-a-skin offer puts its skin on the arm mounted now, for the run.
void WireSkinTrial() {
  GameObject* panel = FindInScene(paths::kWeaponTry);
  WeaponTry* offer = panel ? panel->GetComponent<WeaponTry>() : nullptr;
  if (!offer) return;
  offer->applySkin = [](const Item& skin) {
    if (SkinApplicator* arm = FindObjectOfType<SkinApplicator>())
      arm->ApplySkin(skin);
    else
      Log::Error("Skin trial: no arm is mounted; " + skin.ID + " is not worn");
  };
}

void BuildShopPanels() {
  const ItemsTable table = LoadItemsTable();
  FillPanel<SkinContainer>(kSkinsPanel, table.Skins(), kSkinButton);
  FillPanel<UpgradesContainer>(kUpgradesPanel, table.Upgrades(), kUpgradeButton);
  WireSkinTrial();
}

}  // namespace

void AddShopParts() {
  RegisterButtonTemplate(kSkinButton, "screens/shop_skin_button.json");
  RegisterButtonTemplate(kUpgradeButton, "screens/shop_upgrade_button.json");
  AddGameScenePart("ShopPanels", BuildShopPanels);
}

}  // namespace dh::content
