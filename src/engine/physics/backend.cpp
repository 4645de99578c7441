#include "physics/backend.h"

namespace dh::physics {

std::unique_ptr<Backend> MakeBackend(PhysicsBackend kind, StepListener* listener) {
  switch (kind) {
    case PhysicsBackend::Chipmunk: return MakeChipmunkBackend(listener);
    case PhysicsBackend::Box2D: break;
  }
  return MakeBox2DBackend(listener);
}

}  // namespace dh::physics
