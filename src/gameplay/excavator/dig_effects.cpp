/*
 * Turns each reported break into a particle burst and, when breaks come close together, a camera
 * shake. BlockBroken counts recent breaks and arms the shake; Update then offsets the rig each
 * frame from the place saved at that moment. Running out or being disabled puts the rig back
 * there.
 */
#include "gameplay/excavator/dig_effects.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/rendering.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"

namespace dh {

glm::vec3 DigEffects::ShakeOffset(float age) {
  // Two fast waves of unrelated frequencies, fading to nothing: a jolt, not a sway.
  const float fade = std::max(0.0f, 1.0f - age / kShakeSeconds);
  // Squaring the fade drops the shake quickly: halfway, at 0.15 s, the amplitude is 0.12 x 0.25 =
  // 0.03.
  const float a = kShakeAmplitude * fade * fade;
  return {a * std::sin(age * 83.0f), a * std::cos(age * 61.0f), 0.0f};
}

void DigEffects::BlockBroken(const glm::vec3& at) {
  if (!bursts.empty()) {
    if (ParticleSystem* burst = bursts[_nextBurst % bursts.size()].Get()) {
      burst->GetTransform()->SetPosition(at);
      burst->Play();
    }
    // The turn advances even past an emptied reference, so one missing burst does not hold up the
    // others.
    ++_nextBurst;
  }
  const float now = Time::GameTime();
  _recentBreaks.push_back(now);
  while (!_recentBreaks.empty() && now - _recentBreaks.front() > kChunkSeconds)
    _recentBreaks.pop_front();
  if (static_cast<int>(_recentBreaks.size()) < kChunkBlocks || now < _nextShakeAt) return;
  GameObject* rigObject = shaken.Get();
  if (!rigObject) return;
  Transform* rig = rigObject->GetTransform();
  // The 1 s between shakes outlasts a 0.3 s shake, so this reads the rig at rest and not in
  // mid-offset.
  _rest = rig->LocalPosition();
  _shakeLeft = kShakeSeconds;
  _nextShakeAt = now + kShakeRest;
  _recentBreaks.clear();  // the next shake needs a chunk of its own
}

void DigEffects::Update() {
  if (!Shaking()) return;
  _shakeLeft -= Time::DeltaTime();
  GameObject* rig = shaken.Get();
  if (!rig || _shakeLeft <= 0.0f) return StopShaking();
  rig->GetTransform()->SetLocalPosition(_rest + ShakeOffset(kShakeSeconds - _shakeLeft));
}

void DigEffects::OnDisable() {
  if (Shaking()) StopShaking();
}

void DigEffects::StopShaking() {
  _shakeLeft = 0.0f;
  if (GameObject* rig = shaken.Get()) rig->GetTransform()->SetLocalPosition(_rest);
}

}  // namespace dh
