// The game's remote configuration classes read through the publishing SDK
// stand-in: the shipped settings name only real fields, and a value set while
// running reaches the next read.

#include <set>

#include "kernel/remote_config.h"
#include "kernel/remote_config_reader.h"
#include "sdk/settings.h"
#include "sdk_fixture.h"

namespace dh::test {
namespace {

// Collects names by letting a default-built config visit its own fields. The trailing pack in the
// lambda swallows whatever else a field passes along, so fields with different numbers of
// arguments all fit.
template <class Config>
std::set<std::string> FieldNames() {
  std::set<std::string> names;
  Config config{};
  config.Fields([&](const char* name, auto&, auto&&...) { names.insert(name); });
  return names;
}

// Expands to one map entry per listed class, keyed by its `kClassName`.
template <class... Configs>
std::map<std::string, std::set<std::string>> ClassFields() {
  return {{Configs::kClassName, FieldNames<Configs>()}...};
}

TEST(SdkRemoteConfig, ShippedSettingsNameOnlyRealClassesAndFields) {
  // A new configuration class has to be added to this list along with its entry in the shipped
  // settings.
  const auto classes =
      ClassFields<ABTestConfig, ShopConfig, CameraConfig, HouseLevelConfig, OptimizationConfig,
                  BonusLevelConfig, TapControlConfig, WallGemsConfig, OnboardingConfig,
                  FSSoonerConfig, CustomAdsConfig>();
  const Json& shipped = sdk::BuiltInDocument()["remoteConfig"];
  for (const auto& [className, fields] : shipped.items()) {
    // Stops here for an unknown class, because `at` below would throw.
    ASSERT_TRUE(classes.contains(className)) << className;
    for (const auto& [field, value] : fields.items())
      EXPECT_TRUE(classes.at(className).contains(field)) << className << "." << field;
  }
  // Every shipped class was found above, so equal sizes mean the two sets match exactly.
  EXPECT_EQ(shipped.size(), classes.size()) << "every class has an entry to edit";
}

TEST_F(SdkTest, GameReadsRemoteValuesThroughTheInstalledSdk) {
  Install({{"remoteConfig", {{"BonusLevelConfig", {{"IsEnabled", true}}}}}});
  EXPECT_TRUE(FetchRemoteConfig<BonusLevelConfig>().IsEnabled);

  // The setting itself is accepted; the value is turned down later, on reading, where the field
  // falls back to its default and a warning names it.
  EXPECT_EQ(sdks->Set("remoteConfig.BonusLevelConfig.GamesBetweenBonusLevels", "-2"), "");
  // Cleared so that the count below covers this one read.
  warnings.clear();
  const BonusLevelConfig read = FetchRemoteConfig<BonusLevelConfig>();
  EXPECT_EQ(read.GamesBetweenBonusLevels, BonusLevelConfig{}.GamesBetweenBonusLevels);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("GamesBetweenBonusLevels"), std::string::npos) << warnings[0];

  sdks.reset();
  EXPECT_FALSE(FetchRemoteConfig<BonusLevelConfig>().IsEnabled) << "no SDK: the defaults";
}

}  // namespace
}  // namespace dh::test
