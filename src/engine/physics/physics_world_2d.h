#pragma once
// The 2D bodies' world: a back end's world of its own, so that nothing in it
// ever meets a 3D collider. Same record-and-dirty-list scheme as the 3D world,
// on a much smaller scale (a few dozen coins): every static 2D collider gets
// a body of its own, and a body that is not simulated is disabled in the
// back end.

#include <cstdint>
#include <memory>
#include <vector>

#include "physics/backend.h"
#include "physics/body_records.h"
#include "platform/engine/physics2d.h"

namespace dh {

class PhysicsWorld2D {
 public:
  explicit PhysicsWorld2D(PhysicsBackend backend = PhysicsBackend::Box2D);
  ~PhysicsWorld2D();
  PhysicsWorld2D(const PhysicsWorld2D&) = delete;
  PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

  static PhysicsWorld2D* Current();

  void Step(float dt, int velocityIterations, int positionIterations);
  void Flush();

  void AddBody(Rigidbody2D* rb);
  void RemoveBody(Rigidbody2D* rb);
  void BodySettingsChanged(Rigidbody2D* rb);
  void BodyMoved(Rigidbody2D* rb);
  physics::Body* BodyOf(const Rigidbody2D* rb) const;
  Rigidbody2D* OwnerOf(const Collider2D* c) const;

  void AddCollider(Collider2D* c);
  void RemoveCollider(Collider2D* c);
  void ColliderChanged(Collider2D* c);

  physics::Backend& Backend() { return *_backend; }

 private:
  struct BodyRecord {
    Rigidbody2D* rb = nullptr;
    physics::Body* body = nullptr;
    physics::PlanarPose pose;
    bool poseDirty = false;
  };
  struct ColliderRecord {
    Collider2D* collider = nullptr;
    physics::Body* host = nullptr;  // the owner's body, or a static body of its own
    int32_t body = -1;
    physics::Piece* piece = nullptr;
    bool dirty = false;
  };

  int32_t FindOwner(const Collider2D* c) const;
  void ApplySettings(BodyRecord& record);
  void ResetMass(int32_t body);
  void SyncToTransform(BodyRecord& record);
  void Rebuild(int32_t index);
  void Detach(ColliderRecord& record);
  void MarkDirty(int32_t index);
  void WriteBack(BodyRecord& record);

  std::unique_ptr<physics::Backend> _backend;
  std::vector<BodyRecord> _bodies;
  std::vector<int32_t> _freeBodies, _liveBodies, _movedBodies;
  std::vector<ColliderRecord> _colliders;
  std::vector<int32_t> _freeColliders, _dirtyColliders;
  int32_t _writingBody = -1;

  friend class Rigidbody2D;
  friend class Collider2D;
};

}  // namespace dh
