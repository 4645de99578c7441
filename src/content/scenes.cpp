// Scene registration: the start-up scene and the game scene.

#include "content/ad_services_part.h"
#include "content/boosters_part.h"
#include "content/content.h"
#include "content/digging_part.h"
#include "content/economy_part.h"
#include "content/flow_part.h"
#include "content/game_scene.h"
#include "content/panels_part.h"
#include "content/shop_part.h"
#include "content/sound_part.h"
#include "content/startup_part.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"

namespace dh::content {

void RegisterContent() {
  // Each subsystem's content adds its parts of the game scene here, in order.
  AddFlowParts();
  AddAdServiceParts();
  AddEconomyParts();
  AddShopParts();
  AddStartupParts();
  AddDiggingParts();
  AddSoundParts();
  RegisterPanelsContent();
  AddBoosterParts();

  SceneManager::Register(kStartupScene, BuildStartupScene);
  SceneManager::Register(kGameScene, BuildGameScene);
}

}  // namespace dh::content
