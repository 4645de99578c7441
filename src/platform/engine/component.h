#pragma once
// Components: the behaviour attached to scene objects. The engine calls,
// in this order over a component's life:
//
//   Awake        once, when the component is added to an active object (or,
//                for an object built hidden, when it is first shown); objects
//                made by a scene or template builder wake after the whole
//                build, so Awake can find the other objects of the build
//   OnEnable     each time it becomes enabled on an active object
//   Start        once, before its first frame update or physics step
//   FixedUpdate  every physics step (0.02 s of game time)
//   Update       every frame
//   LateUpdate   every frame, after all updates, routines and scheduled calls
//   OnDisable    each time it stops being enabled on an active object
//   OnDestroy    once, when it is destroyed (only if it woke)
//
// Only components that override FixedUpdate, Update or LateUpdate are walked
// each frame: idle components cost nothing. Trigger callbacks arrive after the
// physics step that detected them.
//
// Timed routines and scheduled calls are hosted by a component and end when
// its object is hidden or destroyed (scheduled calls survive hiding).

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace dh {

class GameObject;
class Transform;
class Collider;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject* GetGameObject() const { return _gameObject; }
  Transform* GetTransform() const;

  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  // Enabled, and on an object that is active in the hierarchy.
  bool IsActiveAndEnabled() const;
  bool IsDestroyPending() const { return _destroyPending; }
  uint64_t CreationOrder() const { return _sequence; }  // process-wide

  // --- Lifecycle (override what the component needs) ---
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerStay(Collider* /*other*/) {}
  virtual void OnTriggerExit(Collider* /*other*/) {}
  virtual void OnCollisionEnter(Collider* /*other*/) {}
  // The world pose of this component's transform changed (set by code or
  // through a parent). Only delivered to components that override it.
  virtual void OnTransformChanged() {}

  // --- Timed routines hosted by this component ---
  // Runs the routine at once up to its first wait. On a hidden object the
  // routine is not started and a warning is logged.
  RoutineId StartCoroutine(Routine routine);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();
  bool IsRoutineRunning(RoutineId id) const;

  // --- Scheduled calls by key (game time) ---
  void Invoke(const std::string& key, float delaySeconds, std::function<void()> call);
  void InvokeRepeating(const std::string& key, float delaySeconds, float periodSeconds,
                       std::function<void()> call);
  void CancelInvoke(const std::string& key);
  void CancelInvoke();  // every key of this component
  bool IsInvoking(const std::string& key) const;

  // --- Look-ups on the same object ---
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  bool CompareTag(const std::string& tag) const;

 private:
  friend class GameObject;
  friend class Engine;
  friend class EngineAccess;
  friend class Transform;

  // Which per-frame callbacks this concrete type overrides.
  enum Callback : uint8_t {
    kFixedUpdate = 1,
    kUpdate = 2,
    kLateUpdate = 4,
    kTransformChanged = 8,
  };

  GameObject* _gameObject = nullptr;
  uint64_t _sequence = 0;  // creation order, process-wide
  uint8_t _callbacks = 0;
  bool _enabled = true;
  bool _awake = false;
  bool _started = false;
  bool _live = false;  // OnEnable delivered, OnDisable not yet
  bool _destroyPending = false;
  bool _startQueued = false;
  int32_t _listIndex[3] = {-1, -1, -1};  // fixed, update, late lists
  int32_t _bucketIndex = -1;
  bool _awakeQueued = false;
  const std::type_info* _type = nullptr;
  std::vector<RoutineId> _routines;
};

namespace detail {
template <class T>
constexpr uint8_t CallbackMask() {
  uint8_t mask = 0;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) mask |= 1;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= 2;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) mask |= 4;
  if constexpr (!std::is_same_v<decltype(&T::OnTransformChanged), void (Component::*)()>) mask |= 8;
  return mask;
}
}  // namespace detail

}  // namespace dh
