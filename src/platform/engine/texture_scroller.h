#pragma once
// The texture scroller (a conveyor belt's moving surface).

#include <glm/glm.hpp>

#include "platform/engine/component.h"

namespace dh {

// Moves the texture of its object's renderer (its own material) by a speed
// in texture units per second of game time; the offset wraps to [0, 1).
class TextureScroller : public Component {
 public:
  float SpeedX() const { return _speed.x; }
  void SetSpeedX(float speed) { _speed.x = speed; }
  const glm::vec2& Speed() const { return _speed; }
  void SetSpeed(const glm::vec2& speed) { _speed = speed; }

  void Update() override;

 private:
  glm::vec2 _speed{0.0f};
};

}  // namespace dh
