/*
 * Hides a loose block without a gem on contact and pushes it out of the wall's plane; intact
 * blocks and gem carriers are left alone.
 */
#include "gameplay/boosters/boards.h"

#include "kernel/block_state.h"
#include "platform/engine/game_object.h"
#include "platform/engine/physics.h"
#include "platform/engine/transform.h"

namespace dh {

void Boards::OnTriggerEnter(Collider* other) {
  GameObject* block = other->GetGameObject();
  if (!block::IsBroken(*block) || block::HasGem(*block)) return;
  block->SetActive(false);
  Transform* t = block->GetTransform();
  t->SetPosition(t->Position() + t->Forward());
}

}  // namespace dh
