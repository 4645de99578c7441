// Remote configuration: every value that fits replaces its default; every
// value that does not keeps the default and is logged by class, field and value.

#include <string>

#include <gtest/gtest.h>

#include "kernel/remote_config_reader.h"
#include "support/test_engine.h"

namespace dh {
namespace {

// Remote values from a document of class name -> field -> value.
RemoteValueSource ValuesFrom(Json document) {
  return [document](const std::string& className, const std::string& field) -> std::optional<Json> {
    if (!document.contains(className) || !document[className].contains(field)) return std::nullopt;
    return document[className][field];
  };
}

template <class Config>
Config Read(const char* field, const Json& value) {
  return ReadRemoteConfig<Config>(ValuesFrom({{Config::kClassName, {{field, value}}}}));
}

class RemoteConfigTest : public test::EngineTest {};

TEST_F(RemoteConfigTest, WithoutRemoteValuesEveryFieldHoldsItsDefault) {
  const auto ab = ReadRemoteConfig<ABTestConfig>({});
  EXPECT_TRUE(ab.NewInput);
  EXPECT_FALSE(ab.RVStartBoost);
  EXPECT_EQ(ab.MovementSpeedMultiplier, 1.0f);
  const auto shop = ReadRemoteConfig<ShopConfig>(ValuesFrom(Json::object()));
  EXPECT_TRUE(shop.SkinShop && shop.UpgradeShop && shop.ShopMissions);
  EXPECT_FALSE(shop.LengthUpgrades.has_value());
  const auto camera = ReadRemoteConfig<CameraConfig>({});
  EXPECT_EQ(camera.x, 0.0f);
  EXPECT_EQ(camera.y, 2.5f);
  EXPECT_EQ(camera.z, -12.0f);
  EXPECT_TRUE(ReadRemoteConfig<OptimizationConfig>({}).IsEnabled);
  EXPECT_EQ(ReadRemoteConfig<WallGemsConfig>({}).GemsValueMultiplier, 1.0f);
  EXPECT_EQ(ReadRemoteConfig<CustomAdsConfig>({}).Interstitial_GamesBetween, 3);
  EXPECT_EQ(ReadRemoteConfig<CustomAdsConfig>({}).Interstitial_StaticGap, 30.0f);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(RemoteConfigTest, ValuesThatFitReplaceTheDefaults) {
  const Json document = {
      {"ABTestConfig", {{"NewInput", false}, {"MovementSpeedMultiplier", "1.5"}}},
      {"ShopConfig", {{"SkinShop", "FALSE"}, {"FuelUpgrades", {10, 20, 40}}}},
      {"CameraConfig", {{"z", -20}}},
      {"BonusLevelConfig", {{"IsEnabled", true}, {"GamesBetweenBonusLevels", "4"}}},
      {"WallGemsConfig", {{"GemsValueMultiplier", 0}}},
      {"CustomAdsConfig", {{"Interstitial_GamesBetween", 5.0}}},
  };
  const auto ab = ReadRemoteConfig<ABTestConfig>(ValuesFrom(document));
  EXPECT_FALSE(ab.NewInput);
  EXPECT_EQ(ab.MovementSpeedMultiplier, 1.5f);
  const auto shop = ReadRemoteConfig<ShopConfig>(ValuesFrom(document));
  EXPECT_FALSE(shop.SkinShop);
  EXPECT_EQ(shop.FuelUpgrades, (std::vector<int32_t>{10, 20, 40}));
  EXPECT_EQ(ReadRemoteConfig<CameraConfig>(ValuesFrom(document)).z, -20.0f);
  const auto bonus = ReadRemoteConfig<BonusLevelConfig>(ValuesFrom(document));
  EXPECT_TRUE(bonus.IsEnabled);
  EXPECT_EQ(bonus.GamesBetweenBonusLevels, 4);
  EXPECT_EQ(ReadRemoteConfig<WallGemsConfig>(ValuesFrom(document)).GemsValueMultiplier, 0.0f);
  EXPECT_EQ(ReadRemoteConfig<CustomAdsConfig>(ValuesFrom(document)).Interstitial_GamesBetween, 5);
  EXPECT_TRUE(warnings.empty());
}

struct BadValue {
  const char* className;
  const char* field;
  Json value;
};

// Reads one bad value through its class and reports whether the field kept its default.
bool KeepsDefault(const BadValue& bad) {
  const std::string c = bad.className;
  const std::string f = bad.field;
  auto source = ValuesFrom({{c, {{f, bad.value}}}});
  if (c == "ABTestConfig") {
    const auto read = ReadRemoteConfig<ABTestConfig>(source);
    return f == "NewInput" ? read.NewInput : read.MovementSpeedMultiplier == 1.0f;
  }
  if (c == "ShopConfig") return !ReadRemoteConfig<ShopConfig>(source).LengthUpgrades.has_value();
  if (c == "CameraConfig") {
    const auto read = ReadRemoteConfig<CameraConfig>(source);
    return read.x == 0.0f && read.y == 2.5f && read.z == -12.0f;
  }
  if (c == "WallGemsConfig")
    return ReadRemoteConfig<WallGemsConfig>(source).GemsValueMultiplier == 1.0f;
  if (c == "BonusLevelConfig")
    return ReadRemoteConfig<BonusLevelConfig>(source).GamesBetweenBonusLevels == 0;
  if (c == "OptimizationConfig") return ReadRemoteConfig<OptimizationConfig>(source).IsEnabled;
  if (c == "CustomAdsConfig") {
    const auto read = ReadRemoteConfig<CustomAdsConfig>(source);
    return read.Interstitial_GamesBetween == 3 && read.Interstitial_StaticGap == 30.0f;
  }
  ADD_FAILURE() << "no reader for " << c;
  return false;
}

TEST_F(RemoteConfigTest, AValueThatDoesNotFitKeepsTheDefaultAndIsLogged) {
  const BadValue cases[] = {
      {"ABTestConfig", "NewInput", 0},                         // a number for a flag
      {"ABTestConfig", "NewInput", "yes"},                     // unreadable flag text
      {"OptimizationConfig", "IsEnabled", Json::array()},      // a list for a flag
      {"ABTestConfig", "MovementSpeedMultiplier", "fast"},     // unreadable number text
      {"ABTestConfig", "MovementSpeedMultiplier", "1.5x"},     // trailing rubbish
      {"ABTestConfig", "MovementSpeedMultiplier", "nan"},      // not a finite number
      {"ABTestConfig", "MovementSpeedMultiplier", -2},         // below zero
      {"CameraConfig", "y", true},                             // a flag for a number
      {"CameraConfig", "y", 1e300},                            // beyond a 32-bit float
      {"BonusLevelConfig", "GamesBetweenBonusLevels", -1},     // a negative count of games
      {"BonusLevelConfig", "GamesBetweenBonusLevels", 2.5},    // a fraction of a game
      {"BonusLevelConfig", "GamesBetweenBonusLevels", 5e9},    // beyond a 32-bit int
      {"BonusLevelConfig", "GamesBetweenBonusLevels", ""},     // empty text
      {"CustomAdsConfig", "Interstitial_GamesBetween", "-3"},  // negative, as text
      {"CustomAdsConfig", "Interstitial_StaticGap", -30},      // a negative delay
      {"ShopConfig", "LengthUpgrades", 100},                   // not a list
      {"ShopConfig", "LengthUpgrades", {10, "x", 30}},         // an unreadable element
      {"ShopConfig", "LengthUpgrades", {10, -20}},             // a negative cost
      // Values of the right type that would make the game unplayable:
      {"ABTestConfig", "MovementSpeedMultiplier", 1e30},   // the head flies through blocks
      {"ABTestConfig", "MovementSpeedMultiplier", 0},      // the head never moves
      {"CameraConfig", "z", 1e38},                         // behind the wall, far away
      {"CameraConfig", "x", -500},                         // far beside the level
      {"WallGemsConfig", "GemsValueMultiplier", 1e9},      // a gem worth a fortune
      {"CustomAdsConfig", "Interstitial_StaticGap", 1e7},  // months between ads
      {"BonusLevelConfig", "GamesBetweenBonusLevels", 100000},
      {"ShopConfig", "LengthUpgrades", Json(std::vector<int>(101, 10))},  // 101 arm models
  };
  for (const BadValue& bad : cases) {
    warnings.clear();
    SCOPED_TRACE(std::string(bad.className) + "." + bad.field + " = " + bad.value.dump());
    EXPECT_TRUE(KeepsDefault(bad));
    ASSERT_EQ(warnings.size(), 1u);
    const std::string& line = warnings.front();
    EXPECT_NE(line.find(std::string(bad.className) + "." + bad.field), std::string::npos) << line;
    EXPECT_NE(line.find(bad.value.dump().substr(0, 40)), std::string::npos)
        << line;  // shown cut short
  }
}

TEST_F(RemoteConfigTest, TextThatIsNotUtf8IsRefusedLikeAnyOtherBadValue) {
  const auto ab = Read<ABTestConfig>("NewInput", std::string("\xff\xfe"));
  EXPECT_TRUE(ab.NewInput);
  const auto shop = Read<ShopConfig>("FuelUpgrades", Json::array({10, std::string("x\xff")}));
  EXPECT_FALSE(shop.FuelUpgrades.has_value());
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("\"\xEF\xBF\xBD\xEF\xBF\xBD\""), std::string::npos) << warnings[0];
}

TEST_F(RemoteConfigTest, ABadFieldLeavesTheOtherFieldsOfItsClassRead) {
  const auto camera = ReadRemoteConfig<CameraConfig>(
      ValuesFrom({{"CameraConfig", {{"x", 1}, {"y", "high"}, {"z", -30}}}}));
  EXPECT_EQ(camera.x, 1.0f);
  EXPECT_EQ(camera.y, 2.5f);
  EXPECT_EQ(camera.z, -30.0f);
}

}  // namespace
}  // namespace dh
