#pragma once
// Spins a decorative object about its own axes.

#include <glm/vec3.hpp>

#include "platform/engine/component.h"

namespace dh {

class Rotate : public Component {
 public:
  float speed = 1.0f;
  glm::vec3 eulerAngles{0.0f};  // degrees per second at speed 1

  void Update() override;
};

}  // namespace dh
