/*
 * Flies a missile forward on each physics step until its trigger meets an intact block without a
 * gem, then breaks the like blocks around it and removes the object. Start arms a timed removal
 * for a missile that meets none. Explode sets _exploded before anything else, which stops both the
 * movement and any further trigger from setting off a second blast.
 */
#include "gameplay/boosters/missile.h"

#include "gameplay/excavator/head.h"
#include "gameplay/sound/gameplay_audio.h"
#include "gameplay/sound/gameplay_haptic.h"
#include "gameplay/wall/progress.h"
#include "kernel/block_state.h"
#include "kernel/physics_layers.h"
#include "platform/engine/physics.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"

namespace dh {
namespace {

bool PlainIntact(const GameObject& block) {
  return block::IsIntact(block) && !block::HasGem(block);
}

}  // namespace

void Missile::Start() { GameObject::Destroy(GetGameObject(), kLifetime); }

void Missile::FixedUpdate() {
  if (_exploded) return;
  Rigidbody* body = thisRigid.Get();
  if (!body) return;
  const Transform* t = GetTransform();
  const float step = Time::FixedDeltaTime();
  // Position uses the rotation from before this step's turn, so DropRate bends the path from the
  // following step on. At speed 8 and a 0.02 s step the missile advances 0.16 units.
  body->MovePosition(t->Position() + t->Right() * Speed * step);
  body->MoveRotation(t->Rotation() * EulerToQuat({0.0f, 0.0f, DropRate * step}));
}

void Missile::OnTriggerEnter(Collider* other) {
  if (!_exploded && PlainIntact(*other->GetGameObject())) Explode();
}

int Missile::BreakBlocksAround(const glm::vec3& centre, float radius) {
  int broken = 0;
  Progress* progress = Progress::Instance();
  for (Collider* collider : Physics::OverlapSphere(centre, radius, 1u << layers::kWall,
                                                   QueryTriggerInteraction::Ignore)) {
    // The sphere can also find wall-layer blocks that are already broken or hold a gem; those are
    // neither loosened nor counted.
    if (!PlainIntact(*collider->GetGameObject())) continue;
    Head::AddPhysics(collider);
    if (progress) progress->KillBlock();
    ++broken;
  }
  return broken;
}

void Missile::Explode() {
  _exploded = true;
  const glm::vec3 centre = GetTransform()->Position();
  if (ExplosionEffect.IsValid()) {
    GameObject* effect = ExplosionEffect.Instantiate(centre, glm::quat(1, 0, 0, 0));
    effect->SetActive(true);
    GameObject::Destroy(effect, kEffectLifetime);
  }
  BreakBlocksAround(centre, kBlastRadius);
  GameplayHaptic::PlayInScene(HapticType::Big);
  GameplayAudio::PlayInScene(GameplaySoundType::Explosion);
  GameObject::Destroy(GetGameObject());
}

}  // namespace dh
