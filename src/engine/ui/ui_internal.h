#pragma once
// Helpers shared by the interface's implementation files.

#include "platform/engine/game_object.h"

namespace dh::ui_detail {

// The first component of type T on `object` or above it, or nullptr.
template <class T>
T* FindUpwards(const GameObject* object) {
  for (const GameObject* go = object; go; go = go->Parent())
    if (T* found = go->GetComponent<T>()) return found;
  return nullptr;
}

// Whether `object` is `ancestor` or lies below it.
inline bool IsSelfOrBelow(const GameObject* object, const GameObject* ancestor) {
  for (const GameObject* go = object; go; go = go->Parent())
    if (go == ancestor) return true;
  return false;
}

}  // namespace dh::ui_detail
