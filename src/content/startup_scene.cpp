// The start-up scene: the Preloader reads the remote configuration and moves
// on to the game scene.

#include "content/content.h"
#include "flow/preloader.h"
#include "platform/engine/game_object.h"

namespace dh::content {

void BuildStartupScene() {
  auto* preloader = GameObject::Create("Preloader")->AddComponent<Preloader>();
  preloader->NextScene = kGameScene;
}

}  // namespace dh::content
