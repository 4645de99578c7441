#pragma once
// Turns SDL's mouse, touch and key events into the engine's input: the left
// mouse button and touches are the finger, Escape is the back key, L and O
// pass through. Positions are mapped through the letterbox to reference
// pixels (origin bottom left).

#include <SDL.h>

#include <glm/glm.hpp>

namespace dh::sdl_gl {

class Renderer;
class SdlWindow;

class SdlInput {
 public:
  explicit SdlInput(Renderer& renderer) : _renderer(renderer) {}
  void Handle(const SDL_Event& event, const SdlWindow& window);
  // Lifts a held finger (the window lost focus mid-press).
  void Cancel();

 private:
  glm::vec2 ToReference(glm::vec2 windowPoint, const SdlWindow& window) const;
  void Press(glm::vec2 position);
  void Move(glm::vec2 position);
  void Release(glm::vec2 position);

  Renderer& _renderer;
  bool _down = false;
  SDL_FingerID _finger = -1;  // the touch that is the finger, -1: the mouse
  glm::vec2 _position{0.0f};
};

}  // namespace dh::sdl_gl
