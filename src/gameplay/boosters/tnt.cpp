/*
 * Plays the blast's haptic and sound once on start, then loosens intact blocks without gems that
 * touch its trigger until the timed removal.
 */
#include "gameplay/boosters/tnt.h"

#include "gameplay/excavator/head.h"
#include "gameplay/sound/gameplay_audio.h"
#include "gameplay/sound/gameplay_haptic.h"
#include "gameplay/wall/progress.h"
#include "kernel/block_state.h"
#include "platform/engine/game_object.h"
#include "platform/engine/physics.h"

namespace dh {

void Tnt::Start() {
  _progress = Progress::Instance();
  GameObject::Destroy(GetGameObject(), kLifetime);
  GameplayHaptic::PlayInScene(HapticType::Big);
  GameplayAudio::PlayInScene(GameplaySoundType::Explosion);
}

void Tnt::OnTriggerStay(Collider* other) {
  GameObject* block = other->GetGameObject();
  // The callback comes again for a block that stays in the zone; this test lets only unbroken ones
  // through to be counted.
  if (!block::IsIntact(*block) || block::HasGem(*block)) return;
  Head::Loosen(*block);
  if (Progress* progress = _progress.Get()) progress->KillBlock();
}

}  // namespace dh
