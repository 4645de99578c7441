#include "sdl_input.h"

#include "renderer.h"
#include "sdl_window.h"

namespace dh::sdl_gl {

glm::vec2 SdlInput::ToReference(glm::vec2 windowPoint, const SdlWindow& window) const {
  return _renderer.Box().WindowToReference(windowPoint, window.WindowToDrawable(),
                                           window.DrawableSize().y);
}

void SdlInput::Handle(const SDL_Event& event, const SdlWindow& window) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT && !_down) {
        _finger = -1;
        Press(ToReference({event.button.x, event.button.y}, window));
      }
      break;
    case SDL_MOUSEMOTION:
      if (_down && _finger == -1) Move(ToReference({event.motion.x, event.motion.y}, window));
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT && _down && _finger == -1)
        Release(ToReference({event.button.x, event.button.y}, window));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Touch positions are fractions of the window.
      const glm::vec2 size = window.WindowSize();
      const glm::vec2 point =
          ToReference({event.tfinger.x * size.x, event.tfinger.y * size.y}, window);
      if (event.type == SDL_FINGERDOWN && !_down) {
        _finger = event.tfinger.fingerId;
        Press(point);
      } else if (_down && event.tfinger.fingerId == _finger) {
        if (event.type == SDL_FINGERMOTION)
          Move(point);
        else
          Release(point);
      }
      break;
    }
    default: break;
  }
}

void SdlInput::Press(glm::vec2 position) {
  _down = true;
  _position = position;
}

void SdlInput::Move(glm::vec2 position) { _position = position; }

void SdlInput::Release(glm::vec2 position) {
  _down = false;
  _position = position;
}

void SdlInput::Cancel() {
  if (_down) Release(_position);
}

}  // namespace dh::sdl_gl
