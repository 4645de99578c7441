#pragma once
// The stand-ins' settings: one JSON document (every key is described in
// docs/sdk-standins.md). The built-in defaults are the shipped
// assets/sdk/standin.json, compiled in; a settings file is laid over them, so
// keys it leaves out keep their built-in values. A malformed file or a value
// of the wrong type is logged and the built-in value stays.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/json.h"
#include "platform/engine/table_reader.h"
#include "platform/sdk/sdk_screen.h"

namespace dh::sdk {

// The words an ad's outcome is written with.
inline constexpr std::pair<const char*, AdOutcome> kAdOutcomeNames[] = {
    {"completes", AdOutcome::Completes},
    {"complete", AdOutcome::Completes},
    {"ok", AdOutcome::Completes},
    {"fails", AdOutcome::Fails},
    {"fail", AdOutcome::Fails},
    {"failed", AdOutcome::Fails},
    {"closed_early", AdOutcome::ClosedEarly},
    {"closed", AdOutcome::ClosedEarly},
    {"close", AdOutcome::ClosedEarly},
    {"early", AdOutcome::ClosedEarly},
};

// Seconds: 0 or more (and what a float holds).
inline constexpr table::Range kSeconds = table::AtLeast(0);

// How an ad at one position or placement behaves.
struct AdSettings {
  bool ready = true;                         // loaded and able to show
  AdOutcome outcome = AdOutcome::Completes;  // how showing it ends
  bool playAgain = false;                    // a completed video offers another one
  float latency = 0.5f;                      // seconds from the request until it shows
  float duration = 5.0f;                     // seconds on screen when watched to the end
  float closeAfter = 1.5f;                   // closed early: seconds until the viewer closes it
  int minLevel = 0;                          // channel rule: the first level it may open at...
  int levelStep = 1;                         // ...and then every levelStep levels

  template <class F>
  void Fields(F&& field) {
    field("ready", ready);
    field("outcome", outcome, table::Names{kAdOutcomeNames});
    field("playAgain", playAgain);
    field("latency", latency, kSeconds);
    field("duration", duration, kSeconds);
    field("closeAfter", closeAfter, kSeconds);
    field("minLevel", minLevel, table::Range{0, 1'000'000});
    field("levelStep", levelStep, table::Range{1, 1'000'000});
  }
};

// The positions or placements of one kind of ad, with the "default" entry
// that unnamed placements use and that named entries start from (read in
// settings.cpp).
struct AdTable {
  AdSettings fallback;
  std::map<std::string, AdSettings> entries;

  const AdSettings* Find(const std::string& name) const;
  const AdSettings& For(const std::string& name) const;  // the entry, else the default
};

enum class ExitDialogAnswer { Wait, Stay, Exit };
inline constexpr std::pair<const char*, ExitDialogAnswer> kExitDialogAnswerNames[] = {
    {"wait", ExitDialogAnswer::Wait},
    {"stay", ExitDialogAnswer::Stay},
    {"exit", ExitDialogAnswer::Exit}};

struct StandInSettings {
  std::string channel = "opposd";
  std::string userId;
  std::string appId;
  std::string boughtUserId;
  std::map<std::string, std::string> switches;
  std::map<std::string, std::string> config;
  std::map<std::string, std::string> serverParams;
  struct GameConfig {
    bool success = true;
    float delay = 0.5f;
    template <class F>
    void Fields(F&& field) {
      field("success", success);
      field("delay", delay, kSeconds);
    }
  } gameConfig;
  struct ExitDialog {
    bool supported = true;
    ExitDialogAnswer answer = ExitDialogAnswer::Wait;
    float latency = 1.0f;
    template <class F>
    void Fields(F&& field) {
      field("supported", supported);
      field("answer", answer, table::Names{kExitDialogAnswerNames});
      field("latency", latency, kSeconds);
    }
  } exitDialog;
  struct Pages {
    std::optional<float> closeAfter;  // none: a page stays until closed
    std::string feedback;
    std::string userAgreement;
    std::string privacyPolicy;
    std::string moreGames;
    template <class F>
    void Fields(F&& field) {
      field("closeAfter", closeAfter, kSeconds);
      field("feedback", feedback);
      field("userAgreement", userAgreement);
      field("privacyPolicy", privacyPolicy);
      field("moreGames", moreGames);
    }
  } pages;
  struct Publishing {
    float initDelay = 0.3f;
    std::optional<float> privacyClosedDelay = 1.0f;  // after initialisation; none: never
    bool remoteConfigBeforeInit = true;
    float interstitialMinGap = 0.0f;
    template <class F>
    void Fields(F&& field) {
      field("initDelay", initDelay, kSeconds);
      field("privacyClosedDelay", privacyClosedDelay, kSeconds);
      field("remoteConfigBeforeInit", remoteConfigBeforeInit);
      field("interstitialMinGap", interstitialMinGap, kSeconds);
    }
  } publishing;
  Json remoteConfig = Json::object();  // class name -> field -> value
  AdTable rewarded;
  AdTable interstitial;
  AdTable banner;
  AdTable native;
  Json comment;  // free text for the file's readers

  template <class F>
  void Fields(F&& field) {
    field("channel", channel);
    field("userId", userId);
    field("appId", appId);
    field("boughtUserId", boughtUserId);
    field("switches", switches);
    field("config", config);
    field("serverParams", serverParams);
    field("gameConfig", gameConfig);
    field("exitDialog", exitDialog);
    field("pages", pages);
    field("publishing", publishing);
    field("remoteConfig", remoteConfig);
    field("rewarded", rewarded);
    field("interstitial", interstitial);
    field("banner", banner);
    field("native", native);
    field("comment", comment);
  }
};

// One value that could not be read: its JSON pointer and what was wrong.
using SettingsProblem = table::Problem;

// Reads a settings document. Each value that cannot be read is reported in
// `problems` and keeps its default.
StandInSettings ReadSettings(const Json& document, std::vector<SettingsProblem>& problems);

struct LoadedSettings {
  Json document;  // the built-in defaults with the file laid over them
  StandInSettings settings;
};
// The built-in defaults with the file at `path` laid over them (an empty path:
// the built-in defaults alone). Problems are logged, never fatal.
LoadedSettings LoadSettings(const std::string& path);
// The built-in defaults, parsed.
const Json& BuiltInDocument();

// Sets the dotted `key` of `document` to `value` (JSON, or else plain text),
// then checks the whole document. On a problem the document is left as it was
// and the problem is returned; on success the new settings are.
struct SettingChange {
  std::string error;  // empty on success
  std::optional<StandInSettings> settings;
};
SettingChange ApplySetting(Json& document, const std::string& key, const std::string& value);

// Objects merge key by key; every other value replaces.
void LayOver(Json& base, const Json& overlay);

}  // namespace dh::sdk
