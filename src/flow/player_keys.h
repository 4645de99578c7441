#pragma once
// The one table of every key the game keeps in the player's key-value store.
// There is no save file and no schema version: each component reads and
// writes its own keys directly, with these literal names, at the moment a
// value changes, and a fresh profile reads the defaults below.
//
// Booleans are int 1/0. "Level" and "level" are two different keys.
//
// | key                            | type | default        | meaning |
// |--------------------------------|------|----------------|-------------------------------------------|
// | "Level"                        | int  | 0              | current level, 0-based (shown as + 1)
// | | "level"                        | int  | 0              | second counter
// (GameProperties.NextLevel) | | "Money"                        | float| 0              | money
// balance                             | | "Gems"                         | int  | 0              |
// gem balance                               | | "Long" "Oil" "Power" "Size"    | int  | 0 | the
// four upgrade levels                   | | "First"                        | int  | 0 | 1 once the
// first launch started its run   | | "Return_From_Game"             | int  | 0              |
// returns to the menu so far                | | "StartTimeCount"               | int  | 0 | runs
// started so far                       | | "FirstOpenTry"                 | int  | absent         |
// level of the first try-a-skin offer       | | "FirstLevelInterProcessed"     | int  | 0 |
// first-level interstitial handled          | | "bonus_level_game_count"       | int  | 0 | games
// since the last bonus level          | | "bonus_level_number_activated" | int  | 0              |
// bonus levels activated so far             | | "onboarding_game_count"        | int  | 0 | games
// played during onboarding            | | "Sell_First_Time_RV"           | int  | 0              |
// inverted: 0 while the first boost is due  | | "First_Time_RV_Boost"          | int  | 0 |
// inverted: 0 while the first booster is due| | "Sound" / "Haptic"             | int  | 1 | sound /
// vibration on                      | | "RateUsShown"                  | int  | 0              |
// the rate-us prompt was shown              | | "Unlocked_" + item id          | int  | 0 | how
// many of that item the player owns     | | "Equiped_" + "Skin"/"Upgrade"  | text | "Default" | id
// of the equipped item of that type      | | mission id + "_Progress"       | int  | 0 | progress
// of that skin mission             | | "Unlocked_Item"                | text | empty          |
// skin a mission just unlocked              | | "Skin_Mission_Date"            | text | absent |
// last start of the mission controller      | | "isNewDay"                     | int  | 1 | a new
// day began, its reward pending       | | "NextDayTime"                  | text | today 23:59:59 |
// end of the current day (written on read)  | | "longTor" "oilTor" "powTor" "sizeTor" | int |
// absent | the upgrade hint was shown              | | "isNewUser"                    | int  | 1 |
// still a new user for the channel's ads    | | "HongbaoStarter.HongbaoData"   | text | empty | the
// red-envelope record (JSON)            |
//
// Counters are read-modify-write in one step on the main thread. Inverted
// flags read true while the stored value is 0. Key patterns are plain
// concatenation.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace dh::keys {

inline constexpr const char* kLevel = "Level";
inline constexpr const char* kLevelSecond = "level";
inline constexpr const char* kMoney = "Money";
inline constexpr const char* kGems = "Gems";
inline constexpr const char* kLong = "Long";
inline constexpr const char* kOil = "Oil";
inline constexpr const char* kPower = "Power";
inline constexpr const char* kSize = "Size";
inline constexpr const char* kFirst = "First";
inline constexpr const char* kReturnFromGame = "Return_From_Game";
inline constexpr const char* kStartTimeCount = "StartTimeCount";
inline constexpr const char* kFirstOpenTry = "FirstOpenTry";
inline constexpr const char* kFirstLevelInterProcessed = "FirstLevelInterProcessed";
inline constexpr const char* kBonusLevelGameCount = "bonus_level_game_count";
inline constexpr const char* kBonusLevelNumberActivated = "bonus_level_number_activated";
inline constexpr const char* kOnboardingGameCount = "onboarding_game_count";
inline constexpr const char* kSellFirstTimeRV = "Sell_First_Time_RV";
inline constexpr const char* kFirstTimeRVBoost = "First_Time_RV_Boost";
inline constexpr const char* kSound = "Sound";
inline constexpr const char* kHaptic = "Haptic";
inline constexpr const char* kRateUsShown = "RateUsShown";
inline constexpr const char* kUnlockedPrefix = "Unlocked_";
inline constexpr const char* kEquipedPrefix = "Equiped_";
inline constexpr const char* kMissionProgressSuffix = "_Progress";
inline constexpr const char* kUnlockedItem = "Unlocked_Item";
inline constexpr const char* kSkinMissionDate = "Skin_Mission_Date";
inline constexpr const char* kIsNewDay = "isNewDay";
inline constexpr const char* kNextDayTime = "NextDayTime";
inline constexpr const char* kLongTor = "longTor";
inline constexpr const char* kOilTor = "oilTor";
inline constexpr const char* kPowTor = "powTor";
inline constexpr const char* kSizeTor = "sizeTor";
inline constexpr const char* kIsNewUser = "isNewUser";
inline constexpr const char* kHongbaoData = "HongbaoStarter.HongbaoData";

inline std::string Unlocked(std::string_view itemId) {
  return std::string(kUnlockedPrefix) + std::string(itemId);
}
inline std::string Equiped(std::string_view itemTypeName) {
  return std::string(kEquipedPrefix) + std::string(itemTypeName);
}
inline std::string MissionProgress(std::string_view missionId) {
  return std::string(missionId) + kMissionProgressSuffix;
}

// A fixed key with the value a fresh profile reads (keys whose absence
// matters, and "NextDayTime" whose default depends on the day, are left out).
struct KeyDefault {
  const char* key;
  std::variant<int32_t, float, const char*> value;
};

inline constexpr std::array<KeyDefault, 26> kDefaults{{
    {kLevel, 0},
    {kLevelSecond, 0},
    {kMoney, 0.0f},
    {kGems, 0},
    {kLong, 0},
    {kOil, 0},
    {kPower, 0},
    {kSize, 0},
    {kFirst, 0},
    {kReturnFromGame, 0},
    {kStartTimeCount, 0},
    {kFirstLevelInterProcessed, 0},
    {kBonusLevelGameCount, 0},
    {kBonusLevelNumberActivated, 0},
    {kOnboardingGameCount, 0},
    {kSellFirstTimeRV, 0},
    {kFirstTimeRVBoost, 0},
    {kSound, 1},
    {kHaptic, 1},
    {kRateUsShown, 0},
    {"Equiped_Skin", "Default"},
    {"Equiped_Upgrade", "Default"},
    {kUnlockedItem, ""},
    {kIsNewDay, 1},
    {kIsNewUser, 1},
    {kHongbaoData, ""},
}};

}  // namespace dh::keys
