#pragma once
// Small helpers for scene references that may be absent: absent objects are
// skipped, as the editor's optional fields are.

#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

namespace dh {

inline void SetActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* o = object.Get()) o->SetActive(active);
}

// The object is present and its own active flag is set.
inline bool IsActiveSelf(const Ref<GameObject>& object) {
  GameObject* o = object.Get();
  return o && o->ActiveSelf();
}

}  // namespace dh
