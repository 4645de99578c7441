#pragma once
// The publishing SDK as it behaves for the game: it finishes initialising
// `publishing.initDelay` seconds after installation, reports the privacy
// screen closed `publishing.privacyClosedDelay` seconds later, serves the
// remote configuration objects of the settings, and shows its banner,
// interstitials and rewarded videos by the settings of each placement
// (`interstitial.<placement>`, `rewarded.<placement>`, else their "default").

#include <limits>

#include "platform/sdk/publishing_sdk.h"
#include "sdk/ad_book.h"
#include "sdk/settings.h"

namespace dh::sdk {

class PublishingStandIn final : public PublishingSdk {
 public:
  PublishingStandIn(const StandInSettings& settings, AdBook& book);

  // Raises the start-up signals when they fall due (frame loop).
  void Pump();

  bool IsInitialised() const override { return _initialised; }
  Connection OnInitialisationFinished(std::function<void()> handler) override;
  Connection OnPrivacyClosed(std::function<void()> handler) override;
  std::optional<Json> RemoteConfigValue(const std::string& className,
                                        const std::string& field) const override;
  void ShowBanner() override;
  void HideBanner() override;
  AdId ShowInterstitial(Completion onComplete, bool ignoreConditions, const std::string& placement,
                        Ref<Component> owner) override;
  bool IsInterstitialAvailable() const override;
  bool IsRewardedVideoAvailable() const override;
  AdId ShowRewardedVideo(RewardCompletion onComplete, const std::string& placement,
                         Ref<Component> owner) override;

  static constexpr const char* kSource = "publishing";

 private:
  const StandInSettings& _settings;
  AdBook& _book;
  double _installedAt = 0.0;
  double _initialisedAt = 0.0;
  double _lastInterstitialAt = -std::numeric_limits<double>::infinity();
  bool _initialised = false;
  bool _privacyClosed = false;
  Event<> _initialisationFinished;
  Event<> _lateSubscribers;  // subscribed after initialisation: called at the next frame
  Event<> _privacyClosedEvent;
};

}  // namespace dh::sdk
