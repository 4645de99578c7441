/*
 * Maps each incremental upgrade to its stored level and its price list, and performs a purchase.
 * The store is the only link to the excavator, which reads its levels from there, so a level must
 * be written before the excavator is updated.
 */
#include "economy/upgrade_purchase.h"

#include "economy/upgrade.h"
#include "kernel/mission_progress.h"
#include "kernel/remote_config.h"
#include "kernel/upgrade_costs.h"
#include "kernel/wallet.h"

namespace dh {

const keys::IntKey& UpgradePurchase::LevelKey(IncrementalUpgrade upgrade) {
  switch (upgrade) {
    case IncrementalUpgrade::Length: return keys::kLong;
    case IncrementalUpgrade::Fuel: return keys::kOil;
    case IncrementalUpgrade::Power: return keys::kPower;
    case IncrementalUpgrade::Size: break;
  }
  // Size leaves the switch and ends here, so a value outside the enum is treated as Size too.
  return keys::kSize;
}

std::vector<int32_t> UpgradePurchase::Costs(const UpgradeCosts& costs, IncrementalUpgrade upgrade) {
  switch (upgrade) {
    case IncrementalUpgrade::Length: return costs.longCosts;
    case IncrementalUpgrade::Fuel: {
      // Owned tank units lengthen the fuel list only in the permanent-upgrade shop mode and when
      // such an item is set; otherwise the list is asked for with 0 units.
      const bool counted = RemoteConfig::ShopConfig.UpgradeShop && costs.OilMaxUpgrade;
      return costs.ShownOilCosts(counted ? Wallet::ItemCount(*costs.OilMaxUpgrade) : 0);
    }
    case IncrementalUpgrade::Power: return costs.powerCosts;
    case IncrementalUpgrade::Size: break;
  }
  return costs.sizeCosts;
}

int32_t UpgradePurchase::Price(const UpgradeCosts& costs, IncrementalUpgrade upgrade) {
  return UpgradeCosts::NextPrice(Costs(costs, upgrade), Level(upgrade));
}

void UpgradePurchase::BuyWithMoney(IncrementalUpgrade upgrade, int32_t price, Upgrade* excavator) {
  Wallet::SpendMoney(static_cast<float>(price), Flush::Later);
  LevelKey(upgrade).Add(1);
  if (upgrade == IncrementalUpgrade::Length)
    MissionProgress::Report(SkinMissionType::UpgradeLength, 1);
  // Money, level and mission progress are already recorded here, so a purchase without an
  // excavator in the scene still counts.
  if (!excavator) return;
  switch (upgrade) {
    case IncrementalUpgrade::Length: excavator->UpdateLong(); break;
    case IncrementalUpgrade::Fuel: excavator->UpdateOil(); break;
    case IncrementalUpgrade::Power: excavator->UpdatePower(false); break;
    case IncrementalUpgrade::Size: excavator->UpdateSize(false); break;
  }
}

void UpgradePurchase::ResetAllSells() {
  for (const keys::IntKey* level : {&keys::kSize, &keys::kPower, &keys::kOil, &keys::kLong})
    level->Set(0);
}

}  // namespace dh
