// The shop's four price lists and the prices the shop shows from them.
#include "content/economy_part.h"
#include "fuzz_target.h"
#include "kernel/upgrade_costs.h"

void FuzzOne(const std::string& input) {
  dh::UpgradeCosts costs;
  dh::content::ReadUpgradeCosts(input, costs);
  costs.ShownOilCosts(3);
  for (int level = 0; level <= costs.MaxLengthLevel(); ++level)
    dh::UpgradeCosts::NextPrice(costs.longCosts, level);
}
