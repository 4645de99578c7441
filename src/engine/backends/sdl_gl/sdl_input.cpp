/*
 * Routes SDL events to either the SDK overlay or the game's InputFeed. Handle reduces mouse and
 * touch to one pointer passing through Press, Move and Release, and sends keys to HandleKey. The
 * receiver of a press is settled in Press and kept in _toGame, so later moves and the release
 * follow it. Cancel ends whatever is still held, and the cleared state makes late release events
 * harmless.
 */
#include "sdl_input.h"

#include "renderer.h"
#include "sdl_window.h"

namespace dh::sdl_gl {

std::optional<Key> KeyOf(SDL_Keycode code) {
  // The offset from SDLK_a is added to Key::A, so 'c' gives Key::A + 2. This needs the engine's
  // letters, and likewise its digits below, to be consecutive and in order.
  if (code >= SDLK_a && code <= SDLK_z)
    return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
  if (code >= SDLK_0 && code <= SDLK_9)
    return static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
  switch (code) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Back;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_SPACE: return Key::Space;
    default: return std::nullopt;
  }
}

glm::vec2 SdlInput::ToReference(glm::vec2 windowPoint, const SdlWindow& window) const {
  return _renderer.Box().WindowToReference(windowPoint, window.WindowToDrawable(),
                                           window.DrawableSize().y);
}

void SdlInput::Handle(const SDL_Event& event, const SdlWindow& window) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      // Touches also arrive as synthesised mouse events; the touch ones count.
      if (event.button.which == SDL_TOUCH_MOUSEID) break;
      // While a touch or the mouse already holds the pointer, a new press is ignored, so _finger
      // keeps naming the holder.
      if (event.button.button == SDL_BUTTON_LEFT && !_down) {
        _finger = -1;
        Press(ToReference({event.button.x, event.button.y}, window));
      }
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      if (_down && _finger == -1) Move(ToReference({event.motion.x, event.motion.y}, window));
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID) break;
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
      // A second finger fails this test because _down is set, then fails the id match below, so
      // its whole gesture is dropped.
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
    case SDL_KEYDOWN:
    case SDL_KEYUP: HandleKey(event.key); break;
    default: break;
  }
}

void SdlInput::HandleKey(const SDL_KeyboardEvent& key) {
  if (key.repeat) return;
  const std::optional<Key> mapped = KeyOf(key.keysym.sym);
  if (!mapped) return;
  const auto index = static_cast<size_t>(*mapped);
  if (key.type == SDL_KEYDOWN) {
    // Returning before the bit is set means the matching key-up finds it clear and sends nothing
    // to the game.
    if (*mapped == Key::Back && _renderer.Overlay().Back()) return;
    if (_renderer.Overlay().Covered()) return;
    _keysDown.set(index);
    InputFeed::KeyDown(*mapped);
  } else if (_keysDown.test(index)) {
    // Released even when an ad came up meanwhile, so the key does not stick;
    // a press the overlay took is not released to the game.
    _keysDown.reset(index);
    InputFeed::KeyUp(*mapped);
  }
}

void SdlInput::Press(glm::vec2 position) {
  _down = true;
  _position = position;
  _toGame = !_renderer.Overlay().Press(position);
  if (_toGame) InputFeed::PointerDown(position);
}

void SdlInput::Move(glm::vec2 position) {
  _position = position;
  if (!_toGame) return;
  if (_renderer.Overlay().Covered()) {
    // An ad came up under the finger: the game's press ends without a click.
    InputFeed::PointerCancel();
    // Later moves now stop at the check above, so the cancel is sent once.
    _toGame = false;
    return;
  }
  InputFeed::PointerMove(position);
}

void SdlInput::Release(glm::vec2 position) {
  _down = false;
  _position = position;
  if (!_toGame) {
    _renderer.Overlay().Release(position);
    return;
  }
  _toGame = false;
  if (_renderer.Overlay().Covered())
    InputFeed::PointerCancel();
  else
    InputFeed::PointerUp(position);
}

void SdlInput::Cancel() {
  // Keys come before the pointer check because they can be held with no pointer down.
  for (size_t k = 0; k < _keysDown.size(); ++k)
    if (_keysDown.test(k)) InputFeed::KeyUp(static_cast<Key>(k));
  _keysDown.reset();
  if (!_down) return;
  _down = false;
  if (_toGame) InputFeed::PointerCancel();
  _toGame = false;
}

}  // namespace dh::sdl_gl
