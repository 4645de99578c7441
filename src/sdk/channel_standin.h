#pragma once
// The channel SDK as it behaves for the game. Its back end is the settings
// file: the store channel, ids, switches, configuration values and server
// parameters, and the ad positions (a position is configured when it is
// listed under "rewarded", "interstitial", "banner" or "native"; that section
// says what kind of ad it opens). Statistics events are appended to
// statistics.jsonl in the profile directory and kept in memory.

#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/channel_sdk.h"
#include "sdk/ad_book.h"
#include "sdk/json_lines.h"
#include "sdk/settings.h"

namespace dh::sdk {

class ChannelStandIn final : public ChannelSdk {
 public:
  ChannelStandIn(const StandInSettings& settings, AdBook& book, const std::string& profileDirectory,
                 EventJournal& journal);

  // Delivers a due game-configuration answer (frame loop).
  void Pump();

  std::string Channel() const override { return _settings.channel; }
  AdId OpenAd(const std::string& position, AdCallback onResult, Ref<Component> owner) override;
  void CloseAd(const std::string& position) override;
  bool IsAdReady(const std::string& position) const override;
  bool MayOpenAdAtLevel(const std::string& position, int level) const override;
  void OpenNativeAd(const ScreenRect& rect, const std::string& position) override;
  void OpenNativeAdWhenReady(const ScreenRect& rect, const std::string& position) override;
  std::string CustomSwitch(const std::string& name) const override;
  std::string ConfigValue(const std::string& key) const override;
  void SetGameConfigCallback(GameConfigCallback callback, Ref<Component> owner) override;
  void RequestGameConfig(int version) override;
  std::string GameParam(const std::string& key) const override;
  std::string UserId() const override { return _settings.userId; }
  std::string AppId() const override { return _settings.appId; }
  std::string BoughtUserId() const override { return _settings.boughtUserId; }
  void SendCustomEvent(const std::string& eventId, const StatPayload& payload) override;
  void SendLevelStarted(const std::string& level) override;
  void SendLevelFinished(const std::string& level, const std::string& extra) override;
  void SendLevelFailed(const std::string& level, const std::string& extra) override;
  void OpenFeedbackPage() override;
  void OpenUserAgreement() override;
  void OpenPrivacyPolicy() override;
  void OpenWebPage(const std::string& address, const std::string& title) override;
  void OpenMoreGames() override;
  bool SupportsExitDialog() const override { return _settings.exitDialog.supported; }
  void OpenExitDialog() override;
  void ExitApplication() override;

  static constexpr const char* kSource = "channel";

 private:
  enum class PositionKind { Video, Interstitial, Banner, Native };
  struct Position {
    PositionKind kind;
    AdSettings settings;
  };
  std::optional<Position> FindPosition(const std::string& name) const;
  AdBook::SettingsLookup LookupOf(const std::string& position) const;
  void Place(const ScreenRect& rect, const std::string& position, bool whenReady);
  void OpenPage(const std::string& name, const std::string& address, const std::string& title);
  void Record(OrderedJson line);

  struct ConfigSlot {
    GameConfigCallback callback;
    Ref<Component> owner;
  };
  struct ConfigRequest {
    double answerAt = 0.0;
    int version = 0;
  };

  const StandInSettings& _settings;
  AdBook& _book;
  EventJournal& _journal;
  JsonLinesFile _statisticsFile;
  ConfigSlot _configSlot;
  std::optional<ConfigRequest> _pendingConfig;
  std::optional<std::map<std::string, std::string>> _fetchedParams;
};

}  // namespace dh::sdk
