#pragma once
// Buying the four incremental upgrades (length, fuel, power, size) with
// money: the operations the shop's upgrade buttons stand on, and that the
// autoplay bot buys through. Levels live only in the store.

#include <array>
#include <cstdint>
#include <vector>

#include "kernel/player_keys.h"

namespace dh {

class UpgradeCosts;
class Upgrade;

enum class IncrementalUpgrade : int32_t { Length = 0, Fuel = 1, Power = 2, Size = 3 };

inline constexpr std::array<IncrementalUpgrade, 4> kIncrementalUpgrades{
    IncrementalUpgrade::Length, IncrementalUpgrade::Fuel, IncrementalUpgrade::Power,
    IncrementalUpgrade::Size};

class UpgradePurchase {
 public:
  // "Long", "Oil", "Power", "Size".
  static const keys::IntKey& LevelKey(IncrementalUpgrade upgrade);
  static int32_t Level(IncrementalUpgrade upgrade) { return LevelKey(upgrade).Get(); }

  // The price list the shop shows: fuel's continues its last step by one
  // level per permanent tank unit owned (in the permanent-upgrade shop mode).
  static std::vector<int32_t> Costs(const UpgradeCosts& costs, IncrementalUpgrade upgrade);
  // The price of the next level, or -1 at the maximum.
  static int32_t Price(const UpgradeCosts& costs, IncrementalUpgrade upgrade);

  // One level bought with money: "Money" less the price (left to the store's
  // next commit), the level + 1, length's mission progress, then the
  // excavator rebuilt for the new level. No balance check: the shop's money
  // buttons are usable only when the balance suffices.
  static void BuyWithMoney(IncrementalUpgrade upgrade, int32_t price, Upgrade* excavator);

  // Level completion: "Size", "Power", "Oil" and "Long" back to 0, in that
  // order; nothing is rebuilt (the scene is reloaded right after).
  static void ResetAllSells();
};

}  // namespace dh
