/*
 * Creates game objects, keeps their active state in step with the hierarchy, and finds and
 * destroys them. The engine owns every object made by Create and also lists the parentless ones as
 * roots, where the searches begin. Whether an object is active in the hierarchy is cached;
 * SetActive and ParentChanged have RefreshActive work it out again and wake or disable components
 * on the way down. Destroy only marks and queues, and the end of Engine::Frame works the queue
 * off.
 */
#include "platform/engine/game_object.h"

#include <algorithm>

#include "engine_internals.h"
#include "platform/engine/log.h"

namespace dh {

GameObject::GameObject(std::string name) : _name(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  Engine& engine = Engine::Get();
  auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* raw = object.get();
  // The index has to match the object's place in _objects, so it is taken just before the push.
  raw->_objectIndex = engine._objects.size();
  engine._objects.push_back(std::move(object));
  if (parent) {
    raw->_transform.AttachTo(&parent->_transform, -1);
    // Taken over directly, since a new object has no components or children to be told.
    raw->_activeInHierarchy = parent->_activeInHierarchy;
    raw->_transform.WorldChanged();
  } else {
    engine._roots.push_back(raw);
  }
  return raw;
}

GameObject* GameObject::Parent() const {
  return _transform.Parent() ? _transform.Parent()->GetGameObject() : nullptr;
}

GameObject* GameObject::FindChild(std::string_view path) const {
  Transform* found = _transform.Find(path);
  return found ? found->GetGameObject() : nullptr;
}

GameObject* GameObject::Child(int index) const {
  Transform* child = _transform.GetChild(index);
  return child ? child->GetGameObject() : nullptr;
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Error("SetLayer: layer out of range for " + _name);
    return;
  }
  if (layer == _layer) return;
  _layer = layer;
  // Called after _layer is set, so the hook sees the new layer; the hook may be empty.
  if (auto& hook = detail::Internals().layerChanged) hook(this);
}

void GameObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  const GameObject* parent = Parent();
  // A root counts as having an active parent, so its own flag alone decides.
  RefreshActive(parent ? parent->_activeInHierarchy : true);
}

void GameObject::RefreshActive(bool parentActive) {
  const bool active = parentActive && _activeSelf;
  // An unchanged result ends the walk, as nothing below can change either. Activating a child of a
  // hidden parent therefore only stores its flag, which takes effect when the parent is shown.
  if (active == _activeInHierarchy) return;
  // Set before the callbacks, because WakeComponent enables a component only if its object is
  // already active in the hierarchy.
  _activeInHierarchy = active;
  // Index loops: callbacks may add components or children.
  for (size_t i = 0; i < _components.size(); ++i) {
    Component* c = _components[i].get();
    if (c->_destroyPending) continue;
    if (active) {
      EngineAccess::WakeComponent(c);
    } else {
      if (c->_live) EngineAccess::DisableComponent(c);
      // Stopped even when the component was not live: disabling a component leaves its routines
      // running, but hiding its object ends them.
      EngineAccess::StopRoutinesOf(c);
    }
  }
  const auto& children = _transform.Children();
  // Passes the member and not the local value, since a callback above may have called SetActive on
  // this object again.
  for (size_t i = 0; i < children.size(); ++i)
    children[i]->GetGameObject()->RefreshActive(_activeInHierarchy);
}

void GameObject::ParentChanged(bool wasRoot) {
  Engine& engine = Engine::Get();
  const bool isRoot = _transform.Parent() == nullptr;
  // The transform must already have its new parent here; wasRoot tells what held before. The other
  // roots keep their order.
  if (wasRoot && !isRoot) std::erase(engine._roots, this);
  // An object that becomes a root again goes to the end, so Find reaches it after the other roots.
  if (!wasRoot && isRoot) engine._roots.push_back(this);
  if (!isRoot) _survivesLoads = false;  // only roots are kept across loads
  const GameObject* parent = Parent();
  RefreshActive(parent ? parent->_activeInHierarchy : true);
}

void GameObject::DontDestroyOnLoad() {
  if (Parent()) {
    Log::Warning("DontDestroyOnLoad only works for root objects: " + _name);
    return;
  }
  _survivesLoads = true;
}

void GameObject::AddComponentErased(std::unique_ptr<Component> component, std::type_index type,
                                    uint8_t callbacks) {
  Engine& engine = Engine::Get();
  Engine::Impl& impl = engine.Internals();
  Component* c = component.get();
  c->_gameObject = this;
  c->_callbacks = callbacks;
  c->_sequence = ++impl.componentSequence;
  c->_type = &typeid(*c);
  if (callbacks & Component::kTransformChanged) ++_transformListeners;
  // The bucket follows the type passed in, which is what ComponentsOfExactType looks up, whereas
  // _type records the component's own dynamic type.
  auto& bucket = engine._byType[type];
  c->_bucketIndex = static_cast<int32_t>(bucket.size());
  bucket.push_back(c);
  _components.push_back(std::move(component));
  // During a batch Awake is put off, and the flag keeps WakeComponent from queuing the component
  // twice. Outside a batch, a component added to a hidden object waits for RefreshActive to wake
  // it.
  if (impl.batchDepth > 0) {
    c->_awakeQueued = true;
    impl.pendingAwake.emplace_back(c);
  } else if (_activeInHierarchy) {
    EngineAccess::WakeComponent(c);
  }
}

void GameObject::Destroy(Object* object) {
  if (!object) return;
  Engine::Impl& impl = detail::Internals();
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    if (go->_destroyPending) return;
    // The flag makes a second Destroy harmless and hides the object from Find at once, but its
    // components stay enabled until the queue is processed.
    go->_destroyPending = true;
    impl.pendingObjectDestroy.emplace_back(go);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    if (c->_destroyPending) return;
    c->_destroyPending = true;
    // A single component, unlike a whole object, is switched off right away and gets no more
    // updates this frame.
    if (c->_live) EngineAccess::DisableComponent(c);
    impl.pendingComponentDestroy.emplace_back(c);
  }
}

void GameObject::Destroy(GameObject* object, float delaySeconds) {
  if (!object) return;
  Engine::Impl& impl = detail::Internals();
  auto invoke = std::make_shared<detail::InvokeRecord>();
  // A Ref and not a pointer, as the object may be gone before the delay is over; Destroy then gets
  // null and returns.
  Ref<GameObject> target(object);
  // No host is set, which FireTimers takes as an engine-owned call that no component's end
  // cancels.
  invoke->key = "__destroy";
  invoke->call = [target] { Destroy(target.Get()); };
  impl.invokes.push_back(invoke);
  detail::ScheduleTimer(impl.gameTimers, impl.gameTime + delaySeconds, nullptr, invoke);
}

namespace {
GameObject* FindActiveByName(GameObject* node, std::string_view name) {
  // A hidden or dying node rules out its whole subtree. The search goes depth first, so a match
  // deep under an early child wins over a later sibling.
  if (!node->ActiveInHierarchy() || node->IsDestroyPending()) return nullptr;
  if (node->Name() == name) return node;
  for (Transform* child : node->GetTransform()->Children())
    if (GameObject* found = FindActiveByName(child->GetGameObject(), name)) return found;
  return nullptr;
}
GameObject* FindActiveWithTag(GameObject* node, std::string_view tag) {
  if (!node->ActiveInHierarchy() || node->IsDestroyPending()) return nullptr;
  if (node->CompareTag(tag)) return node;
  for (Transform* child : node->GetTransform()->Children())
    if (GameObject* found = FindActiveWithTag(child->GetGameObject(), tag)) return found;
  return nullptr;
}
}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
  Engine& engine = Engine::Get();
  const size_t slash = nameOrPath.find('/');
  // Without a slash the name may match at any depth. With one, as in "A/B/C", "A" must be a root
  // and "B/C" is looked up below it.
  if (slash == std::string_view::npos) {
    for (GameObject* root : engine.Roots())
      if (GameObject* found = FindActiveByName(root, nameOrPath)) return found;
    return nullptr;
  }
  const std::string_view rootName = nameOrPath.substr(0, slash);
  for (GameObject* root : engine.Roots()) {
    if (root->Name() != rootName || !root->ActiveInHierarchy() || root->IsDestroyPending())
      continue;
    GameObject* found = root->FindChild(nameOrPath.substr(slash + 1));
    // Several roots may share a name, so a path that fails under one is tried under the next.
    if (found && found->ActiveInHierarchy()) return found;
  }
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  for (GameObject* root : Engine::Get().Roots())
    if (GameObject* found = FindActiveWithTag(root, tag)) return found;
  return nullptr;
}

}  // namespace dh
