/*
 * Two triggers race to end the start-up: the SDK's signal and the EmergencyLoad coroutine. Both
 * fill the configuration slots and set VSInit_OK, which LoadNextScene polls. The scene is
 * requested once however many triggers fire, because that coroutine passes its wait a single time.
 */
#include "flow/preloader.h"

#include "kernel/remote_config_reader.h"
#include "platform/engine/animator.h"
#include "platform/engine/scene.h"
#include "platform/sdk/publishing_sdk.h"

namespace dh {

void Preloader::Start() {
  if (Animator* anim = LoadingAnim.Get()) anim->SetBool("Exit", false);
  // The callback holds a Ref rather than the bare pointer because it can run after this component
  // is destroyed; it then skips the flag and only refreshes the static slots.
  if (PublishingSdk* sdk = PublishingSdk::Get())
    _initialisationFinished = sdk->OnInitialisationFinished([self = Ref<Preloader>(this)] {
      if (Preloader* preloader = self.Get())
        preloader->AllowMainSceneToStart();
      else
        InitializeABTest();  // the start-up scene is gone; only the reading is left to do
    });
  StartCoroutine(LoadNextScene(NextScene));
  StartCoroutine(EmergencyLoad());
}

Routine Preloader::EmergencyLoad() {
  co_await NextFrame();
  AllowMainSceneToStart();
}

Routine Preloader::LoadNextScene(std::string scene) {
  co_await WaitUntil([this] { return VSInit_OK; });
  SceneManager::LoadScene(scene);
  OnComplete.Raise();
}

void Preloader::AllowMainSceneToStart() {
  // The slots are filled before the flag is set, so the next scene is not requested while they
  // still hold defaults.
  InitializeABTest();
  VSInit_OK = true;
}

void Preloader::InitializeABTest() {
  const RemoteValueSource values = PublishingSdkValues();
  ABTestConfig = ReadRemoteConfig<dh::ABTestConfig>(values);
  ShopConfig = ReadRemoteConfig<dh::ShopConfig>(values);
  CameraConfig = ReadRemoteConfig<dh::CameraConfig>(values);
  HouseLevelConfig = ReadRemoteConfig<dh::HouseLevelConfig>(values);
  OptimizationConfig = ReadRemoteConfig<dh::OptimizationConfig>(values);
  BonusLevelConfig = ReadRemoteConfig<dh::BonusLevelConfig>(values);
  TapControlConfig = ReadRemoteConfig<dh::TapControlConfig>(values);
  WallGemsConfig = ReadRemoteConfig<dh::WallGemsConfig>(values);
  OnboardingConfig = ReadRemoteConfig<dh::OnboardingConfig>(values);
  FSSoonerConfig = ReadRemoteConfig<dh::FSSoonerConfig>(values);
}

}  // namespace dh
