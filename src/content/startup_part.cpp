#include "content/startup_part.h"

#include "content/game_scene.h"
#include "flow/game_settings.h"
#include "flow/loading_screen.h"
#include "flow/onboarding_manager.h"
#include "flow/time_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui.h"

namespace dh::content {
namespace {

// The loading overlay: a full-screen panel over everything, hidden until the
// scene shows it.
void BuildLoadingScreen() {
  GameObject* root = GameObject::Create("LoadingCanvas");
  root->AddComponent<Canvas>()->SetSortingOrder(Canvas::kMaxSortingOrder);
  GameObject* panel = GameObject::Create("Panel", root);
  panel->AddComponent<RectTransform>()->Stretch();
  panel->AddComponent<UiImage>()->SetColor({0.0f, 0.0f, 0.0f, 0.6f});
  panel->SetActive(false);
  root->AddComponent<LoadingScreen>()->panel = panel;
}

}  // namespace

void AddStartupParts() {
  // No interface rectangle of the game scene is listed for the tall-screen
  // inset yet; a screen that needs it adds its rectangle to `_scaledUI`.
  AddGameScenePart("GameSettings",
                   [] { GameObject::Create("GameSettings")->AddComponent<GameSettings>(); });
  AddGameScenePart("LoadingScreen", BuildLoadingScreen);
  AddGameScenePart("Onboarding", [] {
    GameObject::Create("OnboardingManager")->AddComponent<OnboardingManager>();
    GameObject::Create("TimeManager")->AddComponent<TimeManager>();
  });
}

}  // namespace dh::content
