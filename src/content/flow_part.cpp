#include "content/flow_part.h"

#include "content/game_scene.h"
#include "content/panels_part.h"
#include "content/screens/screen_builder.h"
#include "flow/game_manager.h"
#include "gameplay/excavator/power_timer.h"
#include "gameplay/fuel/oil.h"
#include "gameplay/sell/sell.h"
#include "gameplay/wall/map.h"
#include "gameplay/wall/map_creator_editor.h"
#include "kernel/localization/localization_debugger.h"
#include "kernel/localization/translation.h"
#include "kernel/localization/translator.h"
#include "monetisation/dnqx_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/text.h"

namespace dh::content {

ScreensLook ReadScreensLook(const std::string& text) { return screens::ReadPalette(text); }

namespace {

// The captions of the fixed menu keys are also the Translation's texts, which
// it puts into the Russian face for Russian.
void BindMenuTexts(Translation& translation, GameObject* canvas) {
  for (Translator* translator : canvas->GetComponentsInChildren<Translator>(true))
    if (Translation::Texts* texts = translation.TextsOf(translator->key))
      texts->push_back(translator->GetComponent<Text>());
}

// The controller's object and the screens come from the game flow's screen
// file; the captions of the menu keys are bound afterwards.
void BuildManager() {
  screens::ScreenBuilder().Build(kGameFlowFile);
  GameObject* manager = GameObject::Find("Manager");
  GameObject* canvas = GameObject::Find(paths::kCanvas);
  if (!manager || !canvas) return;
  if (auto* translation = manager->GetComponent<Translation>()) BindMenuTexts(*translation, canvas);
}

// The scene references of the controller, to what the later parts built: the
// fuel gauge (the object "Oil", which its OilUISwitcher also names when it
// wakes), the wall and its generator, the sell point and the power timer.
void WireManager() {
  GameManager* manager = GameManager::Instance();
  if (!manager) return;
  if (GameObject* oil = GameObject::Find("Oil")) manager->currentOilUI = oil->GetComponent<Oil>();
  manager->levelGenerator = FindObjectOfType<MapCreatorEditor>();
  manager->wallMap = FindObjectOfType<Map>();
  manager->sellPoint = FindObjectOfType<Sell>();
  manager->powerTimer = FindObjectOfType<PowerTimer>();
}

}  // namespace

void BuildChannelBridge() {
  if (DNQXManager::instance) return;
  screens::ScreenBuilder().Build(kChannelBridgeFile);
}

void BuildLocalizationDebugger() {
  if (FindObjectOfType<LocalizationDebugger>()) return;
  GameObject::Create("LocalizationDebugger")->AddComponent<LocalizationDebugger>();
}

void AddFlowParts() {
  AddGameScenePart("Manager", BuildManager, WireManager);
  AddGameScenePart("ChannelBridge", BuildChannelBridge);
  AddGameScenePart("NoInternetWatcher", BuildNoInternetWatcher);
  AddGameScenePart("LocalizationDebugger", BuildLocalizationDebugger);
}

}  // namespace dh::content
