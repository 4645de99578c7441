#include "content/startup_part.h"

#include "content/game_scene.h"
#include "flow/game_settings.h"
#include "flow/loading_screen.h"
#include "flow/onboarding_manager.h"
#include "flow/time_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/engine/time.h"
#include "platform/engine/ui.h"

namespace dh::content {
namespace {

// The loading overlay's animation: each time the panel is shown it fades
// out, and its end calls the overlay's Hide and ShowQX, as the animation's
// events would (the home-screen ads come back and the menu is announced).
class LoadingFade final : public Component {
 public:
  static constexpr float kSeconds = 0.5f;
  static constexpr float kStartAlpha = 0.6f;
  Ref<LoadingScreen> screen;

  void OnEnable() override { StartCoroutine(Fade()); }

 private:
  Routine Fade() {
    UiImage* image = GetComponent<UiImage>();
    for (float t = 0.0f; t < kSeconds; t += Time::DeltaTime()) {
      if (image) image->SetColor({0.0f, 0.0f, 0.0f, kStartAlpha * (1.0f - t / kSeconds)});
      co_await NextFrame();
    }
    if (LoadingScreen* overlay = screen.Get()) {
      overlay->ShowQX();
      overlay->Hide();
    }
  }
};

// The loading overlay: a full-screen shade over everything when the scene
// starts, clearing within half a second. Touches pass through it.
void BuildLoadingScreen() {
  GameObject* root = GameObject::Create("LoadingCanvas");
  root->AddComponent<Canvas>()->SetSortingOrder(Canvas::kMaxSortingOrder);
  GameObject* panel = GameObject::Create("Panel", root);
  panel->AddComponent<RectTransform>()->Stretch();
  auto* shade = panel->AddComponent<UiImage>();
  shade->SetColor({0.0f, 0.0f, 0.0f, LoadingFade::kStartAlpha});
  shade->SetRaycastTarget(false);
  auto* loading = root->AddComponent<LoadingScreen>();
  loading->panel = panel;
  panel->AddComponent<LoadingFade>()->screen = loading;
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
