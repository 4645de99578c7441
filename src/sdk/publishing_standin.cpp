/*
 * Acts as the publishing SDK from settings and real time. Pump raises the start-up events when
 * their delays have passed, while the show calls build a request, mark it refused where a rule
 * says so and hand it to the shared AdBook, which reports the end through the request's onEnd.
 * Settings are held by reference and looked up at the time of use, so a changed delay or placement
 * counts from the next look.
 */
#include "sdk/publishing_standin.h"

#include "platform/engine/log.h"

namespace dh::sdk {
namespace {

// Fills what both full-screen kinds share. The callers still add refused, onEnd and owner before
// the book gets the request.
FullScreenRequest Request(ScreenItemKind kind, const std::string& placement,
                          const AdSettings& plan) {
  FullScreenRequest request;
  request.kind = kind;
  request.source = PublishingStandIn::kSource;
  request.name = placement;
  request.plan = plan;
  return request;
}

}  // namespace

PublishingStandIn::PublishingStandIn(const StandInSettings& settings, AdBook& book)
    : _settings(settings), _book(book), _installedAt(RealNow()) {}

void PublishingStandIn::Pump() {
  const double now = RealNow();
  // Installed at 10.0 with a delay of 0.3, the first Pump at or after 10.3 gets in here. The flag
  // is set before Raise, so a handler that subscribes again from inside it joins the late
  // subscribers, served further down in this same Pump.
  if (!_initialised && now >= _installedAt + _settings.publishing.initDelay) {
    _initialised = true;
    _initialisedAt = now;
    Log::Info("Publishing SDK: initialisation finished");
    _initialisationFinished.Raise();
  }
  if (_lateSubscribers.Count() > 0) {
    // Taken out before raising: a handler that subscribes during the raise lands in the fresh
    // event and waits for the next Pump, and no late handler is called twice.
    Event<> due = std::move(_lateSubscribers);
    _lateSubscribers = Event<>();
    due.Raise();
  }
  const auto& privacyDelay = _settings.publishing.privacyClosedDelay;
  // Counted from the frame that noticed initialisation, not from installation. With a delay of 0
  // both events come in one Pump, initialisation first.
  if (_initialised && !_privacyClosed && privacyDelay && now >= _initialisedAt + *privacyDelay) {
    _privacyClosed = true;
    Log::Info("Publishing SDK: the privacy screen was closed");
    _privacyClosedEvent.Raise();
  }
}

Connection PublishingStandIn::OnInitialisationFinished(std::function<void()> handler) {
  return (_initialised ? _lateSubscribers : _initialisationFinished).Connect(std::move(handler));
}

Connection PublishingStandIn::OnPrivacyClosed(std::function<void()> handler) {
  // Raised once and not replayed, so a handler connected after the screen has closed is not
  // called.
  return _privacyClosedEvent.Connect(std::move(handler));
}

std::optional<Json> PublishingStandIn::RemoteConfigValue(const std::string& className,
                                                         const std::string& field) const {
  // Callers can't tell "too early" from "not configured": both give nullopt, as does a null value.
  if (!_initialised && !_settings.publishing.remoteConfigBeforeInit) return std::nullopt;
  const Json& classes = _settings.remoteConfig;
  auto cls = classes.find(className);
  if (cls == classes.end() || !cls->is_object()) return std::nullopt;
  auto value = cls->find(field);
  if (value == cls->end() || value->is_null()) return std::nullopt;
  return *value;
}

void PublishingStandIn::ShowBanner() {
  _book.Place(
      kSource, "banner", PlacedAdKind::Banner, {},
      [this] { return std::optional<AdSettings>(_settings.banner.fallback); }, true);
}

void PublishingStandIn::HideBanner() { _book.Unplace(kSource, "banner"); }

AdId PublishingStandIn::ShowInterstitial(Completion onComplete, bool ignoreConditions,
                                         const std::string& placement, Ref<Component> owner) {
  FullScreenRequest request =
      Request(ScreenItemKind::Interstitial, placement, _settings.interstitial.For(placement));
  const double now = RealNow();
  if (!request.plan.ready)
    request.refused = AdEndReason::NotReady;
  else if (!ignoreConditions && now - _lastInterstitialAt < _settings.publishing.interstitialMinGap)
    request.refused = AdEndReason::Paced;
  // The completion runs whether or not anything was shown: it is the game's way on.
  request.onEnd = [onComplete = std::move(onComplete)](const AdEnd&) {
    if (onComplete) onComplete();
  };
  request.owner = owner;
  const AdId id = _book.Request(std::move(request));
  // A request still loading right after it was made counts as accepted. The gap starts from
  // accepted ones alone, so repeated refused calls don't push the next interstitial further away.
  const bool accepted = _book.PhaseOf(id) == AdPhase::Loading;
  if (accepted) _lastInterstitialAt = now;
  Log::Info("Publishing SDK: interstitial " + placement + " (#" + std::to_string(id) + ") " +
            (accepted ? "opens" : "is not shown"));
  return id;
}

// Answers from the default entry; a named placement with its own "ready" is judged when it is
// shown.
bool PublishingStandIn::IsInterstitialAvailable() const {
  return _settings.interstitial.fallback.ready;
}

bool PublishingStandIn::IsRewardedVideoAvailable() const {
  return _settings.rewarded.fallback.ready;
}

AdId PublishingStandIn::ShowRewardedVideo(RewardCompletion onComplete, const std::string& placement,
                                          Ref<Component> owner) {
  FullScreenRequest request =
      Request(ScreenItemKind::RewardedVideo, placement, _settings.rewarded.For(placement));
  if (!request.plan.ready) request.refused = AdEndReason::NotReady;
  request.onEnd = [onComplete = std::move(onComplete)](const AdEnd& end) {
    // The reward depends on this flag: an ad that fails or is closed early still calls back, with
    // false.
    if (onComplete) onComplete(end.outcome == AdOutcome::Completes);
  };
  request.owner = owner;
  const AdId id = _book.Request(std::move(request));
  Log::Info("Publishing SDK: rewarded video " + placement + " (#" + std::to_string(id) + ") " +
            (_book.PhaseOf(id) == AdPhase::Loading ? "opens" : "cannot open"));
  return id;
}

}  // namespace dh::sdk
