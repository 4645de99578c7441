/*
 * Compares the animator's current state with the last one shown on each update, and switches the
 * children only when they differ.
 */
#include "flow/panels/state_look.h"

#include "platform/engine/animator.h"
#include "platform/engine/game_object.h"

namespace dh {

void StateLook::Start() { Update(); }

void StateLook::Update() {
  const Animator* animator = GetComponent<Animator>();
  if (!animator) return;
  const std::string& state = animator->CurrentState();
  if (state != _shown) Show(state);
}

void StateLook::Show(const std::string& state) {
  _shown = state;
  const Animator* animator = GetComponent<Animator>();
  const auto& controller = animator ? animator->Controller() : nullptr;
  if (!controller) return;
  // Children not named after a state are left alone, and a state without a child is skipped.
  for (const std::string& name : controller->states)
    if (GameObject* child = GetGameObject()->FindChild(name)) child->SetActive(name == state);
}

}  // namespace dh
