#pragma once
// The one table of every key the game keeps in the player's key-value store.
// There is no save file and no schema version: each component reads and
// writes its own keys directly, with these literal names, at the moment a
// value changes; a fresh profile reads the defaults given here (kDefaults
// below lists them for the fixed keys). Booleans are int 1 (true) / 0.
// "Level" and "level" are two different keys. Counters are read-modify-write
// in one step on the main thread; inverted flags read true while the stored
// value is 0; key patterns are plain concatenation.
//
// Each constant: type, default, meaning (who writes it).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace dh::keys {

// int 0: current level, 0-based, shown + 1 (level completion +1; level step buttons keep 0..15)
inline constexpr const char* kLevel = "Level";
// int 0: second counter, only GameProperties.NextLevel advances it
inline constexpr const char* kLevelSecond = "level";
// float 0: money balance
inline constexpr const char* kMoney = "Money";
// int 0: gem balance (gem mode)
inline constexpr const char* kGems = "Gems";
// int 0: drill-length upgrade level (0 on level completion)
inline constexpr const char* kLong = "Long";
// int 0: fuel upgrade level (likewise)
inline constexpr const char* kOil = "Oil";
// int 0: power upgrade level (likewise)
inline constexpr const char* kPower = "Power";
// int 0: size upgrade level (likewise)
inline constexpr const char* kSize = "Size";
// int 0: 1 once the first launch has started its run
inline constexpr const char* kFirst = "First";
// int 0: returns to the menu so far
inline constexpr const char* kReturnFromGame = "Return_From_Game";
// int 0: runs started so far
inline constexpr const char* kStartTimeCount = "StartTimeCount";
// int, absent: level of the first try-a-skin offer; its existence matters
inline constexpr const char* kFirstOpenTry = "FirstOpenTry";
// int 0: the first-level interstitial was handled
inline constexpr const char* kFirstLevelInterProcessed = "FirstLevelInterProcessed";
// int 0: games since the last bonus level
inline constexpr const char* kBonusLevelGameCount = "bonus_level_game_count";
// int 0: bonus levels activated so far
inline constexpr const char* kBonusLevelNumberActivated = "bonus_level_number_activated";
// int 0: games played during onboarding
inline constexpr const char* kOnboardingGameCount = "onboarding_game_count";
// int 0: inverted, 0 while the sell point's first rewarded boost is due
inline constexpr const char* kSellFirstTimeRV = "Sell_First_Time_RV";
// int 0: inverted, 0 while the first rewarded booster is due
inline constexpr const char* kFirstTimeRVBoost = "First_Time_RV_Boost";
// int 1: sound on
inline constexpr const char* kSound = "Sound";
// int 1: vibration on
inline constexpr const char* kHaptic = "Haptic";
// int 0: the rate-us prompt was shown
inline constexpr const char* kRateUsShown = "RateUsShown";
// + item id: int 0, how many of that item the player owns
inline constexpr const char* kUnlockedPrefix = "Unlocked_";
// + "Skin" / "Upgrade": text "Default", id of the equipped item
inline constexpr const char* kEquipedPrefix = "Equiped_";
// mission id +: int 0, progress of that skin mission
inline constexpr const char* kMissionProgressSuffix = "_Progress";
// text "": skin a mission just unlocked, until shown or the next run
inline constexpr const char* kUnlockedItem = "Unlocked_Item";
// text, absent: last start of the mission controller (64-bit stamp)
inline constexpr const char* kSkinMissionDate = "Skin_Mission_Date";
// int 1: a new day began and its reward is pending
inline constexpr const char* kIsNewDay = "isNewDay";
// text, today 23:59:59 (written on first read): end of the current day
inline constexpr const char* kNextDayTime = "NextDayTime";
// int, absent: the length upgrade hint was shown (existence tested)
inline constexpr const char* kLongTor = "longTor";
// int, absent: likewise for fuel
inline constexpr const char* kOilTor = "oilTor";
// int, absent: likewise for power
inline constexpr const char* kPowTor = "powTor";
// int, absent: likewise for size
inline constexpr const char* kSizeTor = "sizeTor";
// int 1: still a new user for the channel's ad rules
inline constexpr const char* kIsNewUser = "isNewUser";
// text "": the red-envelope record as JSON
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
