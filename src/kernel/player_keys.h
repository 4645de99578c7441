#pragma once
// The one table of every key the game keeps in the player's key-value store,
// and the only way the game reads and writes them. There is no save file and
// no schema version: each component reads and writes its own keys at the
// moment a value changes; nothing is cached. A fresh profile reads the
// defaults given here. Booleans are int 1 (true) / 0. "Level" and "level"
// are two different keys. Inverted flags read true while the stored value
// is 0; key patterns are plain concatenation (Unlocked, Equiped,
// MissionProgress below).
//
// Each number has the range a sane profile holds. A stored number outside it
// (or a float that is not finite) reads back clamped to the range, with one
// warning naming the key and the value; a float that is not a number reads
// as the default. The store itself keeps what it holds until the game next
// writes the key: reading never rewrites it. Add() never leaves the range, so
// counters cannot overflow.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

namespace dh::keys {

// A stored number: IntKey (32-bit whole number) or FloatKey (32-bit float).
template <class T>
class NumberKey {
 public:
  NumberKey(std::string name, T defaultValue, T min, T max)
      : _name(std::move(name)), _default(defaultValue), _min(min), _max(max) {}

  const std::string& Name() const { return _name; }
  T Default() const { return _default; }
  T Min() const { return _min; }
  T Max() const { return _max; }

  // The stored value within the range; the default when the key is absent
  // (or a float that is not a number is stored).
  T Get() const;
  void Set(T value) const;
  // Read, add, write back, staying within the range. A whole-number sum is
  // taken in 64 bits, so it cannot wrap; a float delta that is not finite
  // changes nothing (and is logged).
  void Add(std::conditional_t<std::is_integral_v<T>, int64_t, T> delta) const;
  bool Exists() const;

 private:
  std::string _name;
  T _default;
  T _min;
  T _max;
};

using IntKey = NumberKey<int32_t>;
using FloatKey = NumberKey<float>;
extern template class NumberKey<int32_t>;
extern template class NumberKey<float>;

// A stored text.
class TextKey {
 public:
  TextKey(std::string name, std::string defaultValue = "");

  const std::string& Name() const { return _name; }
  const std::string& Default() const { return _default; }

  std::string Get() const;
  // The stored text, or `fallback` when the key is absent (for defaults that
  // depend on the moment, such as the end of today).
  std::string Get(const std::string& fallback) const;
  void Set(const std::string& value) const;
  bool Exists() const;

 private:
  std::string _name;
  std::string _default;
};

// --- Ranges ---
inline constexpr int32_t kMaxCount = 1'000'000'000;  // counters that only grow
inline constexpr int32_t kMaxUpgradeLevel = 100;     // far beyond any price list
inline constexpr float kMaxBalance = 1.0e9f;         // money either way; whole units stay exact
inline constexpr int32_t kMaxGems = 1'000'000'000;

// --- The table: name, default, range; meaning (who writes it) ---

// current level, 0-based, shown + 1 (level completion +1; level step buttons keep 0..15)
inline const IntKey kLevel{"Level", 0, 0, kMaxCount};
// second level counter, only GameProperties.NextLevel advances it
inline const IntKey kLevelSecond{"level", 0, 0, kMaxCount};
// money balance; spending has no floor of its own, so it may go below 0
inline const FloatKey kMoney{"Money", 0.0f, -kMaxBalance, kMaxBalance};
// gem balance (gem mode)
inline const IntKey kGems{"Gems", 0, -kMaxGems, kMaxGems};
// the four incremental upgrade levels (0 on level completion)
inline const IntKey kLong{"Long", 0, 0, kMaxUpgradeLevel};
inline const IntKey kOil{"Oil", 0, 0, kMaxUpgradeLevel};
inline const IntKey kPower{"Power", 0, 0, kMaxUpgradeLevel};
inline const IntKey kSize{"Size", 0, 0, kMaxUpgradeLevel};
// 1 once the first launch has started its run
inline const IntKey kFirst{"First", 0, 0, 1};
// returns to the menu so far
inline const IntKey kReturnFromGame{"Return_From_Game", 0, 0, kMaxCount};
// runs started so far
inline const IntKey kStartTimeCount{"StartTimeCount", 0, 0, kMaxCount};
// absent until the first try-a-skin offer: the level it was shown at
inline const IntKey kFirstOpenTry{"FirstOpenTry", 0, 0, kMaxCount};
// 1 once the first-level interstitial was handled
inline const IntKey kFirstLevelInterProcessed{"FirstLevelInterProcessed", 0, 0, 1};
// games since the last bonus level
inline const IntKey kBonusLevelGameCount{"bonus_level_game_count", 0, 0, kMaxCount};
// bonus levels activated so far
inline const IntKey kBonusLevelNumberActivated{"bonus_level_number_activated", 0, 0, kMaxCount};
// games played during onboarding
inline const IntKey kOnboardingGameCount{"onboarding_game_count", 0, 0, kMaxCount};
// inverted: 0 while the sell point's first rewarded boost is due
inline const IntKey kSellFirstTimeRV{"Sell_First_Time_RV", 0, 0, 1};
// inverted: 0 while the first rewarded booster is due
inline const IntKey kFirstTimeRVBoost{"First_Time_RV_Boost", 0, 0, 1};
// sound on, vibration on
inline const IntKey kSound{"Sound", 1, 0, 1};
inline const IntKey kHaptic{"Haptic", 1, 0, 1};
// the rate-us prompt was shown
inline const IntKey kRateUsShown{"RateUsShown", 0, 0, 1};
// skin a mission just unlocked, until shown or the next run
inline const TextKey kUnlockedItem{"Unlocked_Item"};
// absent until the mission controller first starts: its last start (64-bit stamp)
inline const TextKey kSkinMissionDate{"Skin_Mission_Date"};
// a new day began and its reward is pending
inline const IntKey kIsNewDay{"isNewDay", 1, 0, 1};
// end of the current day; its owner writes today 23:59:59 on the first read
inline const TextKey kNextDayTime{"NextDayTime"};
// absent until the upgrade hint of that upgrade was shown (existence is what counts)
inline const IntKey kLongTor{"longTor", 0, 0, 1};
inline const IntKey kOilTor{"oilTor", 0, 0, 1};
inline const IntKey kPowTor{"powTor", 0, 0, 1};
inline const IntKey kSizeTor{"sizeTor", 0, 0, 1};
// still a new user for the channel's ad rules
inline const IntKey kIsNewUser{"isNewUser", 1, 0, 1};
// the red-envelope record as JSON
inline const TextKey kHongbaoData{"HongbaoStarter.HongbaoData"};
// absent unless a stored red-envelope record could not be read: that text, kept for recovery
inline const TextKey kHongbaoDataUnreadable{"HongbaoStarter.HongbaoData.unreadable"};

// --- Patterns ---

// How many of that item the player owns (0: locked).
IntKey Unlocked(std::string_view itemId);
// The id of the equipped item of a type ("Skin" or "Upgrade"); "Default" on a fresh profile.
TextKey Equiped(std::string_view itemTypeName);
// The progress of that skin mission.
IntKey MissionProgress(std::string_view missionId);

// The fixed keys whose fresh-profile value is their default (keys whose
// absence matters, and "NextDayTime" whose default depends on the day, are
// left out), for checks that a fresh profile reads them.
using AnyKey = std::variant<const IntKey*, const FloatKey*, const TextKey*>;
inline const std::array<AnyKey, 24> kFreshDefaults{
    &kLevel,
    &kLevelSecond,
    &kMoney,
    &kGems,
    &kLong,
    &kOil,
    &kPower,
    &kSize,
    &kFirst,
    &kReturnFromGame,
    &kStartTimeCount,
    &kFirstLevelInterProcessed,
    &kBonusLevelGameCount,
    &kBonusLevelNumberActivated,
    &kOnboardingGameCount,
    &kSellFirstTimeRV,
    &kFirstTimeRVBoost,
    &kSound,
    &kHaptic,
    &kRateUsShown,
    &kUnlockedItem,
    &kIsNewDay,
    &kIsNewUser,
    &kHongbaoData,
};

}  // namespace dh::keys
