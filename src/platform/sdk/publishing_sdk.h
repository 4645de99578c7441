#pragma once
// The publishing SDK: start-up signals, remote configuration objects, its
// banner, paced interstitials and rewarded videos.
//
// Callbacks reach the game once, on the main thread, from the frame loop,
// never from inside the call that asked for them. An ad's callback runs after
// the ad has closed. Pass as `owner` the component whose state the callback
// touches: when that component has been destroyed in the meantime (a scene
// change, a closed panel), the callback is dropped. Without an owner the
// callback always runs, so capture only what outlives the ad.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/json.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/table_reader.h"
#include "platform/sdk/sdk_screen.h"

namespace dh {

class PublishingSdk {
 public:
  using Completion = std::function<void()>;
  using RewardCompletion = std::function<void(bool rewarded)>;

  virtual ~PublishingSdk() = default;

  // The installed SDK, or nullptr when none is installed.
  static PublishingSdk* Get() { return Slot(); }
  static void Install(PublishingSdk* sdk) { Slot() = sdk; }

  // --- Start-up ---
  virtual bool IsInitialised() const = 0;
  // Runs `handler` once initialisation has finished; when it already has,
  // at the next frame. Dropping the connection detaches the handler.
  [[nodiscard]] virtual Connection OnInitialisationFinished(std::function<void()> handler) = 0;
  // Runs `handler` each time the player closes the SDK's privacy screen.
  [[nodiscard]] virtual Connection OnPrivacyClosed(std::function<void()> handler) = 0;

  // --- Remote configuration objects, by class name and field ---
  // The remote value of `className`.`field` as raw JSON, or nothing when the
  // SDK has none (the game then keeps the field's construction default).
  virtual std::optional<Json> RemoteConfigValue(const std::string& className,
                                                const std::string& field) const = 0;
  // Replaces `value` with the remote value when there is one of a fitting
  // type; a value of another type is logged and leaves `value` unchanged.
  template <class T>
  bool ReadRemoteConfig(const std::string& className, const std::string& field, T& value) const;

  // --- Banner ---
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;

  // --- Interstitials ---
  // Shows an interstitial for `placement` unless the SDK's own pacing or an
  // empty inventory holds it back (`ignoreConditions` skips the pacing).
  // `onComplete` runs exactly once either way: after the ad closed, or at the
  // next frame when none was shown.
  virtual AdId ShowInterstitial(Completion onComplete, bool ignoreConditions,
                                const std::string& placement, Ref<Component> owner = {}) = 0;
  // The SDK has an interstitial loaded (its pacing aside).
  virtual bool IsInterstitialAvailable() const = 0;

  // --- Rewarded videos ---
  virtual bool IsRewardedVideoAvailable() const = 0;
  // `onComplete(true)` once the video was watched to the end and closed;
  // `onComplete(false)` when it failed, was not available or was closed early.
  // Runs exactly once (unless its owner was destroyed).
  virtual AdId ShowRewardedVideo(RewardCompletion onComplete, const std::string& placement,
                                 Ref<Component> owner = {}) = 0;

 private:
  static PublishingSdk*& Slot() {
    static PublishingSdk* sdk = nullptr;
    return sdk;
  }
};

// Read through the one table reader, strictly: no text as a number, no
// fraction as a whole number, no number as a flag, nothing beyond its type.
template <class T>
bool PublishingSdk::ReadRemoteConfig(const std::string& className, const std::string& field,
                                     T& value) const {
  const std::optional<Json> remote = RemoteConfigValue(className, field);
  if (!remote) return false;
  table::Reader reader;
  if (reader.Read(*remote, "", value)) return true;
  Log::Warning("Remote configuration " + className + "." + field + " = " +
               JsonUtility::Describe(*remote) + ": " + table::Describe(reader.Problems().front()) +
               "; the default stays");
  return false;
}

}  // namespace dh
