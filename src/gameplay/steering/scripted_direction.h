#pragma once
// A steering source set by code: the autoplay bot and scripted runs steer
// the excavator through it exactly as a finger on the joystick would. Take
// it over as the steering controller's source, and the head moves, the fuel
// burns and the machine hums by its direction.

#include <glm/vec2.hpp>

#include "platform/engine/component.h"
#include "platform/engine/move_direction.h"

namespace dh {

class ScriptedDirection : public Component, public MoveDirection {
 public:
  glm::vec2 Direction() const override { return _direction; }
  // Longer directions are shortened to length 1, as a joystick's are.
  void Set(glm::vec2 direction);
  // Becomes the direction source of the scene's steering controller (the
  // one registered with the game controller).
  void TakeOver();

 private:
  glm::vec2 _direction{0.0f};
};

}  // namespace dh
