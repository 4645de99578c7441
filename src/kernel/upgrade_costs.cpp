#include "kernel/upgrade_costs.h"

#include <algorithm>
#include <limits>

#include "kernel/remote_config.h"

namespace dh {
namespace {

void Override(std::vector<int32_t>& costs, const std::optional<std::vector<int32_t>>& remote) {
  if (remote && !remote->empty()) costs = *remote;
}

}  // namespace

void UpgradeCosts::Awake() {
  const auto& shop = RemoteConfig::ShopConfig;
  Override(longCosts, shop.LengthUpgrades);
  Override(oilCosts, shop.FuelUpgrades);
  Override(powerCosts, shop.PowerUpgrades);
  Override(sizeCosts, shop.SizeUpgrades);
}

// Continued in 64 bits and held within 32: a list whose last step would run
// past the range shows its highest price instead of wrapping round.
std::vector<int32_t> UpgradeCosts::ShownOilCosts(int tankUnits) const {
  std::vector<int32_t> shown = oilCosts;
  if (shown.size() < 2) return shown;  // no step to continue
  using Limits = std::numeric_limits<int32_t>;
  for (int i = 0; i < tankUnits; ++i) {
    const int64_t last = shown[shown.size() - 1];
    const int64_t next = last + (last - shown[shown.size() - 2]);
    shown.push_back(static_cast<int32_t>(std::clamp<int64_t>(next, Limits::min(), Limits::max())));
  }
  return shown;
}

int32_t UpgradeCosts::NextPrice(const std::vector<int32_t>& costs, int level) {
  if (level < 0 || level >= static_cast<int>(costs.size())) return -1;
  const int32_t price = costs[static_cast<size_t>(level)];
  return price > 0 ? price : -1;
}

}  // namespace dh
