#include "gameplay/wall/lost_blocks.h"

#include "kernel/block_state.h"
#include "platform/engine/game_object.h"
#include "platform/engine/physics.h"

namespace dh {

void LostBlocks::OnTriggerEnter(Collider* other) {
  GameObject* block = other ? other->GetGameObject() : nullptr;
  if (!block || !block::IsBroken(*block)) return;
  // Out of play unpaid; a gem it carried goes back to the pool, as at the sell point.
  block::Retire(*block);
  ++retired;
}

}  // namespace dh
