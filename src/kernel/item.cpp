/*
 * Prices an item from its own data and the remote gem settings.
 */
#include "kernel/item.h"

#include "kernel/remote_config.h"

namespace dh {

const char* ItemTypeName(ItemType type) { return type == ItemType::Skin ? "Skin" : "Upgrade"; }

bool IsGemMode() {
  const auto& gems = RemoteConfig::WallGemsConfig;
  return gems.IsEnabled && gems.GemsValueMultiplier == 0.0f;
}

int Item::GetPrice(int level) const {
  if (!UseFormula) return Price;
  if (IsGemMode()) return GemBasePrice + level * GemIncreaseRate;
  // BasePrice 100 and IncreaseRate 50 give 200 at level 2.
  return BasePrice + level * IncreaseRate;
}

}  // namespace dh
