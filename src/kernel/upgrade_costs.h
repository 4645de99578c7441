#pragma once
// The price lists of the four incremental upgrades (length, fuel, power,
// size): the entry at a level is the price of the next level, so a level runs
// from 0 to the list's length. The lists are the shop's data; they live on
// the "Manager" object, and non-empty remote lists replace them on wake.
// The fuel gauge reads the base fuel list's length (its shop-mode full
// scale), so the lists sit below every subsystem; buying is the economy's
// (economy/upgrade_purchase.h).

#include <cstdint>
#include <optional>
#include <vector>

#include "kernel/item.h"
#include "platform/engine/component.h"

namespace dh {

class UpgradeCosts : public Component {
 public:
  std::vector<int32_t> longCosts;
  std::vector<int32_t> oilCosts;  // the base fuel list, before tank items extend it
  std::vector<int32_t> powerCosts;
  std::vector<int32_t> sizeCosts;
  std::optional<Item> OilMaxUpgrade;  // the permanent tank item: one fuel level more per unit

  void Awake() override;

  int MaxLengthLevel() const { return static_cast<int>(longCosts.size()); }
  int MaxOilLevel() const { return static_cast<int>(oilCosts.size()); }
  int MaxPowerLevel() const { return static_cast<int>(powerCosts.size()); }
  int MaxSizeLevel() const { return static_cast<int>(sizeCosts.size()); }

  // The fuel list as the shop sells it: each owned tank unit adds one level,
  // continuing the list's last step (10, 20, 35 and two units: ..., 50, 65).
  std::vector<int32_t> ShownOilCosts(int tankUnits) const;

  // The price of the level after `level`: the entry, or -1 at the maximum
  // (also for an entry of 0 or less, which the shop shows as the maximum).
  static int32_t NextPrice(const std::vector<int32_t>& costs, int level);
};

}  // namespace dh
