#pragma once
// A short effect marking the purchase of a permanent upgrade item: shown
// when the owned count of its item grew, hidden when the next run starts.

#include <optional>

#include "kernel/item.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"

namespace dh {

class GameObject;

class UpgradeFX : public Component {
 public:
  int lastUpgradeLevel = -1;        // owned count at the last refresh; -1: not yet seen
  std::optional<Item> upgradeItem;  // the item whose purchases this effect marks
  Ref<GameObject> FX;               // the effect, shown and hidden as a whole

  void Start() override;

  void RefreshFX();
  void DeactivateFX();

 private:
  Connection _gameStart;  // hides the effect at every run start
  Connection _purchase;   // shows it when the item's count grew
};

}  // namespace dh
