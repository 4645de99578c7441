#pragma once
// The 3D colliders' world: a back end's world in the plane z = 0 (Box2D or
// Chipmunk, see backend.h), the records that tie components to its bodies and
// pieces, the trigger pairs and queries.
//
// Static colliders live as pieces on a few static "host" bodies, one per
// square cell of the plane, so that the solver's per-body walks see dozens of
// bodies instead of thousands and removing one block touches only its cell.
// A kinematic body that has held still for a few steps rests there too: its
// back-end body is destroyed and its colliders join the cells (as far as
// contacts and triggers go, a still kinematic body is a static one) until it
// is moved or turns dynamic.
// Component changes are recorded in dirty lists and applied before each step
// (and before a query); bodies that moved write their pose back after it.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "physics/backend.h"
#include "physics/body_records.h"
#include "physics/planar_shapes.h"
#include "platform/engine/physics.h"

namespace dh {

class GameObject;

class PhysicsWorld final : physics::StepListener {
 public:
  struct Settings {
    PhysicsBackend backend = PhysicsBackend::Box2D;
    // Side of the cells that group static colliders on one host body; 0 gives
    // every static collider a body of its own.
    float staticCellSize = 1.0f;
  };

  PhysicsWorld();
  explicit PhysicsWorld(Settings settings);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  static PhysicsWorld* Current();  // the running engine's world, or nullptr

  // One physics step: apply changes, simulate, write poses back, find trigger
  // overlaps and deliver their callbacks.
  void Step(float dt);

  // --- Component hooks ---
  void AddBody(Rigidbody* rb);
  void RemoveBody(Rigidbody* rb);
  void BodySettingsChanged(Rigidbody* rb);
  void BodyMoved(Rigidbody* rb);  // its transform changed
  void AddCollider(Collider* c);
  void RemoveCollider(Collider* c);
  void ColliderChanged(Collider* c);  // shape, material or trigger flag
  void ColliderMoved(Collider* c);    // its transform changed
  void LayerChanged(GameObject* go);
  physics::Body* BodyOf(const Rigidbody* rb) const;
  void MoveKinematic(Rigidbody* rb, const glm::vec3* position, const glm::quat* rotation);
  Rigidbody* OwnerOf(const Collider* c) const;

  // --- Queries ---
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask,
               QueryTriggerInteraction triggers);
  std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                                       QueryTriggerInteraction triggers);
  PhysicsCounts Counts() const;

  // --- Settings ---
  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool LayersCollide(int a, int b) const { return !(_ignoredLayers[a] & (1u << b)); }
  glm::vec3 Gravity() const;
  void SetGravity(const glm::vec3& gravity);
  int velocityIterations = 8;
  int positionIterations = 3;

  // Applies pending component changes to the back end now.
  void Flush();
  // Applies to static colliders placed from now on (benchmarks compare sizes).
  void SetStaticCellSize(float size) { _settings.staticCellSize = size; }
  PhysicsBackend Kind() const { return _settings.backend; }
  physics::Backend& Backend() { return *_backend; }

 private:
  struct ColliderRecord {
    Collider* collider = nullptr;
    int32_t body = -1;              // BodyRecord of the owning rigidbody; -1: static
    physics::Body* host = nullptr;  // holds the pieces
    bool onCell = false;            // the host is a static cell's (static or resting owner)
    int64_t cell = 0;               // static host cell
    physics::Piece* pieces[physics::kMaxPieces] = {};
    physics::PlanarShape shape;  // as built, in the host's frame
    int layer = 0;
    int32_t triggerIndex = -1;  // place in _triggers
    int32_t layerIndex = -1;    // place in _byLayer[layer]
    uint32_t queryMark = 0;
    bool dirty = false;
    bool forceRebuild = false;  // settings changed: build pieces anew
    bool builtAsTrigger = false;
  };
  struct BodyRecord {
    Rigidbody* rb = nullptr;
    physics::Body* body = nullptr;  // nullptr while resting on the cells
    std::vector<int32_t> colliders;
    physics::PlanarPose pose;
    float z = 0.0f;
    glm::vec2 frozenPosition{0, 0};  // for FreezePositionX/Y
    bool hasTarget = false;          // MovePosition/MoveRotation pending
    glm::vec2 targetPosition{0, 0};
    float targetAngle = 0.0f;
    int stillSteps = 0;  // steps a kinematic body has not moved
    bool poseDirty = false;
    bool dirty = false;
  };
  struct Host {
    physics::Body* body = nullptr;
    int colliders = 0;
  };
  struct TriggerPair {
    int32_t trigger, other;  // collider records
    Ref<Collider> triggerRef, otherRef;
    uint64_t key;
    uint32_t lastSeen;
    bool entered = false;
  };
  enum class EventKind : uint8_t { Enter, Stay, Exit, Collision };
  struct TriggerEvent {
    EventKind kind;
    Ref<Collider> trigger, other;
  };

  // physics::StepListener
  bool ShouldCollide(uint32_t a, uint32_t b) override;
  void ContactBegan(uint32_t a, uint32_t b) override;

  void FreeCollider(int32_t index);
  void MarkDirty(int32_t collider);
  void RebuildCollider(int32_t index);
  void UpdateTriggerList(int32_t index, bool trigger);
  bool UpdateLayer(int32_t index, int layer);  // true when the layer changed
  void DetachPieces(ColliderRecord& record);
  void AttachPieces(int32_t index, const physics::PlanarShape& shape, physics::Body* host,
                    bool onCell);
  int32_t FindOwner(const Collider* c) const;
  physics::Body* StaticHost(const physics::PlanarShape& shape, int64_t& cell);
  void ResetMass(BodyRecord& record) {
    if (record.body) _backend->ResetMass(record.body, record.rb->Mass());
  }
  void CreateBody(int32_t index);
  void Rest(int32_t index);
  void Wake(int32_t index);
  void KeepTouching(physics::Body* body, int32_t collider);
  void ApplyBodySettings(BodyRecord& record);
  void SyncBodyToTransform(BodyRecord& record);
  void BeforeStep(float dt);
  void AfterStep();
  void WriteBack(BodyRecord& record);

  void FindTriggerOverlaps();
  void QueryTrigger(int32_t trigger);
  void RecordPair(int32_t trigger, int32_t other);
  void EndPairsOf(int32_t collider);
  void CollectCollisions();
  void Dispatch();
  static void Deliver(EventKind kind, Collider* self, Collider* other);

  void AddToLayer(int32_t index);
  void RemoveFromLayer(int32_t index);
  bool Accepts(const ColliderRecord& record, uint32_t layerMask,
               QueryTriggerInteraction triggers) const;

  Settings _settings;
  std::unique_ptr<physics::Backend> _backend;
  std::vector<ColliderRecord> _colliders;
  std::vector<int32_t> _freeColliders;
  std::vector<BodyRecord> _bodies;
  std::vector<int32_t> _freeBodies;
  std::vector<int32_t> _liveBodies;  // records of bodies in the world
  std::unordered_map<int64_t, Host> _hosts;
  std::vector<int32_t> _dirtyColliders, _dirtyBodies;
  std::vector<int32_t> _triggers;
  std::vector<int32_t> _byLayer[32];
  uint32_t _ignoredLayers[32] = {};
  uint32_t _queryMark = 0;
  int64_t _soloHosts = 0;  // serial of the hosts that hold one collider each

  std::vector<TriggerPair> _pairs;  // in the order they began
  std::unordered_map<uint64_t, uint32_t> _pairIndex;
  std::vector<TriggerEvent> _events, _pendingExits;
  std::vector<std::pair<int32_t, int32_t>> _contactsBegun;  // collider records, this step
  // Pairs that touched when their pieces moved to another host: their new
  // contacts continue the old ones (no second OnCollisionEnter).
  std::unordered_set<uint64_t> _stillTouching;
  uint32_t _stepSerial = 0;
  int32_t _writingBody = -1;  // whose write-back is echoing through OnTransformChanged
  bool _dispatching = false;

  friend class Rigidbody;
  friend class Collider;
};

}  // namespace dh
