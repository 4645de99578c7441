#pragma once
// The local stand-ins of the publishing, channel and analytics SDKs, created
// from one settings file and installed behind the platform interfaces
// (PublishingSdk::Get(), ChannelSdk::Get(), AnalyticsSdk::Get(),
// SdkScreen::Get()). The app makes one set after creating the engine and
// before loading the first scene:
//
//   sdk::StandInOptions sdkOptions;
//   sdkOptions.settingsFile = options.sdkFile;
//   sdkOptions.channel = options.channel;
//   sdkOptions.profileDirectory = profile.directory;
//   auto sdks = sdk::InstallStandIns(engine, sdkOptions);
//
// Their timers and callbacks run from the engine's frame loop (a system added
// to the engine) on real time. Destroying the set uninstalls it.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/json.h"
#include "sdk/ad_book.h"
#include "sdk/analytics_standin.h"
#include "sdk/channel_standin.h"
#include "sdk/game_pause.h"
#include "sdk/json_lines.h"
#include "sdk/publishing_standin.h"
#include "sdk/settings.h"

namespace dh::sdk {

struct StandInOptions {
  std::string settingsFile;      // empty: assets/sdk/standin.json (the built-ins when absent)
  std::string channel;           // not empty: replaces the settings' "channel"
  std::string profileDirectory;  // statistics.jsonl, design_events.jsonl; empty: memory only
  // Settings applied after the file and the channel, in order, as by Set:
  // {"rewarded.default.outcome", "fails"}. A rejected one is logged and skipped.
  std::vector<std::pair<std::string, std::string>> overrides;
  bool pauseGameWhileCovered = true;  // time scale 0 while an ad or page covers the screen
  GamePause::SoundHook pauseSound;    // called with true/false as the screen is covered/free
};

class StandIns {
 public:
  StandIns(Engine& engine, const StandInOptions& options);
  ~StandIns();
  StandIns(const StandIns&) = delete;
  StandIns& operator=(const StandIns&) = delete;

  // The installed set, or nullptr (for the scenario runner and tools).
  static StandIns* Current();

  // Changes one setting while running, by dotted key and value text:
  // "rewarded.dj_mfzs fail", "channel oppo", "serverParams.cp 30". The value
  // is read as JSON, or else as plain text. Returns "" when applied, else why
  // not (the settings stay as they were).
  std::string Set(const std::string& key, const std::string& value);

  // Every statistics and design event so far, one JSON object a line.
  std::string DumpEvents() const;
  const EventJournal& Events() const;

  const StandInSettings& Settings() const;
  const Json& SettingsDocument() const;
  PublishingStandIn& Publishing();
  ChannelStandIn& Channel();
  AnalyticsStandIn& Analytics();
  AdBook& Screen();

  struct Core;

 private:
  std::shared_ptr<Core> _core;
};

// Creates the stand-ins from the options and installs them.
std::unique_ptr<StandIns> InstallStandIns(Engine& engine, const StandInOptions& options);

}  // namespace dh::sdk
