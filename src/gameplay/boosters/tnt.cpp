#include "gameplay/boosters/tnt.h"

#include "gameplay/sound/gameplay_audio.h"
#include "gameplay/sound/gameplay_haptic.h"
#include "gameplay/wall/progress.h"
#include "kernel/block_state.h"
#include "platform/engine/game_object.h"
#include "platform/engine/physics.h"

namespace dh {
namespace {
constexpr float kBrokenBlockMass = 0.1f;
}  // namespace

void Tnt::Start() {
  _progress = Progress::Instance();
  GameObject::Destroy(GetGameObject(), kLifetime);
  GameplayHaptic::PlayInScene(HapticType::Big);
  GameplayAudio::PlayInScene(GameplaySoundType::Explosion);
}

void Tnt::OnTriggerStay(Collider* other) {
  GameObject* block = other->GetGameObject();
  if (!block::IsIntact(*block) || block::HasGem(*block)) return;
  Rigidbody* body = block->GetComponent<Rigidbody>();
  if (!body) body = block->AddComponent<Rigidbody>();
  body->SetConstraints(RigidbodyConstraints::FreezePositionZ |
                       RigidbodyConstraints::FreezeRotationX |
                       RigidbodyConstraints::FreezeRotationY);
  body->SetMass(kBrokenBlockMass);
  body->SetKinematic(false);
  block::MarkBroken(*block);
  if (Progress* progress = _progress.Get()) progress->KillBlock();
}

}  // namespace dh
