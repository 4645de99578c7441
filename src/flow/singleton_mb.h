#pragma once
// Base of the scene-wide managers that others reach through Instance(). The
// first lookup after a scene load finds the scene's object; a destroyed
// instance reads as absent, so the next scene's manager is found afresh.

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

template <class T>
class SingletonMB : public Component {
 public:
  // The scene's active instance of T, or nullptr when it has none.
  static T* Instance() {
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

  void OnDestroy() override { OnDestroySpecific(); }
  virtual void OnDestroySpecific() {}

 private:
  static inline Ref<T> _instance;
  static inline std::mutex _lock;
};

}  // namespace dh
