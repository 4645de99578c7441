// Scene registration: the start-up scene and the game scene.

#include "content/content.h"
#include "content/economy_part.h"
#include "content/game_scene.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"

namespace dh::content {
namespace {

// Moves on from the start-up scene to the game scene once the engine runs.
class Boot final : public Component {
 public:
  void Start() override {
    Log::Info("Start-up scene running; loading the game scene");
    SceneManager::LoadScene(kGameScene);
  }
};

void BuildStartupScene() { GameObject::Create("Boot")->AddComponent<Boot>(); }

}  // namespace

void RegisterContent() {
  // Each subsystem's content adds its parts of the game scene here, in order.
  AddGameScenePart("Manager", [] { GameObject::Create("Manager"); });
  AddEconomyParts();

  SceneManager::Register(kStartupScene, BuildStartupScene);
  SceneManager::Register(kGameScene, BuildGameScene);
}

}  // namespace dh::content
