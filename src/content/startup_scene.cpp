// The start-up scene: the process-wide services (analytics, the channel
// bridge, the ad pacing, the localisation debugger), the loading display, and
// the Preloader, which reads the remote configuration and moves on to the
// game scene.

#include <memory>

#include "content/ad_services_part.h"
#include "content/content.h"
#include "content/flow_part.h"
#include "content/panels_part.h"
#include "flow/preloader.h"
#include "platform/engine/animator.h"
#include "platform/engine/game_object.h"

namespace dh::content {
namespace {

// The loading display plays until it is told to exit.
std::shared_ptr<const AnimatorController> LoadingDisplayController() {
  static const auto controller = std::make_shared<const AnimatorController>(AnimatorController{
      .name = "Loading",
      .states = {"Loading", "Exit"},
      .parameters = {{.name = "Exit", .type = AnimatorParameterType::Bool}},
      .transitions = {{.from = "Loading", .to = "Exit", .conditions = {{.parameter = "Exit"}}}},
  });
  return controller;
}

}  // namespace

void BuildStartupScene() {
  BuildAnalytics();  // first, so that it counts the error lines of everything after it
  BuildChannelBridge();
  BuildNoInternetWatcher();
  BuildAdPacing();
  BuildLocalizationDebugger();
  auto* anim = GameObject::Create("Loading")->AddComponent<Animator>();
  anim->SetController(LoadingDisplayController());

  auto* preloader = GameObject::Create("Preloader")->AddComponent<Preloader>();
  preloader->LoadingAnim = anim;
  preloader->NextScene = kGameScene;
}

}  // namespace dh::content
