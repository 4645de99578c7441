#include "kernel/block_state.h"

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace dh::block {

State StateOf(const GameObject& block) {
  if (block.CompareTag(kIntactTag) || block.CompareTag(kIntactGemTag)) return State::Intact;
  if (block.CompareTag(kBrokenTag) || block.CompareTag(kBrokenGemTag)) return State::Broken;
  if (block.CompareTag(kEmptyTag)) return State::Empty;
  return State::Other;
}

bool IsIntact(const GameObject& block) { return StateOf(block) == State::Intact; }
bool IsBroken(const GameObject& block) { return StateOf(block) == State::Broken; }
bool IsSellable(const GameObject& block) { return IsBroken(block) && block.ActiveInHierarchy(); }

bool HasGem(const GameObject& block) {
  return block.CompareTag(kIntactGemTag) || block.CompareTag(kBrokenGemTag);
}

void MarkBroken(GameObject& block) {
  block.SetTag(block.CompareTag(kIntactGemTag) ? kBrokenGemTag : kBrokenTag);
  // Out of the standing wall's plane, towards the camera: a broken block
  // falls in front of the wall to the floor instead of piling up in the
  // holes the head digs (solids touch only where their depths overlap).
  Transform* t = block.GetTransform();
  glm::vec3 at = t->Position();
  at.z = kBrokenDepth;
  t->SetPosition(at);
}

void MarkIntact(GameObject& block) { block.SetTag(kIntactTag); }
void MarkIntactGem(GameObject& block) { block.SetTag(kIntactGemTag); }
void MarkEmpty(GameObject& block) { block.SetTag(kEmptyTag); }

void Retire(GameObject& block) {
  block.SetActive(false);
  if (GameObject* gem = block.FindChild(kGemChild)) {
    gem->SetActive(false);
    gem->GetTransform()->SetParent(nullptr);
  }
}

}  // namespace dh::block
