#pragma once
// A missile of the salvo: flies along its right axis, curving by its drop
// rate, and explodes on the first intact block its trigger meets, breaking
// every intact block (not those with a gem) within kBlastRadius. One that
// meets none is gone after kLifetime.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/scene.h"

namespace dh {

class Rigidbody;
class Collider;

class Missile : public Component {
 public:
  static constexpr float kLifetime = 5.0f;        // seconds
  static constexpr float kBlastRadius = 1.2f;     // units
  static constexpr float kEffectLifetime = 3.0f;  // seconds the explosion shows

  // --- Editor data ---
  float Speed = 8.0f;     // units per second along the right axis
  float DropRate = 0.0f;  // degrees per second about its z axis
  Ref<Rigidbody> thisRigid;
  Prefab ExplosionEffect;

  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter(Collider* other) override;

  // Breaks the blocks in reach, shows the explosion and removes the missile.
  void Explode();
  // Breaks every intact block without a gem within `radius` of `centre`
  // (loose, retagged broken, counted once by the level's progress).
  // Returns how many broke.
  static int BreakBlocksAround(const glm::vec3& centre, float radius);

 private:
  bool _exploded = false;
};

}  // namespace dh
