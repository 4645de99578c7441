#pragma once
// What the game calls for the publishing SDK's ads: the paced interstitials
// of `Ads` and the publishing SDK's rewarded videos. The interstitial calls
// look up the active scene object "AdsSettings" each time and do nothing
// without it (their continuation is dropped).

#include <functional>
#include <string>

#include "kernel/run_phases.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace dh {

class Ads;

class AdsUtil {
 public:
  // An interstitial if the pacing allows one now (its completion runs
  // `action`), else `action` at once. `action` may be empty.
  static void TryShowInterstitial(Continuation action = {});
  // An interstitial now; its completion runs `action`.
  static void ForceInterstitial(Continuation action);
  static void ShowFirstInterstitial();

  // The publishing SDK has a rewarded video to show.
  static bool isRewardEnable();
  // Plays the rewarded video `tag`. `action` runs exactly once, when the
  // video has ended: with true when it was watched to the end, with false
  // when it failed, was closed early or could not load. Without a video
  // available nothing is shown and `action` never runs. When `owner` is
  // given and destroyed before the end, `action` is dropped. Asking for a
  // video counts as a processed interstitial (the pacing's gap starts over).
  static void ShowReward(std::function<void(bool success)> action, const std::string& tag,
                         Ref<Component> owner = {});

 private:
  static Ads* Pacing();
};

}  // namespace dh
