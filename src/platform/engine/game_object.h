#pragma once
// Scene objects: a name, a tag, a layer, an active flag, a transform in the
// scene tree and a list of components. The engine owns every object; code
// keeps raw pointers only within a frame and Ref<> handles across frames.

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"

namespace dh {

class GameObject final : public Object {
 public:
  // Creates an object in the loaded scene, as a child of `parent` when given
  // (local values start at identity).
  static GameObject* Create(std::string name, GameObject* parent = nullptr);
  // Destroys an object (with its children) or a component at the end of the frame.
  static void Destroy(Object* object);
  // Destroys an object after `delaySeconds` of game time.
  static void Destroy(GameObject* object, float delaySeconds);
  // The first active object with this name, or at this path from a root ("Canvas/Menu/Play").
  static GameObject* Find(std::string_view nameOrPath);
  // The first active object with this tag.
  static GameObject* FindWithTag(std::string_view tag);

  ~GameObject() override;

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  const std::string& Tag() const { return _tag; }
  void SetTag(std::string tag) { _tag = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return _tag == tag; }
  int Layer() const { return _layer; }
  void SetLayer(int layer);

  bool ActiveSelf() const { return _activeSelf; }
  bool ActiveInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool active);

  Transform* GetTransform() { return &_transform; }
  const Transform* GetTransform() const { return &_transform; }
  GameObject* Parent() const;
  // Child object by a '/'-separated path of names, or nullptr.
  GameObject* FindChild(std::string_view path) const;
  GameObject* Child(int index) const;

  // Keeps this root object (and its children) across scene loads.
  void DontDestroyOnLoad();
  bool SurvivesSceneLoads() const { return _survivesLoads; }
  bool IsDestroyPending() const { return _destroyPending; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

 private:
  friend class Engine;
  friend class EngineAccess;
  friend class Transform;
  explicit GameObject(std::string name);
  void AddComponentErased(std::unique_ptr<Component> component, std::type_index type,
                          uint8_t callbacks);
  void RefreshActive(bool parentActive);
  void ParentChanged(bool wasRoot);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

  std::string _name;
  std::string _tag = "Untagged";
  int _layer = 0;
  bool _activeSelf = true;
  bool _activeInHierarchy = true;
  bool _survivesLoads = false;
  bool _destroyPending = false;
  uint16_t _transformListeners = 0;
  size_t _objectIndex = 0;  // place in the engine's object list
  Transform _transform{this};
  std::vector<std::unique_ptr<Component>> _components;
};

// --- templates ---

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = component.get();
  AddComponentErased(std::move(component), std::type_index(typeid(T)), detail::CallbackMask<T>());
  return raw;
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : _components)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyPending) return t;
  return nullptr;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive,
                                   bool firstOnly) const {
  if (!includeInactive && !_activeInHierarchy) return;
  for (const auto& c : _components) {
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyPending) {
      out.push_back(t);
      if (firstOnly) return;
    }
  }
  for (Transform* child : _transform.Children()) {
    child->GetGameObject()->CollectInChildren(out, includeInactive, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  std::vector<T*> found;
  CollectInChildren(found, includeInactive, true);
  return found.empty() ? nullptr : found.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  CollectInChildren(found, includeInactive, false);
  return found;
}

template <class T>
T* Component::GetComponent() const {
  return _gameObject ? _gameObject->GetComponent<T>() : nullptr;
}

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return _gameObject ? _gameObject->GetComponentInChildren<T>(includeInactive) : nullptr;
}

inline Transform* Component::GetTransform() const {
  return _gameObject ? _gameObject->GetTransform() : nullptr;
}

}  // namespace dh
