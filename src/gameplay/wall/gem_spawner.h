#pragma once
// Hides gems inside some blocks of the wall. Gems are copies of one template,
// pooled: a copy is made only when no hidden one is left.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/scene.h"

namespace dh {

class GameObject;

class GemSpawner : public Component {
 public:
  // The gem template; it is named "Gem" so that each copy is "Gem(Clone)",
  // the name by which the sell point finds a block's gem.
  Prefab _brick;
  std::vector<Ref<GameObject>> _bricksPool;

  // Hides every gem, then places one gem per 300 blocks at random blocks
  // (repeated draws give fewer). Does nothing while wall gems are switched off.
  void SpawnGems(const std::vector<Ref<GameObject>>& bricks);
  // A hidden gem from the pool, or a new copy.
  GameObject* Brick();
};

}  // namespace dh
