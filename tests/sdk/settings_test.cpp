// Settings: the shipped defaults, malformed files, overrides and changes
// while running.

#include <fstream>
#include <sstream>

#include "platform/sdk/channel_sdk.h"
#include "sdk/settings.h"
#include "sdk_fixture.h"

namespace dh::test {
namespace {

using sdk::StandInSettings;

// Matches a part of the line, so tests can check the path or the reason without fixing the full
// wording. An empty list gives false.
bool AnyWarningContains(const std::vector<std::string>& lines, const std::string& part) {
  for (const auto& line : lines)
    if (line.find(part) != std::string::npos) return true;
  return false;
}

// The two documents are compared as parsed JSON, so spacing in the file does not matter but a
// differing value does. A change to the built-in defaults therefore needs the same change in the
// shipped file.
TEST(SdkSettings, ShippedFileIsTheBuiltInDefaultsAndReadsCleanly) {
  std::ifstream in(std::string(std::getenv("DRILLHEAD_ASSETS")) + "/sdk/standin.json");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(Json::parse(text.str()), sdk::BuiltInDocument());

  std::vector<sdk::SettingsProblem> problems;
  const StandInSettings s = sdk::ReadSettings(sdk::BuiltInDocument(), problems);
  // The text after << is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(problems.empty()) << problems.front().path << ": " << problems.front().message;
  // Every position the game uses is configured, with its kind.
  for (const char* video :
       {"home_mfzs", "shop_mfzs", "skin_mfzs", "fast_mfzs", "buff_mfzs", "dj_mfzs", "double_mfzs"})
    EXPECT_NE(s.rewarded.Find(video), nullptr) << video;
  for (const char* plaque :
       {"game_win", "level_up", "game_fail", "level_fail", "exit_game", "level_win"})
    EXPECT_NE(s.interstitial.Find(plaque), nullptr) << plaque;
  EXPECT_NE(s.native.Find("load_msg"), nullptr);
  EXPECT_NE(s.native.Find("mini_video"), nullptr);
  EXPECT_NE(s.banner.Find("banner"), nullptr);
}

TEST_F(SdkTest, MalformedFileFallsBackToTheBuiltInDefaults) {
  sdk::StandInOptions options = Options();
  // The object is cut off after a comma. Its channel entry is complete but must not be used: the
  // check below expects the built-in channel, since a file that fails to parse is dropped as a
  // whole.
  options.settingsFile = WriteSettings("{\"channel\": \"vivo\", ");
  sdks = sdk::InstallStandIns(*engine, options);
  EXPECT_TRUE(AnyWarningContains(warnings, "not valid JSON"));
  EXPECT_EQ(ChannelSdk::Get()->Channel(), sdk::BuiltInDocument()["channel"]);
  EXPECT_TRUE(ChannelSdk::Get()->IsAdReady("dj_mfzs"));
}

TEST_F(SdkTest, MissingFileFallsBackToTheBuiltInDefaults) {
  sdk::StandInOptions options = Options();
  // The fixture empties the profile directory before each test, so this file cannot be left over
  // from an earlier run.
  options.settingsFile = (profile / "absent.json").string();
  sdks = sdk::InstallStandIns(*engine, options);
  EXPECT_TRUE(AnyWarningContains(warnings, "could not be read"));
  EXPECT_TRUE(ChannelSdk::Get()->IsAdReady("dj_mfzs"));
}

TEST_F(SdkTest, AFileThatNeverEndsIsRefusedAtTheLimit) {
  sdk::StandInOptions options = Options();
  // This device delivers zero bytes without end, so the size limit has to apply while reading.
  // Loading everything first and measuring it afterwards would never finish.
  options.settingsFile = "/dev/zero";
  sdks = sdk::InstallStandIns(*engine, options);
  EXPECT_TRUE(AnyWarningContains(warnings, "larger than"));
  EXPECT_EQ(ChannelSdk::Get()->Channel(), sdk::BuiltInDocument()["channel"]);
}

TEST_F(SdkTest, WrongValuesAreLoggedAndKeepTheirBuiltInValues) {
  // Two usable values, the channel and ready, are mixed with four bad entries: text for a number,
  // a negative delay, a number too large for a float, and an unknown key.
  Install({{"channel", "vivo"},
           {"rewarded", {{"dj_mfzs", {{"latency", "soon"}, {"ready", false}}}}},
           {"gameConfig", {{"delay", -1}}},
           {"exitDialog", {{"latency", 1e300}}},  // beyond what a float holds
           {"nonsense", 1}});
  const StandInSettings& s = sdks->Settings();
  EXPECT_EQ(s.channel, "vivo");
  EXPECT_FALSE(s.rewarded.Find("dj_mfzs")->ready);  // the good value next to a bad one applies
  // The rejected latency takes the value of the fallback entry for rewarded ads, not zero.
  EXPECT_EQ(s.rewarded.Find("dj_mfzs")->latency, s.rewarded.fallback.latency);
  EXPECT_EQ(s.gameConfig.delay, sdk::BuiltInDocument()["gameConfig"]["delay"].get<float>());
  EXPECT_TRUE(AnyWarningContains(warnings, "/rewarded/dj_mfzs/latency"));
  EXPECT_TRUE(AnyWarningContains(warnings, "/gameConfig/delay"));
  EXPECT_TRUE(AnyWarningContains(warnings, "/exitDialog/latency"));
  EXPECT_TRUE(AnyWarningContains(warnings, "/nonsense: unknown key"));
}

TEST_F(SdkTest, UnknownKeyWithASlashLeavesTheGoodValueItNames) {
  // "gameConfig/delay" read as a path would name the good delay beside it.
  Install({{"gameConfig", {{"delay", 7}}}, {"gameConfig/delay", 1}});
  EXPECT_EQ(sdks->Settings().gameConfig.delay, 7.0f);
  // Warnings write keys as JSON Pointer paths, where a slash inside a key becomes ~1. The odd key
  // thus reads /gameConfig~1delay and cannot be mistaken for /gameConfig/delay, whose value 7
  // stays in force.
  EXPECT_TRUE(AnyWarningContains(warnings, "/gameConfig~1delay: unknown key"));
}

TEST_F(SdkTest, ChannelOptionOverridesTheFile) {
  Install({{"channel", "vivo"}}, "oppo");
  EXPECT_EQ(ChannelSdk::Get()->Channel(), "oppo");
  // A later change of another key keeps the override.
  EXPECT_EQ(sdks->Set("userId", "42"), "");
  EXPECT_EQ(ChannelSdk::Get()->Channel(), "oppo");
  EXPECT_EQ(ChannelSdk::Get()->UserId(), "42");
}

TEST_F(SdkTest, CommandLineOverridesApplyInOrderAndABadOneIsSkipped) {
  sdk::StandInOptions options = Options({{"channel", "vivo"}});
  options.channel = "oppo";
  // The channel is given three times: vivo in the file, oppo as the option and opposd here, and
  // the last one wins. It stands after the bad latency to show that a skipped override does not
  // stop those behind it.
  options.overrides = {{"rewarded.default.outcome", "fails"},
                       {"serverParams.cp", "12"},
                       {"rewarded.default.latency", "never"},
                       {"channel", "opposd"}};
  sdks = sdk::InstallStandIns(*engine, options);
  const StandInSettings& s = sdks->Settings();
  // Named entries start from the default, so they follow it.
  EXPECT_EQ(s.rewarded.For("dj_mfzs").outcome, AdOutcome::Fails);
  // Server parameters stay text, even when they look like numbers.
  EXPECT_EQ(s.serverParams.at("cp"), "12");
  EXPECT_EQ(s.rewarded.fallback.latency,
            sdk::BuiltInDocument()["rewarded"]["default"]["latency"].get<float>());
  EXPECT_TRUE(AnyWarningContains(warnings, "rewarded.default.latency"));
  EXPECT_EQ(ChannelSdk::Get()->Channel(), "opposd");
}

TEST_F(SdkTest, SettingsChangeWhileRunningByDottedKey) {
  Install();
  struct Case {
    const char* key;
    const char* value;
    std::function<bool(const StandInSettings&)> holds;
  };
  // The cases run in this order on the same settings, and their effects add up. A key that names a
  // whole ad entry takes a single word: "fail" changes its outcome and "not_ready" clears its
  // ready flag. A longer key changes one field.
  const Case cases[] = {
      {"channel", "sucai", [](auto& s) { return s.channel == "sucai"; }},
      {"rewarded.dj_mfzs", "fail",
       [](auto& s) { return s.rewarded.Find("dj_mfzs")->outcome == AdOutcome::Fails; }},
      {"rewarded.dj_mfzs", "not_ready", [](auto& s) { return !s.rewarded.Find("dj_mfzs")->ready; }},
      {"rewarded.dj_mfzs.latency", "2.5",
       [](auto& s) { return s.rewarded.Find("dj_mfzs")->latency == 2.5f; }},
      {"interstitial.Boost_Missile", "closed_early",
       [](auto& s) {
         return s.interstitial.For("Boost_Missile").outcome == AdOutcome::ClosedEarly;
       }},
      {"serverParams.cp", "30", [](auto& s) { return s.serverParams.at("cp") == "30"; }},
      {"remoteConfig.ABTestConfig.NewInput", "false",
       [](auto& s) { return s.remoteConfig["ABTestConfig"]["NewInput"] == false; }},
  };
  for (const Case& c : cases) {
    // Set reports success with an empty string and a refusal with a message.
    EXPECT_EQ(sdks->Set(c.key, c.value), "") << c.key;
    EXPECT_TRUE(c.holds(sdks->Settings())) << c.key << " " << c.value;
  }
  // The earlier outcome survives a later change of the same entry's latency.
  EXPECT_FALSE(sdks->Settings().rewarded.Find("dj_mfzs")->ready);
  // The outcome dates from the second case; neither "not_ready" nor the new latency has reset it.
  EXPECT_EQ(sdks->Settings().rewarded.Find("dj_mfzs")->outcome, AdOutcome::Fails);
}

TEST_F(SdkTest, RejectedChangeLeavesTheSettingsAsTheyWere) {
  Install();
  // This is a copy, so later changes to the live document cannot alter it.
  const Json before = sdks->SettingsDocument();
  // The first pair is spelled out to give the list its element type. The cases are text for a
  // number, an unknown word, a value the key does not accept, a field below a plain text value, an
  // unknown key and an empty path part.
  for (auto [key, value] : {std::pair{"rewarded.dj_mfzs.latency", "abc"},
                            {"rewarded.dj_mfzs", "sometimes"},
                            {"gameConfig.success", "7"},
                            {"channel.name", "oppo"},
                            {"colour", "blue"},
                            {"rewarded..latency", "1"}})
    EXPECT_NE(sdks->Set(key, value), "") << key;
  EXPECT_EQ(sdks->SettingsDocument(), before);
}

TEST_F(SdkTest, ASettingThatIsNotUtf8IsRefusedOrKeptButNeverFatal) {
  Install();
  // The byte 0xFF cannot occur in valid UTF-8. This key refuses it, while the two below accept it.
  EXPECT_NE(sdks->Set("gameConfig.success", "\xff"), "");
  EXPECT_EQ(sdks->Set("userId", "id\xff"), "");
  EXPECT_EQ(sdks->Set("remoteConfig.ABTestConfig.NewInput", "\xff"), "");
  // When the document is written out, the bad byte appears as EF BF BD, the UTF-8 form of the
  // replacement character U+FFFD.
  EXPECT_NE(DumpJson(sdks->SettingsDocument()).find("id\xEF\xBF\xBD"), std::string::npos);
}

}  // namespace
}  // namespace dh::test
