#pragma once
// Advances every awake animator in the Update phase.

#include <vector>

#include "platform/engine/animator.h"
#include "platform/engine/engine.h"

namespace dh {

class AnimatorSystem final : public EngineSystem {
 public:
  static AnimatorSystem* Current();  // of the running engine, or nullptr
  void Register(Animator* animator);
  void Unregister(Animator* animator);
  void Update() override;

 private:
  std::vector<Ref<Animator>> _animators;
};

}  // namespace dh
