/*
 * Holds a direction set by code and puts itself in the joystick's place for steering, fuel and
 * sound, skipping whichever of them the scene lacks.
 */
#include "gameplay/scripted_direction.h"

#include <glm/geometric.hpp>

#include "economy/oil.h"
#include "gameplay/control.h"
#include "gameplay/sound/gameplay_audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace dh {

void ScriptedDirection::Set(glm::vec2 direction) {
  // (3, 4) has length 5 and becomes (0.6, 0.8); a zero direction is never divided.
  const float length = glm::length(direction);
  _direction = length > 1.0f ? direction / length : direction;
}

void ScriptedDirection::TakeOver() {
  if (Control* control = FindObjectOfType<Control>()) control->ReplaceJoystick(this);
  if (GameObject* gauge = GameObject::Find("Oil"))
    if (Oil* oil = gauge->GetComponent<Oil>()) oil->ReplaceJoystick(this);
  if (GameplayAudio* audio = FindObjectOfType<GameplayAudio>()) audio->ReplaceJoystick(this);
}

}  // namespace dh
