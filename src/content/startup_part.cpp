#include "content/startup_part.h"

#include "content/game_scene.h"
#include "flow/game_settings.h"
#include "flow/time_manager.h"
#include "platform/engine/game_object.h"

namespace dh::content {

void AddStartupParts() {
  // No interface rectangle of the game scene is listed for the tall-screen
  // inset yet; a screen that needs it adds its rectangle to `_scaledUI`.
  AddGameScenePart("GameSettings",
                   [] { GameObject::Create("GameSettings")->AddComponent<GameSettings>(); });
  AddGameScenePart("TimeManager",
                   [] { GameObject::Create("TimeManager")->AddComponent<TimeManager>(); });
}

}  // namespace dh::content
