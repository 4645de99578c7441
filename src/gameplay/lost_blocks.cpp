#include "gameplay/lost_blocks.h"

#include "gameplay/block_tags.h"
#include "platform/engine/game_object.h"
#include "platform/engine/physics.h"

namespace dh {
namespace {

constexpr const char* kGemChild = "Gem(Clone)";

}  // namespace

void LostBlocks::OnTriggerEnter(Collider* other) {
  GameObject* block = other ? other->GetGameObject() : nullptr;
  if (!block || !(block->CompareTag(tags::kBroken) || block->CompareTag(tags::kBrokenGem))) return;
  // A gem it carried goes back to the spawner's pool, as at the sell point.
  if (GameObject* gem = block->FindChild(kGemChild)) {
    gem->SetActive(false);
    gem->GetTransform()->SetParent(nullptr);
  }
  block->SetActive(false);
  ++retired;
}

}  // namespace dh
