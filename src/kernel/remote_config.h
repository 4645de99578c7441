#pragma once
// The remote configuration objects: plain data with their construction
// defaults, which hold whenever the publishing SDK has no value for a field.
// Each class lists its fields once (Fields) so that the remote reader can
// fill and check them by name. Every number has the range in which the game
// stays playable; a server value outside it keeps the default. RemoteConfig
// (below) holds the process-wide slots every subsystem reads.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/table_reader.h"

namespace dh {

namespace remote_ranges {
// A count of games or levels between two events.
inline constexpr table::Range kGames{0, 1000};
// A delay or gap between interstitials, in seconds: up to an hour.
inline constexpr table::Range kSeconds{0, 3600};
// An upgrade price list: up to 100 levels of prices the shop can show.
inline constexpr table::Range kPrice{0, 1'000'000'000};
inline constexpr table::Length kPriceLevels{0, 100};
}  // namespace remote_ranges

struct ABTestConfig {
  static constexpr const char* kClassName = "ABTestConfig";
  bool NewInput = true;
  bool RVStartBoost = false;
  bool Boosters = false;
  float MovementSpeedMultiplier = 1.0f;
  bool MultiplierButton = false;
  bool RVBoosters = false;
  bool UpgradeRV = false;

  template <class F>
  void Fields(F&& field) {
    field("NewInput", NewInput);
    field("RVStartBoost", RVStartBoost);
    field("Boosters", Boosters);
    // The head's speed: beyond tenfold it flies through blocks without breaking them.
    field("MovementSpeedMultiplier", MovementSpeedMultiplier, table::Range{0.1, 10});
    field("MultiplierButton", MultiplierButton);
    field("RVBoosters", RVBoosters);
    field("UpgradeRV", UpgradeRV);
  }
};

struct ShopConfig {
  static constexpr const char* kClassName = "ShopConfig";
  bool SkinShop = true;
  bool UpgradeShop = true;
  bool ShopMissions = true;
  // When present and not empty, replace the cost table of that upgrade.
  std::optional<std::vector<int32_t>> LengthUpgrades;
  std::optional<std::vector<int32_t>> FuelUpgrades;
  std::optional<std::vector<int32_t>> PowerUpgrades;
  std::optional<std::vector<int32_t>> SizeUpgrades;

  template <class F>
  void Fields(F&& field) {
    field("SkinShop", SkinShop);
    field("UpgradeShop", UpgradeShop);
    field("ShopMissions", ShopMissions);
    using namespace remote_ranges;
    field("LengthUpgrades", LengthUpgrades, kPrice, kPriceLevels);
    field("FuelUpgrades", FuelUpgrades, kPrice, kPriceLevels);
    field("PowerUpgrades", PowerUpgrades, kPrice, kPriceLevels);
    field("SizeUpgrades", SizeUpgrades, kPrice, kPriceLevels);
  }
};

struct CameraConfig {
  static constexpr const char* kClassName = "CameraConfig";
  float x = 0.0f;
  float y = 2.5f;
  float z = -12.0f;

  template <class F>
  void Fields(F&& field) {
    // The camera's resting place: in front of the wall (z < 0) and near
    // enough to frame the excavator and the first rows of the picture.
    field("x", x, table::Range{-20, 20});
    field("y", y, table::Range{-20, 20});
    field("z", z, table::Range{-60, -1});
  }
};

struct HouseLevelConfig {
  static constexpr const char* kClassName = "HouseLevelConfig";
  bool IsEnabled = false;

  template <class F>
  void Fields(F&& field) {
    field("IsEnabled", IsEnabled);
  }
};

struct OptimizationConfig {
  static constexpr const char* kClassName = "OptimizationConfig";
  bool IsEnabled = true;

  template <class F>
  void Fields(F&& field) {
    field("IsEnabled", IsEnabled);
  }
};

struct BonusLevelConfig {
  static constexpr const char* kClassName = "BonusLevelConfig";
  bool IsEnabled = false;
  int32_t GamesBetweenBonusLevels = 0;

  template <class F>
  void Fields(F&& field) {
    field("IsEnabled", IsEnabled);
    field("GamesBetweenBonusLevels", GamesBetweenBonusLevels, remote_ranges::kGames);
  }
};

struct TapControlConfig {
  static constexpr const char* kClassName = "TapControlConfig";
  bool IsEnabled = false;

  template <class F>
  void Fields(F&& field) {
    field("IsEnabled", IsEnabled);
  }
};

struct WallGemsConfig {
  static constexpr const char* kClassName = "WallGemsConfig";
  bool IsEnabled = false;
  float GemsValueMultiplier = 1.0f;  // 0: each gem sold adds one to the gem balance

  template <class F>
  void Fields(F&& field) {
    field("IsEnabled", IsEnabled);
    field("GemsValueMultiplier", GemsValueMultiplier, table::Range{0, 1000});
  }
};

struct OnboardingConfig {
  static constexpr const char* kClassName = "OnboardingConfig";
  bool IsEnabled = false;

  template <class F>
  void Fields(F&& field) {
    field("IsEnabled", IsEnabled);
  }
};

struct FSSoonerConfig {
  static constexpr const char* kClassName = "FSSoonerConfig";
  bool IsEnabled = false;

  template <class F>
  void Fields(F&& field) {
    field("IsEnabled", IsEnabled);
  }
};

// Interstitial pacing, read directly by the ad pacing (not a Preloader slot).
struct CustomAdsConfig {
  static constexpr const char* kClassName = "CustomAdsConfig";
  float Interstitial_StaticGap = 30.0f;  // seconds
  float Interstitial_DynamicGap = 30.0f;
  float Interstitial_FirstLevelStartDelay = 30.0f;
  float Interstitial_DefStartDelay = 30.0f;
  int32_t Interstitial_GamesBetween = 3;

  template <class F>
  void Fields(F&& field) {
    using namespace remote_ranges;
    field("Interstitial_StaticGap", Interstitial_StaticGap, kSeconds);
    field("Interstitial_DynamicGap", Interstitial_DynamicGap, kSeconds);
    field("Interstitial_FirstLevelStartDelay", Interstitial_FirstLevelStartDelay, kSeconds);
    field("Interstitial_DefStartDelay", Interstitial_DefStartDelay, kSeconds);
    field("Interstitial_GamesBetween", Interstitial_GamesBetween, kGames);
  }
};

// The current remote configuration, one object per class, shared by the
// whole process and read at the moment of use; each is only ever replaced as
// a whole. The start-up scene's Preloader fills them (they are its static
// slots); until then, and for good when the game scene is opened on its own,
// they hold the construction defaults.
struct RemoteConfig {
  static inline dh::ABTestConfig ABTestConfig{};
  static inline dh::ShopConfig ShopConfig{};
  static inline dh::CameraConfig CameraConfig{};
  static inline dh::HouseLevelConfig HouseLevelConfig{};
  static inline dh::OptimizationConfig OptimizationConfig{};
  static inline dh::BonusLevelConfig BonusLevelConfig{};
  static inline dh::TapControlConfig TapControlConfig{};
  static inline dh::WallGemsConfig WallGemsConfig{};
  static inline dh::OnboardingConfig OnboardingConfig{};
  static inline dh::FSSoonerConfig FSSoonerConfig{};

  // Puts every slot back to its construction defaults (tests, fresh runs).
  static void ResetConfiguration() {
    ABTestConfig = {};
    ShopConfig = {};
    CameraConfig = {};
    HouseLevelConfig = {};
    OptimizationConfig = {};
    BonusLevelConfig = {};
    TapControlConfig = {};
    WallGemsConfig = {};
    OnboardingConfig = {};
    FSSoonerConfig = {};
  }
};

}  // namespace dh
