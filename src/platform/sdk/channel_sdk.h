#pragma once
// The channel SDK of the Chinese store channels (on Android reached through a
// Java bridge): ads at named positions, the store channel, switches and
// configuration values, the game-configuration request, ids, statistics,
// the channel's pages, its exit dialog and application exit.
//
// Callbacks reach the game once, on the main thread, from the frame loop,
// never from inside the call that asked for them; an ad's result arrives
// after the ad has closed. Pass as `owner` the component whose state the
// callback touches: once it is destroyed (a scene change, a closed panel) the
// callback is dropped. Without an owner it always runs.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/sdk/sdk_screen.h"

namespace dh {

// Result codes of an ad at a position. Only kAdCompleted grants a reward.
enum ChannelAdCode : int {
  kAdCompleted = 0,        // watched to the end and closed
  kAdClosedEarly = 1,      // closed by the viewer (or by CloseAd) before its end
  kAdFailed = 2,           // the ad could not be played
  kAdNotReady = 3,         // nothing loaded at the position
  kAdBusy = 4,             // another full-screen ad or page was on screen
  kAdUnknownPosition = 5,  // the position is not configured on the back end
};

struct ChannelAdResult {
  AdId id = 0;
  std::string position;
  int code = kAdFailed;
  bool playAgain = false;  // the viewer may watch another one (set on success only)
};

// A statistics payload: string pairs in the order they are sent.
using StatPayload = std::vector<std::pair<std::string, std::string>>;

class ChannelSdk {
 public:
  using AdCallback = std::function<void(const ChannelAdResult&)>;
  using GameConfigCallback = std::function<void(bool success)>;

  virtual ~ChannelSdk() = default;

  // The installed SDK, or nullptr when none is installed.
  static ChannelSdk* Get() { return Slot(); }
  static void Install(ChannelSdk* sdk) { Slot() = sdk; }

  // --- The store channel ("oppo", "vivo", "opposd", "sucai"...) ---
  virtual std::string Channel() const = 0;

  // --- Ads by position ---
  // Opens the ad configured for `position`: a video or interstitial covers
  // the screen, a banner or native ad is placed. `onResult` (videos and
  // interstitials) runs once after the ad closed, or at the next frame when
  // it could not open.
  virtual AdId OpenAd(const std::string& position, AdCallback onResult = {},
                      Ref<Component> owner = {}) = 0;
  // Closes the position's ad (an open video ends as closed early); harmless
  // when nothing is open there.
  virtual void CloseAd(const std::string& position) = 0;
  // A video (or any ad) can be shown at the position now.
  virtual bool IsAdReady(const std::string& position) const = 0;
  // The back end's rules allow the position at this player level.
  virtual bool MayOpenAdAtLevel(const std::string& position, int level) const = 0;
  // Draws the native ad inside `rect` at once when one is loaded (else nothing).
  virtual void OpenNativeAd(const ScreenRect& rect, const std::string& position) = 0;
  // Draws it inside `rect` as soon as one is loaded.
  virtual void OpenNativeAdWhenReady(const ScreenRect& rect, const std::string& position) = 0;

  // --- Switches and configuration values ---
  // A custom switch ("vlogo"); "0" means off, "" when the back end has none.
  virtual std::string CustomSwitch(const std::string& name) const = 0;
  // A value of the SDK's own settings ("Email"); "" when absent.
  virtual std::string ConfigValue(const std::string& key) const = 0;

  // --- Game configuration (server parameters) ---
  // The SDK keeps one answer slot: installing a callback replaces the one
  // before. A request answers once, after a delay, into whatever callback
  // the slot holds then; a new request made before the answer supersedes the
  // pending one, so the earlier request is never answered.
  virtual void SetGameConfigCallback(GameConfigCallback callback, Ref<Component> owner = {}) = 0;
  virtual void RequestGameConfig(int version) = 0;
  // A server parameter ("cp", "hbsh", "wcp") as text; "" when absent or
  // before a request has been answered with success.
  virtual std::string GameParam(const std::string& key) const = 0;

  // --- Ids ---
  virtual std::string UserId() const = 0;
  virtual std::string AppId() const = 0;
  virtual std::string BoughtUserId() const = 0;

  // --- Statistics ---
  virtual void SendCustomEvent(const std::string& eventId, const StatPayload& payload = {}) = 0;
  virtual void SendLevelStarted(const std::string& level) = 0;
  virtual void SendLevelFinished(const std::string& level, const std::string& extra) = 0;
  virtual void SendLevelFailed(const std::string& level, const std::string& extra) = 0;

  // --- Pages (they cover the screen until closed) ---
  virtual void OpenFeedbackPage() = 0;
  virtual void OpenUserAgreement() = 0;
  virtual void OpenPrivacyPolicy() = 0;
  // A web page in the SDK's activity view, with a title bar.
  virtual void OpenWebPage(const std::string& address, const std::string& title) = 0;
  virtual void OpenMoreGames() = 0;

  // --- Exit ---
  // The pay layer has an exit dialog of its own.
  virtual bool SupportsExitDialog() const = 0;
  // Opens it; confirming quits the application, dismissing returns to the game.
  virtual void OpenExitDialog() = 0;
  // Quits the application.
  virtual void ExitApplication() = 0;

 private:
  static ChannelSdk*& Slot() {
    static ChannelSdk* sdk = nullptr;
    return sdk;
  }
};

}  // namespace dh
