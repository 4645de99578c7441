/*
 * Creates the back end for the requested kind; without DRILLHEAD_CHIPMUNK, a request for Chipmunk
 * logs a warning and gets Box2D, the common fallback.
 */
#include "physics/backend.h"

#include "platform/engine/log.h"

namespace dh::physics {

std::unique_ptr<Backend> MakeBackend(PhysicsBackend kind, StepListener* listener) {
  switch (kind) {
    case PhysicsBackend::Chipmunk:
#ifdef DRILLHEAD_CHIPMUNK
      return MakeChipmunkBackend(listener);
#else
      Log::Warning("This build has no Chipmunk back end; Box2D simulates the world");
      break;
#endif
    case PhysicsBackend::Box2D: break;
  }
  return MakeBox2DBackend(listener);
}

}  // namespace dh::physics
