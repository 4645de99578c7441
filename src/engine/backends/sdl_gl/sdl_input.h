#pragma once
// Turns SDL's mouse, touch and key events into the engine's input: the left
// mouse button and touches are the finger (pointer 0), Escape (and a phone's
// back button) is the back key, letters, digits, Return and Space pass
// through. Positions are mapped through the letterbox to reference pixels
// (origin bottom left). While the SDK's overlay covers the screen it takes
// the pointer and the back key, and the game receives nothing.

#include <SDL.h>

#include <bitset>
#include <optional>

#include <glm/glm.hpp>

#include "platform/engine/input.h"

namespace dh::sdl_gl {

class Renderer;
class SdlWindow;

// The engine key an SDL key stands for, if any.
std::optional<Key> KeyOf(SDL_Keycode code);

class SdlInput {
 public:
  explicit SdlInput(Renderer& renderer) : _renderer(renderer) {}
  void Handle(const SDL_Event& event, const SdlWindow& window);
  // Lifts a held finger without a click and releases held keys (the window
  // lost focus mid-press).
  void Cancel();

 private:
  glm::vec2 ToReference(glm::vec2 windowPoint, const SdlWindow& window) const;
  void HandleKey(const SDL_KeyboardEvent& key);
  void Press(glm::vec2 position);
  void Move(glm::vec2 position);
  void Release(glm::vec2 position);

  Renderer& _renderer;
  bool _down = false;
  bool _toGame = false;       // the held press was fed to the game, not the overlay
  SDL_FingerID _finger = -1;  // the touch that is the finger, -1: the mouse
  std::bitset<static_cast<size_t>(Key::Count)> _keysDown;  // fed to the game as held
  glm::vec2 _position{0.0f};
};

}  // namespace dh::sdl_gl
