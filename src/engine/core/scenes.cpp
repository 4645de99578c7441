// Scene loading, templates, deferred destruction and build batches.

#include <algorithm>
#include <map>

#include "engine_internals.h"
#include "platform/engine/game_object.h"
#include "platform/engine/layers.h"
#include "platform/engine/log.h"

namespace dh {
namespace {

// Built on first use, so a scene can be registered from a static initialiser in another file
// without depending on initialisation order.
std::map<std::string, SceneBuilder>& SceneRegistry() {
  static std::map<std::string, SceneBuilder> scenes;
  return scenes;
}
std::map<std::string, Prefab>& PrefabRegistry() {
  static std::map<std::string, Prefab> prefabs;
  return prefabs;
}

}  // namespace

// --- SceneManager ---

void SceneManager::Register(const std::string& name, SceneBuilder builder) {
  SceneRegistry()[name] = std::move(builder);
}

bool SceneManager::IsRegistered(const std::string& name) { return SceneRegistry().count(name) > 0; }

void SceneManager::LoadScene(const std::string& name) {
  // Queued with no frames to wait; the old scene stays until ProcessSceneLoads runs.
  detail::Internals().loads.push_back({name, 0, nullptr});
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(const std::string& name) {
  Engine::Impl& impl = detail::Internals();
  auto progress = std::make_shared<SceneLoad>();
  // At least one frame. With 1, the next ProcessSceneLoads counts down to 0 and can load in that
  // same call.
  impl.loads.push_back({name, std::max(1, impl.backgroundLoadFrames), progress});
  return progress;
}

const std::string& SceneManager::ActiveSceneName() { return detail::Internals().activeScene; }

void SceneManager::SetBackgroundLoadFrames(int frames) {
  detail::Internals().backgroundLoadFrames = std::max(1, frames);
}

// --- Templates ---

void Prefab::Register(const std::string& name, Builder builder) {
  Prefab prefab;
  prefab._name = std::make_shared<const std::string>(name);
  prefab._builder = std::make_shared<const Builder>(std::move(builder));
  PrefabRegistry()[name] = prefab;
}

Prefab Prefab::Get(const std::string& name) {
  auto it = PrefabRegistry().find(name);
  if (it != PrefabRegistry().end()) return it->second;
  Log::Error("Unknown template: " + name);
  return {};
}

GameObject* Prefab::Instantiate(GameObject* parent) const {
  if (!IsValid()) {
    Log::Error("Instantiate of an empty template");
    return nullptr;
  }
  GameObject* made = nullptr;
  BuildBatch([&] { made = (*_builder)(parent); });
  return made;
}

GameObject* Prefab::Instantiate(const glm::vec3& position, const glm::quat& rotation,
                                GameObject* parent) const {
  if (!IsValid()) {
    Log::Error("Instantiate of an empty template");
    return nullptr;
  }
  GameObject* made = nullptr;
  // Placed inside the batch, so that in an outermost batch the queued components wake with the
  // final position already set.
  BuildBatch([&] {
    made = (*_builder)(parent);
    if (made) made->GetTransform()->SetPositionAndRotation(position, rotation);
  });
  return made;
}

// Holds back the waking of queued components until the outermost batch ends. A builder that
// instantiates a template nests: the depth goes 1, 2, 1, 0, and only the step to 0 calls
// FinishBatch.
void BuildBatch(const std::function<void()>& build) {
  Engine::Impl& impl = detail::Internals();
  ++impl.batchDepth;
  build();
  if (--impl.batchDepth == 0) EngineAccess::FinishBatch();
}

// --- Layers ---

namespace {
std::string* LayerNames() {
  static std::string names[32] = {"Default"};
  return names;
}
}  // namespace

void LayerMask::Define(int layer, std::string name) {
  if (layer < 0 || layer > 31) return;
  LayerNames()[layer] = std::move(name);
}

int LayerMask::NameToLayer(std::string_view name) {
  // An empty name never matches, or it would find the first layer without a name.
  for (int i = 0; i < 32; ++i)
    if (!name.empty() && LayerNames()[i] == name) return i;
  return -1;
}

const std::string& LayerMask::LayerToName(int layer) {
  static const std::string none;
  return layer >= 0 && layer < 32 ? LayerNames()[layer] : none;
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  // Unknown names add no bit. Names on layers 0 and 3 give 1 | 8 = 9.
  uint32_t mask = 0;
  for (auto name : names)
    if (int layer = NameToLayer(name); layer >= 0) mask |= 1u << layer;
  return mask;
}

// --- Destruction ---

void EngineAccess::NotifyDestroySubtree(GameObject* go, std::vector<Component*>& dying) {
  // The walk goes parent first: it disables each live component, stops its routines and calls, and
  // lists it. DestroyObjectNow runs OnDestroy from that list in the same order.
  for (size_t i = 0; i < go->Components().size(); ++i) {
    Component* c = go->Components()[i].get();
    if (c->_live) DisableComponent(c);
    StopRoutinesOf(c);
    CancelInvokesOf(c, nullptr);
    dying.push_back(c);
  }
  for (Transform* child : go->GetTransform()->Children())
    NotifyDestroySubtree(child->GetGameObject(), dying);
}

void EngineAccess::FinishBatch() {
  Engine::Impl& impl = detail::Internals();
  std::vector<Ref<Component>> pending;
  // Swapped out first, so that components queued while others wake go into a fresh list and do not
  // disturb this loop.
  pending.swap(impl.pendingAwake);
  for (auto& ref : pending) {
    Component* c = ref.Get();
    if (!c) continue;
    c->_awakeQueued = false;
    if (c->GetGameObject()->ActiveInHierarchy() && !c->_destroyPending) WakeComponent(c);
  }
}

void EngineAccess::FreeTree(Engine& engine, GameObject* go) {
  // Copied because each child detaches itself from this list as it is freed.
  for (Transform* child : std::vector<Transform*>(go->GetTransform()->Children()))
    FreeTree(engine, child->GetGameObject());
  for (auto& c : go->_components) RemoveComponentRecord(engine, c.get());
  go->_components.clear();
  // Read before detaching, since afterwards no object has a parent.
  const bool wasRoot = go->Parent() == nullptr;
  go->_transform.DetachFromParent();
  if (wasRoot) std::erase(engine._roots, go);
  // Swap-remove from the object list; the last object takes this slot.
  const size_t index = go->_objectIndex;
  auto& objects = engine._objects;
  // Freeing B from A, B, C, D gives A, D, C, and D's index becomes 1. The index is written before
  // the pop, so the last object can also swap with itself.
  std::swap(objects[index], objects.back());
  objects[index]->_objectIndex = index;
  objects.pop_back();  // deletes go
}

void EngineAccess::RemoveComponentRecord(Engine& engine, Component* c) {
  auto& bucket = engine._byType[std::type_index(*c->_type)];
  const size_t index = static_cast<size_t>(c->_bucketIndex);
  // The bucket's last component fills the gap, so removal takes constant time but does not keep
  // the order. The index is reset to -1 last, because c may itself be that last component.
  bucket[index] = bucket.back();
  bucket[index]->_bucketIndex = static_cast<int32_t>(index);
  bucket.pop_back();
  c->_bucketIndex = -1;
}

void EngineAccess::DestroyComponentNow(Engine& engine, Component* c) {
  if (c->_live) EngineAccess::DisableComponent(c);
  EngineAccess::StopRoutinesOf(c);
  EngineAccess::CancelInvokesOf(c, nullptr);
  // A component that never woke gets no OnDestroy.
  if (c->_awake) c->OnDestroy();
  GameObject* go = c->GetGameObject();
  if (c->_callbacks & Component::kTransformChanged) --go->_transformListeners;
  RemoveComponentRecord(engine, c);
  // Frees c, so it has to be the last step.
  std::erase_if(go->_components, [c](const auto& owned) { return owned.get() == c; });
}

// Frees an object tree at once; callbacks first, memory after.
void EngineAccess::DestroyObjectNow(GameObject* go) {
  std::vector<Component*> dying;
  NotifyDestroySubtree(go, dying);
  Ref<GameObject> ref(go);
  for (Component* c : dying)
    if (c->_awake) c->OnDestroy();
  // An OnDestroy callback may already have freed this object; the reference then reads as empty
  // and FreeTree is skipped.
  if (ref) FreeTree(Engine::Get(), go);
}

void EngineAccess::ProcessDestruction() {
  Engine::Impl& impl = detail::Internals();
  Engine& engine = Engine::Get();
  // OnDestroy may destroy more; a few rounds settle it.
  for (int round = 0; round < 16; ++round) {
    if (impl.pendingObjectDestroy.empty() && impl.pendingComponentDestroy.empty()) break;
    std::vector<Ref<Component>> components;
    // Swapped out so that callbacks can queue more requests while this loop runs. Requests left
    // after round 16 stay queued for a later call.
    components.swap(impl.pendingComponentDestroy);
    for (auto& ref : components)
      if (Component* c = ref.Get()) EngineAccess::DestroyComponentNow(engine, c);
    std::vector<Ref<GameObject>> objects;
    objects.swap(impl.pendingObjectDestroy);
    for (auto& ref : objects)
      if (GameObject* go = ref.Get()) DestroyObjectNow(go);
  }
}

// Counts down all pending loads but starts at most one per call, the first in the queue that is
// ready.
void EngineAccess::ProcessSceneLoads() {
  Engine::Impl& impl = detail::Internals();
  for (auto& load : impl.loads) {
    if (load.framesLeft > 0) {
      --load.framesLeft;
      if (load.progress) load.progress->_progress = 0.9f * (1.0f - load.framesLeft / 4.0f);
    }
  }
  auto ready = std::find_if(impl.loads.begin(), impl.loads.end(),
                            [](const detail::PendingLoad& l) { return l.framesLeft == 0; });
  if (ready == impl.loads.end()) return;
  detail::PendingLoad load = *ready;
  impl.loads.erase(ready);
  auto it = SceneRegistry().find(load.scene);
  if (it == SceneRegistry().end()) {
    Log::Error("Scene is not registered: " + load.scene);
    // Set on failure too, so code waiting for the load does not wait for ever.
    if (load.progress) load.progress->_done = true;
    return;
  }
  Engine& engine = Engine::Get();
  for (auto& system : engine._systems) system->SceneUnloading();
  for (GameObject* root : std::vector<GameObject*>(engine.Roots()))
    if (!root->SurvivesSceneLoads()) {
      Ref<GameObject> ref(root);
      if (ref) DestroyObjectNow(root);
    }
  // Clears requests queued during the teardown before the new scene's builder runs.
  ProcessDestruction();
  impl.activeScene = load.scene;
  BuildBatch(it->second);
  if (load.progress) load.progress->_done = true;
}

// Unlike a scene load, this also destroys roots that survive scene loads.
void EngineAccess::DestroyEverything() {
  Engine* engine = Engine::TryGet();
  if (!engine) return;
  for (GameObject* root : std::vector<GameObject*>(engine->Roots()))
    if (Ref<GameObject>(root)) DestroyObjectNow(root);
  ProcessDestruction();
}

}  // namespace dh
