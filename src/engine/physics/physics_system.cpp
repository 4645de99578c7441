/*
 * Owns both physics worlds, steps them by the same fixed time and passes layer changes to the
 * first through an engine hook.
 */
#include "physics/physics_system.h"

#include "core/engine_internals.h"
#include "physics/physics_world.h"
#include "physics/physics_world_2d.h"
#include "platform/engine/time.h"

namespace dh {

PhysicsSystem::PhysicsSystem(PhysicsBackend backend)
    : _world(std::make_unique<PhysicsWorld>(PhysicsWorld::Settings{.backend = backend})),
      _world2D(std::make_unique<PhysicsWorld2D>(backend)) {
  detail::Internals().layerChanged = [this](GameObject* go) { _world->LayerChanged(go); };
}

PhysicsSystem::~PhysicsSystem() {
  // The hook captures this, so it must not outlive the system; the engine may already be gone.
  if (Engine* engine = Engine::TryGet()) engine->Internals().layerChanged = nullptr;
}

void PhysicsSystem::FixedStep() {
  const float dt = Time::FixedDeltaTime();
  _world->Step(dt);
  _world2D->Step(dt, _world->velocityIterations, _world->positionIterations);
}

}  // namespace dh
