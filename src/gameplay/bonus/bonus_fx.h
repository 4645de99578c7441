#pragma once
// The effect played at each block broken during a bonus level: a burst of
// coins moved to the block and played, with a coin sound.

#include <glm/vec3.hpp>

#include "kernel/singleton_mb.h"
#include "platform/engine/object.h"

namespace dh {

class ParticleSystem;

class BonusFX : public SingletonMB<BonusFX> {
 public:
  Ref<ParticleSystem> _FX;

  void Start() override;
  void MoveAndPlay(float x, float y, float z);
  void MoveAndPlay(const glm::vec3& at) { MoveAndPlay(at.x, at.y, at.z); }
};

}  // namespace dh
