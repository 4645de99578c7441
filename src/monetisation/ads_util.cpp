#include "monetisation/ads_util.h"

#include <memory>
#include <utility>

#include "monetisation/ads.h"
#include "platform/engine/game_object.h"
#include "platform/sdk/publishing_sdk.h"

namespace dh {

Ads* AdsUtil::Pacing() {
  GameObject* settings = GameObject::Find(Ads::kObjectName);
  return settings ? settings->GetComponent<Ads>() : nullptr;
}

void AdsUtil::TryShowInterstitial(Continuation action) {
  if (Ads* ads = Pacing()) ads->SignificanGameAction(std::move(action));
}

void AdsUtil::ForceInterstitial(Continuation action) {
  if (Ads* ads = Pacing()) ads->ForceInterstitial(std::move(action));
}

void AdsUtil::ShowFirstInterstitial() {
  if (Ads* ads = Pacing()) ads->ShowFirstInterstitial();
}

bool AdsUtil::isRewardEnable() {
  const PublishingSdk* sdk = PublishingSdk::Get();
  return sdk && sdk->IsRewardedVideoAvailable();
}

// The reward is the video's result alone: nothing is granted before the
// video has ended, and the result is taken once even if an SDK reported twice.
void AdsUtil::ShowReward(std::function<void(bool success)> action, const std::string& tag,
                         Ref<Component> owner) {
  PublishingSdk* sdk = PublishingSdk::Get();
  if (!sdk || !sdk->IsRewardedVideoAvailable()) return;
  auto pending = std::make_shared<std::function<void(bool)>>(std::move(action));
  sdk->ShowRewardedVideo(
      [pending](bool success) {
        if (auto granted = std::exchange(*pending, nullptr)) granted(success);
      },
      tag, owner);
  if (Ads* ads = Pacing()) ads->RestartTimer();
}

}  // namespace dh
