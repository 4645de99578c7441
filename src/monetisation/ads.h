#pragma once
// The pacing of the publishing SDK's interstitials. `Ads` lives on the scene
// object "AdsSettings", one for the whole process (it survives scene loads),
// and owns three things:
//
//   - a countdown in whole seconds of game time (it stands still while the
//     time scale is 0). It starts when the publishing SDK has initialised,
//     from a start delay, and after every processed interstitial from the
//     gap StaticGap + DynamicGap. During the gap's last DynamicGap seconds,
//     and once it has run out, a significant game action may show one;
//   - the count of games finished since the last processed interstitial,
//     which forces one after `Interstitial_GamesBetween` games;
//   - whether the first interstitial was dealt with ("FirstLevelInterProcessed").
//
// An interstitial is only really shown once the player has been asked to rate
// the game ("RateUsShown" 1); until then each one is processed at once
// (timer, counter and flag restart) and its continuation is dropped. The
// values come from the remote configuration object CustomAdsConfig. The rest
// of the game calls AdsUtil (ads_util.h); the controller's run phases reach
// it through the points this component connects when it starts.

#include <cstdint>
#include <string>

#include "kernel/remote_config.h"
#include "kernel/run_phases.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace dh {

// One set of pacing values, in seconds and games.
struct AdsTestState {
  AdsTestState(float staticGap, float dynamicGap, float firstLevelStartDelay, float defStartDelay,
               int32_t gamesBetween)
      : Interstitial_StaticGap(staticGap),
        Interstitial_DynamicGap(dynamicGap),
        Interstitial_FirstLevelStartDelay(firstLevelStartDelay),
        Interstitial_DefStartDelay(defStartDelay),
        Interstitial_GamesBetween(gamesBetween) {}
  explicit AdsTestState(const CustomAdsConfig& config)
      : AdsTestState(config.Interstitial_StaticGap, config.Interstitial_DynamicGap,
                     config.Interstitial_FirstLevelStartDelay, config.Interstitial_DefStartDelay,
                     config.Interstitial_GamesBetween) {}

  float Interstitial_StaticGap;
  float Interstitial_DynamicGap;            // the gap's last part, open to significant actions
  float Interstitial_FirstLevelStartDelay;  // before the first one, while "level" is 0
  float Interstitial_DefStartDelay;         // before the first one otherwise
  int32_t Interstitial_GamesBetween;        // games after which one is forced
};

class Ads : public Component {
 public:
  static constexpr const char* kObjectName = "AdsSettings";
  // The publishing SDK's placements requested here.
  static constexpr const char* kFirstInter = "FirstInter";
  static constexpr const char* kForcedInter = "ForcedInter";
  static constexpr const char* kSignificantActionInter = "SignificantActionInter";
  // The publishing banner comes this long after start and after the privacy screen closed.
  static constexpr float kBannerDelay = 10.0f;

  // The one pacing component.
  static inline Ref<Ads> instance;

  // The start delays in force; replaced from the settings at initialisation.
  float Interstitial_DefStartDelay = 60.0f;
  float Interstitial_FirstLevelStartDelay = 180.0f;
  // The values in force: CustomAdsConfig as the publishing SDK has it.
  AdsTestState currentAdsSettings{CustomAdsConfig{}};

  void Awake() override;
  void Start() override;

  // A significant game action: an interstitial if one may show now, its
  // completion running `action`; otherwise `action` at once. Either may be empty.
  void SignificanGameAction(Continuation action);
  // The first interstitial of the player's life, unless it was dealt with.
  void ShowFirstInterstitial();
  // Counts as a processed interstitial: the gap starts over.
  void RestartTimer() { InterProcessed(); }
  // An interstitial now, whatever the timer says; its completion runs `action`.
  void ForceInterstitial(Continuation action);
  // Counts a finished game: true once enough games have passed since the
  // last processed interstitial, until the next one is processed.
  bool AddGameBetween();

  // --- The pacing state, for tests and the scenario dump ---
  float CurrentTimer() const { return _currentTimer; }
  bool CanShowInterByGameAction() const { return _canShowInterByGameAction; }
  bool CanCountSeconds() const { return _canCountSeconds; }
  bool FirstInterProcessed() const { return _firstInterProcessed; }
  int32_t GamesCount() const { return _gamesCount; }
  bool BannerShown() const { return bannerShown; }

 private:
  void OnInitialisationFinished();
  void InterProcessed();
  void ShowInterstitial(Continuation onComplete, const std::string& placement);
  void StartCountdown();
  Routine Countdown();
  void ScheduleBanner();
  void ConnectRunPhases();

  RoutineId _countdown = 0;  // at most one countdown runs
  bool _canShowInterByGameAction = false;
  bool _canCountSeconds = true;
  bool _firstInterProcessed = false;
  int32_t _gamesCount = 0;
  float _currentTimer = 0.0f;
  bool bannerShown = false;  // the publishing banner was asked for after an interstitial

  Connection _initialised;
  Connection _privacyClosed;
  Connection _countGame;
  Connection _tryShowInterstitial;
  Connection _forceInterstitial;
};

}  // namespace dh
