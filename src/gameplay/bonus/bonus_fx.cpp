/*
 * Silences the scene's coin effect at start, then moves and plays it on request; with no effect
 * assigned, the sound is skipped too.
 */
#include "gameplay/bonus/bonus_fx.h"

#include "gameplay/sound/gameplay_audio.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rendering.h"

namespace dh {

void BonusFX::Start() {
  if (ParticleSystem* fx = _FX.Get()) fx->Stop(true);
}

void BonusFX::MoveAndPlay(float x, float y, float z) {
  ParticleSystem* fx = _FX.Get();
  if (!fx) return;
  fx->GetTransform()->SetPosition({x, y, z});
  fx->Play();
  GameplayAudio::PlayInScene(GameplaySoundType::Bonus);
}

}  // namespace dh
