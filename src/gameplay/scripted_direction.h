#pragma once
// A steering source set by code: the autoplay bot and scripted runs steer
// the excavator through it exactly as a finger on the joystick would. Take
// it over as the source of the steering controller and the fuel gauge, and
// the head moves and the fuel burns by its direction.

#include <glm/vec2.hpp>

#include "platform/engine/component.h"
#include "platform/engine/move_direction.h"

namespace dh {

class ScriptedDirection : public Component, public MoveDirection {
 public:
  glm::vec2 Direction() const override { return _direction; }
  // Longer directions are shortened to length 1, as a joystick's are.
  void Set(glm::vec2 direction);
  // Becomes the direction source of the scene's steering controller and of
  // the fuel gauge (the one on the object named "Oil"), and the machine hum
  // follows it.
  void TakeOver();

 private:
  glm::vec2 _direction{0.0f};
};

}  // namespace dh
