// The command-line flags that change SDK stand-in settings.

#include <gtest/gtest.h>

#include "app/options.h"

namespace dh::test {
namespace {

using Settings = std::vector<std::pair<std::string, std::string>>;

// One --ads flag expands into two settings, rewarded.default and interstitial.default, placed
// where the flag stood. The later --sdk-set therefore comes third, and its text is split at the
// first equals sign, so the value keeps the second: a=b.
TEST(SdkFlags, BecomeSettingsInTheirOrder) {
  std::string error;
  const auto options = app::ParseOptions({"--sdk", "my.json", "--ads", "fails", "--sdk-set",
                                          "serverParams.cp=a=b", "--channel", "vivo"},
                                         error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->sdkFile, "my.json");
  EXPECT_EQ(options->channel, "vivo");
  EXPECT_EQ(options->sdkSettings, (Settings{{"rewarded.default", "fails"},
                                            {"interstitial.default", "fails"},
                                            {"serverParams.cp", "a=b"}}));
}

// The joined form is split twice: the first equals sign ends the flag name, the next ends the key.
// Here --sdk-set comes before --ads, so its setting leads the list.
TEST(SdkFlags, TheOneArgumentFormTakesEverythingAfterTheFirstEquals) {
  std::string error;
  const auto options = app::ParseOptions(
      {"--sdk-set=serverParams.cp=a=b", "--sdk=my.json", "--ads=fails", "--profile=p"}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->sdkFile, "my.json");
  EXPECT_EQ(options->profileDir, "p");
  EXPECT_EQ(options->sdkSettings, (Settings{{"serverParams.cp", "a=b"},
                                            {"rewarded.default", "fails"},
                                            {"interstitial.default", "fails"}}));
  for (const char* bad : {"--headless=yes", "--sdk-set=cp", "--fast=1"})
    EXPECT_FALSE(app::ParseOptions({bad}, error)) << bad;
}

TEST(SdkFlags, MalformedSettingIsAnError) {
  // The first text has no equals sign and the second has an empty key. The error string is new in
  // each round, so one message cannot satisfy the check for the other.
  for (const char* bad : {"cp", "=30"}) {
    std::string error;
    EXPECT_FALSE(app::ParseOptions({"--sdk-set", bad}, error)) << bad;
    EXPECT_NE(error.find("KEY=VALUE"), std::string::npos) << error;
  }
  std::string error;
  // As the last argument, --ads has no value to take.
  EXPECT_FALSE(app::ParseOptions({"--ads"}, error));
}

}  // namespace
}  // namespace dh::test
