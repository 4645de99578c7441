/*
 * Answers the game's channel calls from the settings. Full-screen ads, pages and the exit dialog
 * become requests to the shared AdBook, which reports the end of an ad or dialog later through its
 * onEnd closure; banner and native positions become placements, which report no result. A
 * game-configuration request waits until Pump finds it due, and only a successful answer fills
 * what GameParam reads. Statistics get the real time and go to the journal. Settings, book and
 * journal are held by reference, so they must outlive this object.
 */
#include "sdk/channel_standin.h"

#include <filesystem>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace dh::sdk {
namespace {

// The outcome decides first; the reason counts only for Fails. A failed end with reason Busy gives
// kAdBusy, while LoadFailed and Paced both fall to kAdFailed.
int CodeOf(const AdEnd& end) {
  switch (end.outcome) {
    case AdOutcome::Completes: return kAdCompleted;
    case AdOutcome::ClosedEarly: return kAdClosedEarly;
    case AdOutcome::Fails: break;
  }
  switch (end.reason) {
    case AdEndReason::NotReady: return kAdNotReady;
    case AdEndReason::Busy: return kAdBusy;
    case AdEndReason::Unknown: return kAdUnknownPosition;
    default: return kAdFailed;
  }
}

std::string FileIn(const std::string& directory, const char* name) {
  return directory.empty() ? "" : (std::filesystem::path(directory) / name).string();
}

}  // namespace

ChannelStandIn::ChannelStandIn(const StandInSettings& settings, AdBook& book,
                               const std::string& profileDirectory, EventJournal& journal)
    : _settings(settings),
      _book(book),
      _journal(journal),
      _statisticsFile(FileIn(profileDirectory, "statistics.jsonl")) {}

std::optional<ChannelStandIn::Position> ChannelStandIn::FindPosition(
    const std::string& name) const {
  // The order matters when a name is listed in more than one section: the first match wins, so a
  // name under both rewarded and banner opens a video.
  const std::pair<const AdTable*, PositionKind> sections[] = {
      {&_settings.rewarded, PositionKind::Video},
      {&_settings.interstitial, PositionKind::Interstitial},
      {&_settings.banner, PositionKind::Banner},
      {&_settings.native, PositionKind::Native},
  };
  for (const auto& [table, kind] : sections)
    if (const AdSettings* entry = table->Find(name)) return Position{kind, *entry};
  return std::nullopt;
}

AdBook::SettingsLookup ChannelStandIn::LookupOf(const std::string& position) const {
  // The position is looked up again at each call, so the book sees the settings as they are then.
  // The closure keeps this object's pointer and must not be called after it is gone.
  return [this, position]() -> std::optional<AdSettings> {
    if (auto found = FindPosition(position)) return found->settings;
    return std::nullopt;
  };
}

AdId ChannelStandIn::OpenAd(const std::string& position, AdCallback onResult,
                            Ref<Component> owner) {
  const std::optional<Position> found = FindPosition(position);
  // Placed ads have no session: the callback is never called and the returned id is 0, which
  // cannot be used to follow the ad.
  if (found && (found->kind == PositionKind::Banner || found->kind == PositionKind::Native)) {
    if (onResult) Log::Warning("Channel SDK: " + position + " is placed, it reports no result");
    Place({}, position, true);
    return 0;
  }
  FullScreenRequest request;
  request.kind = found && found->kind == PositionKind::Video ? ScreenItemKind::RewardedVideo
                                                             : ScreenItemKind::Interstitial;
  request.source = kSource;
  request.name = position;
  // A refused request still goes to the book, so the caller gets its code from a later Pump like
  // any other result, never from inside this call.
  if (!found) {
    Log::Warning("Channel SDK: ad position \"" + position + "\" is not configured");
    request.refused = AdEndReason::Unknown;
  } else {
    request.plan = found->settings;
    if (!request.plan.ready) request.refused = AdEndReason::NotReady;
  }
  // The closure owns copies of the name and callback and does not use this object. The name must
  // be copied, as the caller's string may be gone when the ad ends.
  request.onEnd = [position, onResult = std::move(onResult)](const AdEnd& end) {
    const ChannelAdResult result{end.id, position, CodeOf(end), end.playAgain};
    Log::Info("Channel SDK: ad " + position + " (#" + std::to_string(end.id) +
              ") ended with code " + std::to_string(result.code));
    if (onResult) onResult(result);
  };
  request.owner = owner;
  const AdId id = _book.Request(std::move(request));
  // Right after Request an accepted ad is Loading, even with no latency; any other phase means it
  // was refused, for example because another item is open.
  Log::Info("Channel SDK: ad " + position + " (#" + std::to_string(id) + ") " +
            (_book.PhaseOf(id) == AdPhase::Loading ? "opens" : "cannot open"));
  return id;
}

// The name may belong to a full-screen ad or to a placement, so both are ended. A full-screen ad
// closed here still reports its result, as closed early.
void ChannelStandIn::CloseAd(const std::string& position) {
  _book.CloseNamed(kSource, position);
  _book.Unplace(kSource, position);
}

// Tells only what the settings say. An ad that is ready here can still end with kAdBusy when
// another full-screen item is open.
bool ChannelStandIn::IsAdReady(const std::string& position) const {
  const std::optional<Position> found = FindPosition(position);
  return found && found->settings.ready;
}

bool ChannelStandIn::MayOpenAdAtLevel(const std::string& position, int level) const {
  const std::optional<Position> found = FindPosition(position);
  if (!found) return false;
  const AdSettings& rule = found->settings;
  // With minLevel 3 and levelStep 2, levels 3, 5 and 7 pass and 4 does not. The first test keeps
  // the difference from being negative; levelStep must not be 0.
  return level >= rule.minLevel && (level - rule.minLevel) % rule.levelStep == 0;
}

void ChannelStandIn::Place(const ScreenRect& rect, const std::string& position, bool whenReady) {
  const std::optional<Position> found = FindPosition(position);
  if (!found) {
    Log::Warning("Channel SDK: ad position \"" + position + "\" is not configured");
    return;
  }
  const PlacedAdKind kind =
      found->kind == PositionKind::Banner ? PlacedAdKind::Banner : PlacedAdKind::Native;
  _book.Place(kSource, position, kind, rect, LookupOf(position), whenReady);
}

void ChannelStandIn::OpenNativeAd(const ScreenRect& rect, const std::string& position) {
  Place(rect, position, false);
}

void ChannelStandIn::OpenNativeAdWhenReady(const ScreenRect& rect, const std::string& position) {
  Place(rect, position, true);
}

std::string ChannelStandIn::CustomSwitch(const std::string& name) const {
  auto it = _settings.switches.find(name);
  return it == _settings.switches.end() ? "" : it->second;
}

std::string ChannelStandIn::ConfigValue(const std::string& key) const {
  auto it = _settings.config.find(key);
  return it == _settings.config.end() ? "" : it->second;
}

// Callback and owner are replaced together. The answer goes to whatever is installed when it falls
// due, not to what was there at the request.
void ChannelStandIn::SetGameConfigCallback(GameConfigCallback callback, Ref<Component> owner) {
  _configSlot = {std::move(callback), owner};
}

void ChannelStandIn::RequestGameConfig(int version) {
  if (_pendingConfig)
    Log::Info("Channel SDK: a new game-configuration request supersedes the pending one");
  // One request is pending at a time, and a new one starts the delay again: with a delay of 2,
  // requests at 10 and 11 give one answer, at 13.
  _pendingConfig = ConfigRequest{RealNow() + _settings.gameConfig.delay, version};
}

void ChannelStandIn::Pump() {
  if (!_pendingConfig || RealNow() < _pendingConfig->answerAt) return;
  const int version = _pendingConfig->version;
  // Cleared before the callback runs, because the callback may request again and a later reset
  // would erase that new request.
  _pendingConfig.reset();
  const bool success = _settings.gameConfig.success;
  // Stored before the callback, so it can already read GameParam. A failed answer leaves the
  // parameters of an earlier success in place.
  if (success) _fetchedParams = _settings.serverParams;
  Log::Info("Channel SDK: game configuration (version " + std::to_string(version) + ") " +
            (success ? "received" : "failed"));
  // A copy: the callback may install another one.
  const ConfigSlot slot = _configSlot;
  // Only the call is dropped; parameters fetched above stay available to the rest of the game.
  if (OwnerGone(slot.owner)) {
    Log::Info("Channel SDK: the game-configuration answer is dropped: its owner is gone");
    return;
  }
  if (slot.callback) slot.callback(success);
}

// Gives empty text both before the first successful answer and for a key the server parameters
// lack.
std::string ChannelStandIn::GameParam(const std::string& key) const {
  if (!_fetchedParams) return "";
  auto it = _fetchedParams->find(key);
  return it == _fetchedParams->end() ? "" : it->second;
}

// One line per event: "kind" is "custom" (with "event" and its "payload" in
// the order sent) or a level event (with "level" and, when finished or
// failed, the "extra" text).
void ChannelStandIn::Record(OrderedJson line) {
  line["time"] = RealNow();
  _journal.Add(line, _statisticsFile);
}

void ChannelStandIn::SendCustomEvent(const std::string& eventId, const StatPayload& payload) {
  // Starts as an object so that an empty payload is written as {} and not as null.
  OrderedJson fields = OrderedJson::object();
  for (const auto& [key, value] : payload) fields[key] = value;
  Record({{"source", "channel"}, {"kind", "custom"}, {"event", eventId}, {"payload", fields}});
}

void ChannelStandIn::SendLevelStarted(const std::string& level) {
  Record({{"source", "channel"}, {"kind", "level_started"}, {"level", level}});
}

void ChannelStandIn::SendLevelFinished(const std::string& level, const std::string& extra) {
  Record({{"source", "channel"}, {"kind", "level_finished"}, {"level", level}, {"extra", extra}});
}

void ChannelStandIn::SendLevelFailed(const std::string& level, const std::string& extra) {
  Record({{"source", "channel"}, {"kind", "level_failed"}, {"level", level}, {"extra", extra}});
}

void ChannelStandIn::OpenPage(const std::string& name, const std::string& address,
                              const std::string& title) {
  FullScreenRequest request;
  request.kind = ScreenItemKind::Page;
  request.source = kSource;
  request.name = name;
  request.address = address;
  request.title = title;
  request.plan.latency = 0.0f;
  // A closeAfter of 5 ends the page by itself after 5 seconds; without one the 0 here has no
  // effect, since the page stays until closed.
  request.plan.duration = _settings.pages.closeAfter.value_or(0.0f);
  request.staysUntilClosed = !_settings.pages.closeAfter.has_value();
  const AdId id = _book.Request(std::move(request));
  if (_book.PhaseOf(id) != AdPhase::Loading) {
    Log::Warning("Channel SDK: page " + name + " cannot open over another one");
    return;
  }
  Log::Info("Channel SDK: page " + name + " opens " + address);
}

void ChannelStandIn::OpenFeedbackPage() {
  OpenPage("feedback", _settings.pages.feedback, "意见反馈");
}

void ChannelStandIn::OpenUserAgreement() {
  OpenPage("user_agreement", _settings.pages.userAgreement, "用户协议");
}

void ChannelStandIn::OpenPrivacyPolicy() {
  OpenPage("privacy_policy", _settings.pages.privacyPolicy, "隐私政策");
}

void ChannelStandIn::OpenWebPage(const std::string& address, const std::string& title) {
  OpenPage("web", address, title);
}

void ChannelStandIn::OpenMoreGames() {
  OpenPage("more_games", _settings.pages.moreGames, "更多游戏");
}

void ChannelStandIn::OpenExitDialog() {
  if (!SupportsExitDialog()) {
    Log::Warning("Channel SDK: this channel has no exit dialog");
    return;
  }
  const auto& dialog = _settings.exitDialog;
  FullScreenRequest request;
  request.kind = ScreenItemKind::ExitDialog;
  request.source = kSource;
  request.name = "exit_dialog";
  request.title = "退出游戏";
  request.plan.latency = 0.0f;
  // Exit plans a completed end and so quits the game; the other answers plan an early close. With
  // Wait the plan is not used, and the dialog stays until someone presses a button.
  request.plan.outcome =
      dialog.answer == ExitDialogAnswer::Exit ? AdOutcome::Completes : AdOutcome::ClosedEarly;
  // Both lengths get the same value, so the planned outcome does not change how long the dialog
  // stays up.
  request.plan.duration = request.plan.closeAfter = dialog.latency;
  request.staysUntilClosed = dialog.answer == ExitDialogAnswer::Wait;
  // Confirming is the dialog's "completes"; anything else returns to the game.
  request.onEnd = [this](const AdEnd& end) {
    if (end.outcome == AdOutcome::Completes) ExitApplication();
  };
  _book.Request(std::move(request));
}

void ChannelStandIn::ExitApplication() {
  Log::Info("Channel SDK: the application exits");
  // Without a running engine there is nothing to quit, and only the log line remains.
  if (Engine* engine = Engine::TryGet()) engine->RequestQuit(0);
}

}  // namespace dh::sdk
