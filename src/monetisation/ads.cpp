/*
 * Paces interstitials with a timer and a game count, and asks the SDK for its banner. Start
 * subscribes to the SDK and connects the run phases; once the SDK has initialised, the settings
 * are read again and a coroutine counts down until a game action may show an ad. A completed ad
 * leads to InterProcessed, which resets the timer, the count and the permission, then starts the
 * next countdown. The coroutine and the other methods share these members, so a reset must also
 * replace the running coroutine.
 */
#include "monetisation/ads.h"

#include "kernel/game_properties.h"
#include "kernel/player_keys.h"
#include "kernel/remote_config_reader.h"
#include "monetisation/ads_util.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/sdk/publishing_sdk.h"

namespace dh {

void Ads::Awake() {
  if (instance && instance.Get() != this) {
    GameObject::Destroy(GetGameObject());  // the process has its pacing already
    return;
  }
  instance = this;
  GetGameObject()->DontDestroyOnLoad();
  _gamesCount = 0;
  currentAdsSettings = AdsTestState(FetchRemoteConfig<CustomAdsConfig>());
}

void Ads::Start() {
  // A duplicate is only marked for destruction in Awake. Should Start still reach it, it must not
  // connect a second set of handlers.
  if (instance.Get() != this) return;
  if (PublishingSdk* sdk = PublishingSdk::Get()) {
    _initialised = sdk->OnInitialisationFinished([this] { OnInitialisationFinished(); });
    _privacyClosed = sdk->OnPrivacyClosed([this] { ScheduleBanner(); });
  }
  _firstInterProcessed = keys::kFirstLevelInterProcessed.Get() == 1;
  ScheduleBanner();
  ConnectRunPhases();
}

// The remote values are read again now: before its initialisation the SDK
// may have had none, and the copy taken at creation would keep the defaults.
void Ads::OnInitialisationFinished() {
  currentAdsSettings = AdsTestState(FetchRemoteConfig<CustomAdsConfig>());
  Interstitial_FirstLevelStartDelay = currentAdsSettings.Interstitial_FirstLevelStartDelay;
  Interstitial_DefStartDelay = currentAdsSettings.Interstitial_DefStartDelay;
  StartCountdown();
}

// The controller's closing screens count games and ask for interstitials here.
void Ads::ConnectRunPhases() {
  _countGame = RunPhases::CountGame.Connect([this] { return AddGameBetween(); });
  _tryShowInterstitial = RunPhases::TryShowInterstitial.Connect(
      [](Continuation next) { AdsUtil::TryShowInterstitial(std::move(next)); });
  _forceInterstitial = RunPhases::ForceInterstitial.Connect(
      [](Continuation next) { AdsUtil::ForceInterstitial(std::move(next)); });
}

// --- The countdown ---

void Ads::StartCountdown() {
  if (IsDestroyPending()) return;
  // Two running coroutines would both subtract from _currentTimer and make it run at double speed.
  if (_countdown) StopCoroutine(_countdown);
  _countdown = StartCoroutine(Countdown());
}

Routine Ads::Countdown() {
  if (_firstInterProcessed)
    _currentTimer =
        currentAdsSettings.Interstitial_StaticGap + currentAdsSettings.Interstitial_DynamicGap;
  else
    _currentTimer = GameProperties::Level() == 0 ? Interstitial_FirstLevelStartDelay
                                                 : Interstitial_DefStartDelay;
  while (_currentTimer > 0.0f) {
    // Whether this second counts is decided before it passes.
    const bool counting = _canCountSeconds;
    co_await Wait(1.0f);
    if (!counting) continue;
    _currentTimer -= 1.0f;
    // With a static gap of 40 and a dynamic gap of 20 the timer starts at 60. After 40 counted
    // seconds it is 20, which is not yet below 20; the next second makes it 19 and opens the
    // window.
    _canShowInterByGameAction =
        _firstInterProcessed && _currentTimer < currentAdsSettings.Interstitial_DynamicGap;
  }
  _canShowInterByGameAction = true;
  _canCountSeconds = false;
}

// The flag must be set before StartCountdown, because Countdown chooses between the gap and a
// start delay by it.
void Ads::InterProcessed() {
  _firstInterProcessed = true;
  keys::kFirstLevelInterProcessed.Set(1);
  _currentTimer =
      currentAdsSettings.Interstitial_StaticGap + currentAdsSettings.Interstitial_DynamicGap;
  _canShowInterByGameAction = false;
  _canCountSeconds = true;
  _gamesCount = 0;
  if (!bannerShown)
    if (PublishingSdk* sdk = PublishingSdk::Get()) sdk->ShowBanner();
  bannerShown = true;
  StartCountdown();
}

// --- Interstitials ---

void Ads::ShowInterstitial(Continuation onComplete, const std::string& placement) {
  if (!GameProperties::WasRateUsShown()) {
    InterProcessed();  // counted as shown; the continuation is dropped
    return;
  }
  keys::kFirstLevelInterProcessed.Set(1);
  PublishingSdk* sdk = PublishingSdk::Get();
  if (!sdk) {
    Log::Warning("Ad pacing: no publishing SDK to show the interstitial " + placement);
    return;
  }
  sdk->ShowInterstitial(std::move(onComplete), false, placement, this);
}

// An interstitial's completion processes it (the gap starts over), then the caller goes on.
void Ads::SignificanGameAction(Continuation action) {
  if (!_canShowInterByGameAction) {
    if (action) action();
    return;
  }
  ShowInterstitial(
      [this, action = std::move(action)] {
        // The state is reset before the caller goes on, so an action that asks for another
        // interstitial finds the window closed again.
        InterProcessed();
        if (action) action();
      },
      kSignificantActionInter);
}

void Ads::ForceInterstitial(Continuation action) {
  ShowInterstitial(
      [this, action = std::move(action)] {
        InterProcessed();
        if (action) action();
      },
      kForcedInter);
}

void Ads::ShowFirstInterstitial() {
  if (_firstInterProcessed) return;
  // Set before the ad is requested, so a second call returns at once even while the first ad is
  // still open.
  _firstInterProcessed = true;
  keys::kFirstLevelInterProcessed.Set(1);
  ShowInterstitial([this] { InterProcessed(); }, kFirstInter);
}

bool Ads::AddGameBetween() {
  ++_gamesCount;
  // With a limit of 3 the third call returns true, and so do later ones, since only InterProcessed
  // clears the count.
  return _gamesCount >= currentAdsSettings.Interstitial_GamesBetween;
}

// --- The publishing banner ---

void Ads::ScheduleBanner() {
  if (IsDestroyPending()) return;
  // Restarts the delay: if the privacy screen closes 4 seconds after Start, the banner comes at
  // second 14, not at 10.
  CancelInvoke();  // every pending call of this component
  Invoke("Banner", kBannerDelay, [] {
    if (PublishingSdk* sdk = PublishingSdk::Get()) sdk->ShowBanner();
  });
}

}  // namespace dh
