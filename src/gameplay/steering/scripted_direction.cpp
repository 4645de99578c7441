/*
 * Holds a direction set by code, capped at length 1: (3, 4) becomes (0.6, 0.8), while (0.3, 0.4)
 * keeps its half strength. TakeOver does nothing without a registered Control.
 */
#include "gameplay/steering/scripted_direction.h"

#include <glm/geometric.hpp>

#include "gameplay/steering/control.h"
#include "kernel/game_controller.h"

namespace dh {

void ScriptedDirection::Set(glm::vec2 direction) {
  const float length = glm::length(direction);
  _direction = length > 1.0f ? direction / length : direction;
}

void ScriptedDirection::TakeOver() {
  GameController* controller = GameController::Current();
  if (Control* control = controller ? controller->Control.Get() : nullptr)
    control->ReplaceJoystick(this);
}

}  // namespace dh
