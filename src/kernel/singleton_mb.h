#pragma once
// Base of the scene-wide managers that others reach through Instance(). The
// first lookup after a scene load finds the scene's object; a destroyed
// instance reads as absent, so the next scene's manager is found afresh.
// A manager whose contract lives in a lower layer names that contract as its
// base (SingletonMB<GameManager, GameController>); SceneInstance<T> is the
// same look-up for such a contract.

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace dh {

// "dh::GameManager" -> "GameManager".
std::string ReadableTypeName(const std::type_info& type);

// The scene's active component of type T, remembered until it is destroyed.
template <class T>
class SceneInstance {
 public:
  // The scene's active instance of T, or nullptr when it has none.
  static T* Get() {
    std::lock_guard lock(_lock);
    if (!_instance) {
      const std::vector<T*> found = FindObjectsOfType<T>();
      if (found.size() > 1)
        Log::Warning("There is more than one manager of this type in this scene : " +
                     ReadableTypeName(typeid(T)));
      _instance = found.empty() ? nullptr : found.front();
    }
    return _instance.Get();
  }

 private:
  static inline Ref<T> _instance;
  static inline std::mutex _lock;
};

template <class T, class Base = Component>
class SingletonMB : public Base {
 public:
  // The scene's active instance of T, or nullptr when it has none.
  static T* Instance() { return SceneInstance<T>::Get(); }

  void OnDestroy() override { OnDestroySpecific(); }
  virtual void OnDestroySpecific() {}
};

}  // namespace dh
