#pragma once
// The 3D colliders' world: a Box2D world in the plane z = 0, the records that
// tie components to Box2D bodies and fixtures, the trigger pairs and queries.
//
// Static colliders live as fixtures on a few static "host" bodies, one per
// square cell of the plane, so that the solver's per-body walks see dozens of
// bodies instead of thousands and removing one block touches only its cell.
// A kinematic body that has held still for a few steps rests there too: its
// Box2D body is destroyed and its colliders join the cells (as far as contacts
// and triggers go, a still kinematic body is a static one) until it is moved
// or turns dynamic.
// Component changes are recorded in dirty lists and applied before each step
// (and before a query); bodies that moved write their pose back after it.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <box2d/box2d.h>

#include "physics/box2d_bodies.h"
#include "physics/planar_shapes.h"
#include "platform/engine/physics.h"

namespace dh {

class GameObject;

class PhysicsWorld {
 public:
  struct Settings {
    // Side of the cells that group static colliders on one host body; 0 gives
    // every static collider a body of its own.
    float staticCellSize = 1.0f;
  };

  PhysicsWorld();
  explicit PhysicsWorld(Settings settings);
  ~PhysicsWorld();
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
  b2Body* BodyOf(const Rigidbody* rb) const;
  void MoveKinematic(Rigidbody* rb, const glm::vec3* position, const glm::quat* rotation);
  Rigidbody* OwnerOf(const Collider* c) const;

  // --- Queries ---
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask,
               QueryTriggerInteraction triggers);
  std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                                       QueryTriggerInteraction triggers);

  // --- Settings ---
  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool LayersCollide(int a, int b) const { return !(_ignoredLayers[a] & (1u << b)); }
  glm::vec3 Gravity() const;
  void SetGravity(const glm::vec3& gravity);
  int velocityIterations = 8;
  int positionIterations = 3;

  // Applies pending component changes to Box2D now.
  void Flush();
  // Applies to static colliders placed from now on (benchmarks compare sizes).
  void SetStaticCellSize(float size) { _settings.staticCellSize = size; }
  b2World& Box2D() { return *_world; }

 private:
  struct ColliderRecord {
    Collider* collider = nullptr;
    int32_t body = -1;       // BodyRecord of the owning rigidbody; -1: static
    b2Body* host = nullptr;  // holds the fixtures
    bool onCell = false;     // the host is a static cell's (static or resting owner)
    int64_t cell = 0;        // static host cell
    b2Fixture* fixtures[3] = {nullptr, nullptr, nullptr};
    physics::PlanarShape shape;  // as built, in the host's frame
    int layer = 0;
    int32_t triggerIndex = -1;  // place in _triggers
    int32_t layerIndex = -1;    // place in _byLayer[layer]
    uint32_t queryMark = 0;
    bool dirty = false;
    bool forceRebuild = false;  // settings changed: build fixtures anew
  };
  struct BodyRecord {
    Rigidbody* rb = nullptr;
    b2Body* body = nullptr;  // nullptr while resting on the cells
    std::vector<int32_t> colliders;
    physics::PlanarPose pose;
    float z = 0.0f;
    b2Vec2 frozenPosition{0, 0};  // for FreezePositionX/Y
    bool hasTarget = false;       // MovePosition/MoveRotation pending
    b2Vec2 targetPosition{0, 0};
    float targetAngle = 0.0f;
    int stillSteps = 0;  // steps a kinematic body has not moved
    bool poseDirty = false;
    bool dirty = false;
  };
  struct Host {
    b2Body* body = nullptr;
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
  class Filter;
  class Listener;

  void FreeCollider(int32_t index);
  void MarkDirty(int32_t collider);
  void RebuildCollider(int32_t index);
  void UpdateTriggerList(int32_t index, bool trigger);
  bool UpdateLayer(int32_t index, int layer);  // true when the layer changed
  void DetachFixtures(ColliderRecord& record);
  void AttachFixtures(int32_t index, const physics::PlanarShape& shape, b2Body* host, bool onCell);
  int32_t FindOwner(const Collider* c) const;
  b2Body* StaticHost(const physics::PlanarShape& shape, int64_t& cell);
  void ResetMass(BodyRecord& record) {
    if (record.body) physics::SetMass(record.body, record.rb->Mass());
  }
  void CreateBody(int32_t index);
  void Rest(int32_t index);
  void Wake(int32_t index);
  void KeepTouching(b2Body* body, int32_t collider);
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
  std::unique_ptr<Filter> _filter;
  std::unique_ptr<Listener> _listener;
  std::unique_ptr<b2World> _world;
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
  // Pairs that touched when their fixtures moved to another host: their new
  // contacts continue the old ones (no second OnCollisionEnter).
  std::unordered_set<uint64_t> _stillTouching;
  uint32_t _stepSerial = 0;
  int32_t _writingBody = -1;  // whose write-back is echoing through OnTransformChanged
  bool _dispatching = false;

  friend class Rigidbody;
  friend class Collider;
};

}  // namespace dh
