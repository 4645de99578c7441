#pragma once
// Drives the physics worlds from the frame loop: one step of each world per
// physics step, after the components' FixedUpdate.

#include <memory>

#include "platform/engine/engine.h"

namespace dh {

class PhysicsWorld;
class PhysicsWorld2D;

class PhysicsSystem final : public EngineSystem {
 public:
  explicit PhysicsSystem(PhysicsBackend backend);
  ~PhysicsSystem() override;

  void FixedStep() override;

  PhysicsWorld& World() { return *_world; }
  PhysicsWorld2D& World2D() { return *_world2D; }

 private:
  std::unique_ptr<PhysicsWorld> _world;
  std::unique_ptr<PhysicsWorld2D> _world2D;
};

}  // namespace dh
