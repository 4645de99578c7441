#pragma once
// A short effect marking the purchase of a permanent upgrade item: shown
// when the owned count of its item grew, hidden when the next run starts.

#include <optional>

#include "economy/item.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace dh {

class GameObject;

class UpgradeFX : public Component {
 public:
  int lastUpgradeLevel = -1;        // owned count at the last refresh; -1: not yet seen
  std::optional<Item> upgradeItem;  // the item whose purchases this effect marks
  Ref<GameObject> FX;               // the effect, shown and hidden as a whole

  void Start() override;
  void OnDestroy() override;

  void RefreshFX();
  void DeactivateFX();
};

}  // namespace dh
