#pragma once
// Collects the components of one kind carried by the tagged objects of a
// sub-tree, breadth first, the root included.

#include <deque>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"

namespace dh {

class FinderDeepChildren {
 public:
  template <class T>
  static std::vector<T*> FindDeepChild(GameObject* aParent, const std::string& tag) {
    std::vector<T*> found;
    if (!aParent) return found;
    std::deque<GameObject*> queue{aParent};
    while (!queue.empty()) {
      GameObject* node = queue.front();
      queue.pop_front();
      if (node->CompareTag(tag))
        if (T* component = node->GetComponent<T>()) found.push_back(component);
      for (Transform* child : node->GetTransform()->Children())
        queue.push_back(child->GetGameObject());
    }
    return found;
  }
};

}  // namespace dh
