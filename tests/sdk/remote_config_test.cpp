// Remote configuration objects by class and field: values of a fitting type
// replace the default, anything else keeps it with a warning naming the class,
// the field and the value.

#include <optional>
#include <vector>

#include "platform/sdk/publishing_sdk.h"
#include "sdk_fixture.h"

namespace dh::test {
namespace {

TEST_F(SdkTest, RemoteValuesReplaceDefaultsOnlyWhenTheyFit) {
  Install({{"remoteConfig",
            {{"TestConfig",
              {{"Count", 3},
               {"Fraction", 2.5},
               {"Flag", true},
               {"FlagAsNumber", 1},
               {"Speed", 2},
               {"CountAsText", "7"},
               {"Costs", {10, 20, 30}},
               {"BadCosts", {10, "x"}},
               {"NoCosts", nullptr},
               {"Huge", 1e12},
               {"HugeSpeed", 1e300}}}}}});
  const PublishingSdk& sdk = *PublishingSdk::Get();
  // The starting values differ from what a wrong conversion would give, so an unchanged variable
  // proves that the read left it alone. For example, cutting 2.5 down to an int would leave 2, not
  // -1.
  int count = -1, fromFraction = -1, fromText = -1, huge = -1;
  bool flag = false, flagFromNumber = false;
  float speed = 0.0f, hugeSpeed = 0.0f;
  // The noCosts list starts filled, so the later check can tell a null that leaves the default
  // alone from one that empties it.
  std::optional<std::vector<int>> costs, badCosts, noCosts = std::vector<int>{1};
  int absent = 42;

  EXPECT_TRUE(sdk.ReadRemoteConfig("TestConfig", "Count", count));
  EXPECT_FALSE(sdk.ReadRemoteConfig("TestConfig", "Fraction", fromFraction));
  EXPECT_TRUE(sdk.ReadRemoteConfig("TestConfig", "Flag", flag));
  EXPECT_FALSE(sdk.ReadRemoteConfig("TestConfig", "FlagAsNumber", flagFromNumber));
  // A whole number fits a float field, while the fraction above does not fit an int field.
  EXPECT_TRUE(sdk.ReadRemoteConfig("TestConfig", "Speed", speed));
  EXPECT_FALSE(sdk.ReadRemoteConfig("TestConfig", "CountAsText", fromText));
  EXPECT_TRUE(sdk.ReadRemoteConfig("TestConfig", "Costs", costs));
  // One wrong element rejects the whole list: the 10 before "x" is not delivered either, and
  // badCosts stays empty.
  EXPECT_FALSE(sdk.ReadRemoteConfig("TestConfig", "BadCosts", badCosts));
  EXPECT_FALSE(sdk.ReadRemoteConfig("TestConfig", "NoCosts", noCosts));  // null: none sent
  // 1e12 is a whole number but lies beyond the range of a 32-bit int, so it is refused rather than
  // wrapped.
  EXPECT_FALSE(sdk.ReadRemoteConfig("TestConfig", "Huge", huge));
  EXPECT_FALSE(sdk.ReadRemoteConfig("TestConfig", "HugeSpeed", hugeSpeed));  // beyond a float
  EXPECT_FALSE(sdk.ReadRemoteConfig("TestConfig", "Absent", absent));
  EXPECT_FALSE(sdk.ReadRemoteConfig("OtherConfig", "Count", absent));

  EXPECT_EQ(count, 3);
  EXPECT_EQ(fromFraction, -1);
  EXPECT_TRUE(flag);
  EXPECT_FALSE(flagFromNumber);
  EXPECT_EQ(speed, 2.0f);
  EXPECT_EQ(fromText, -1);
  EXPECT_EQ(costs, (std::vector<int>{10, 20, 30}));
  EXPECT_FALSE(badCosts);
  EXPECT_EQ(noCosts, (std::vector<int>{1}));
  EXPECT_EQ(huge, -1);
  EXPECT_EQ(hugeSpeed, 0.0f);
  EXPECT_EQ(absent, 42);

  // One warning per rejected value, naming it; absent values are silent.
  std::vector<std::string> rejected;
  // Calling rfind with position 0 matches only at the start of the line, so other warnings are
  // passed over.
  for (const std::string& line : warnings)
    if (line.rfind("Remote configuration", 0) == 0) rejected.push_back(line);
  // The six are Fraction, FlagAsNumber, CountAsText, BadCosts, Huge and HugeSpeed, in the order
  // they were read above, which is why index 0 is Fraction and index 2 is CountAsText. The null
  // NoCosts and the two absent reads add nothing.
  ASSERT_EQ(rejected.size(), 6u);
  EXPECT_NE(rejected[0].find("TestConfig.Fraction = 2.5"), std::string::npos) << rejected[0];
  EXPECT_NE(rejected[2].find("TestConfig.CountAsText = \"7\""), std::string::npos) << rejected[2];
}

TEST_F(SdkTest, ShippedRemoteConfigurationMatchesItsClasses) {
  Install();
  const PublishingSdk& sdk = *PublishingSdk::Get();
  // Both start below zero, so the range checks further down fail unless the reads really replace
  // them.
  int games = -1;
  float gap = -1.0f;
  EXPECT_TRUE(sdk.ReadRemoteConfig("CustomAdsConfig", "Interstitial_GamesBetween", games));
  EXPECT_TRUE(sdk.ReadRemoteConfig("CustomAdsConfig", "Interstitial_StaticGap", gap));
  EXPECT_GE(games, 0);
  EXPECT_GE(gap, 0.0f);

  // Changing a value while running is what the game reads next.
  EXPECT_EQ(sdks->Set("remoteConfig.CustomAdsConfig.Interstitial_GamesBetween", "5"), "");
  // The same SDK reference is read again without a new install, and the text "5" given to Set must
  // arrive as a number to fit the int.
  EXPECT_TRUE(sdk.ReadRemoteConfig("CustomAdsConfig", "Interstitial_GamesBetween", games));
  EXPECT_EQ(games, 5);
}

TEST_F(SdkTest, InitialisationAndPrivacySignalsFollowTheirDelays) {
  Install({{"publishing", {{"initDelay", 0.5}, {"privacyClosedDelay", 1.0}}}});
  PublishingSdk& sdk = *PublishingSdk::Get();
  int finished = 0, privacy = 0, late = 0;
  Connection a = sdk.OnInitialisationFinished([&] { ++finished; });
  Connection b = sdk.OnPrivacyClosed([&] { ++privacy; });
  Seconds(0.3);
  EXPECT_FALSE(sdk.IsInitialised());
  // This brings the total to about 0.6 seconds, past the 0.5 second initialisation delay but short
  // of the 1.0 second privacy delay.
  Seconds(0.3);
  EXPECT_TRUE(sdk.IsInitialised());
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(privacy, 0);
  // Subscribing after the fact still hears it, at the next frame.
  Connection c = sdk.OnInitialisationFinished([&] { ++late; });
  // The late subscriber is not called from inside the subscription itself; it has to wait for a
  // frame to run.
  EXPECT_EQ(late, 0);
  Frames(1);
  EXPECT_EQ(late, 1);
  Seconds(1.0);
  EXPECT_EQ(privacy, 1);
  // The long extra wait shows that each signal reaches its subscriber once and does not repeat.
  Seconds(5.0);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(late, 1);
  EXPECT_EQ(privacy, 1);
}

}  // namespace
}  // namespace dh::test
