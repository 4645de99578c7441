#pragma once
// The engine: owns the scene's objects, the clocks, routines and scheduled
// calls, and runs the frame loop. One engine exists at a time; game code
// reaches it through the static helpers (Time, SceneManager, FindObjectOfType).
//
// One frame, in order:
//   1. input and interface pointer events            (systems: BeginFrame)
//   2. physics steps of 0.02 s game time, each:
//        FixedUpdate, physics-step waits, the step and its triggers (systems: FixedStep)
//   3. Update; due game-time waits and scheduled calls in (due time, scheduling
//      order); real-time waits; next-frame waits; wait-untils; tweens and
//      animators (systems: Update); LateUpdate (then systems: LateUpdate)
//   4. render (systems: Render); end-of-frame waits
//   5. deferred destruction; a requested scene load takes effect
// Start runs before a component's first physics step or update.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace dh {

// A subsystem driven by the frame loop (physics, interface, tweens, audio...).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void BeginFrame() {}
  virtual void FixedStep() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void Render() {}
  virtual void EndFrame() {}
  // The scene is about to be unloaded (its objects are still alive).
  virtual void SceneUnloading() {}
};

// The library that simulates the physics worlds (physics.h, physics2d.h).
// Both give the same contract; they differ in cost and in the fine grain of
// how bodies move.
enum class PhysicsBackend : uint8_t { Box2D, Chipmunk };
// "box2d" or "chipmunk".
const char* PhysicsBackendName(PhysicsBackend backend);
std::optional<PhysicsBackend> ParsePhysicsBackend(std::string_view name);

struct EngineConfig {
  bool headless = true;
  uint64_t seed = 0;  // 0: seeded from the clock
  PhysicsBackend physics = PhysicsBackend::Box2D;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Get();     // the running engine (aborts when there is none)
  static Engine* TryGet();  // nullptr when there is none

  const EngineConfig& Config() const { return _config; }

  // Systems run in the order they were added; the engine owns them.
  template <class T, class... Args>
  T& AddSystem(Args&&... args) {
    auto system = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *system;
    _systems.push_back(std::move(system));
    return ref;
  }
  template <class T>
  T* GetSystem() const {
    for (auto& s : _systems)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  // Runs one frame in which `realSeconds` of real time passed.
  void Frame(double realSeconds);
  // Runs frames of `frameSeconds` until `realSeconds` of real time passed.
  void Advance(double realSeconds, double frameSeconds = 1.0 / 60.0);

  void RequestQuit(int exitCode = 0);
  bool QuitRequested() const { return _quitRequested; }
  int ExitCode() const { return _exitCode; }

  // --- Object registry (used by the static look-ups) ---
  // Components of exactly this type, in no particular order.
  const std::vector<Component*>& ComponentsOfExactType(std::type_index type) const;
  template <class T>
  T* FindFirst(bool includeInactive) const;
  template <class T>
  std::vector<T*> FindAll(bool includeInactive) const;
  const std::vector<GameObject*>& Roots() const { return _roots; }
  size_t ObjectCount() const { return _objects.size(); }

  struct Impl;
  Impl& Internals() { return *_impl; }

 private:
  friend class GameObject;
  friend class EngineAccess;
  friend class Component;
  friend class Transform;

  EngineConfig _config;
  std::unique_ptr<Impl> _impl;
  std::vector<std::unique_ptr<EngineSystem>> _systems;
  std::vector<std::unique_ptr<GameObject>> _objects;
  std::vector<GameObject*> _roots;
  std::unordered_map<std::type_index, std::vector<Component*>> _byType;
  bool _quitRequested = false;
  int _exitCode = 0;
};

// The first object of type T active in the scene (creation order), or nullptr.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  Engine* engine = Engine::TryGet();
  return engine ? engine->FindFirst<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  Engine* engine = Engine::TryGet();
  return engine ? engine->FindAll<T>(includeInactive) : std::vector<T*>{};
}

// --- templates ---

namespace detail {
uint64_t ComponentSequence(const Component* c);
bool ComponentFindable(const Component* c, bool includeInactive);
}  // namespace detail

template <class T>
T* Engine::FindFirst(bool includeInactive) const {
  T* best = nullptr;
  uint64_t bestSeq = UINT64_MAX;
  for (const auto& [type, list] : _byType) {
    if (list.empty() || !dynamic_cast<T*>(list.front())) continue;
    for (Component* c : list) {
      if (!detail::ComponentFindable(c, includeInactive)) continue;
      uint64_t seq = detail::ComponentSequence(c);
      if (seq < bestSeq) {
        bestSeq = seq;
        best = dynamic_cast<T*>(c);
      }
    }
  }
  return best;
}

template <class T>
std::vector<T*> Engine::FindAll(bool includeInactive) const {
  std::vector<std::pair<uint64_t, T*>> found;
  for (const auto& [type, list] : _byType) {
    if (list.empty() || !dynamic_cast<T*>(list.front())) continue;
    for (Component* c : list)
      if (detail::ComponentFindable(c, includeInactive))
        found.emplace_back(detail::ComponentSequence(c), dynamic_cast<T*>(c));
  }
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<T*> out;
  out.reserve(found.size());
  for (auto& [seq, c] : found) out.push_back(c);
  return out;
}

}  // namespace dh
