/*
 * Folds SDL's window events into separate focus and hidden flags and reports only changes of the
 * paused state they give together.
 */
#include "window_presence.h"

#include <SDL.h>

namespace dh::sdl_gl {

bool WindowPresence::Apply(uint8_t windowEvent) {
  const bool wasPaused = Paused();
  switch (windowEvent) {
    case SDL_WINDOWEVENT_FOCUS_LOST: _focused = false; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: _focused = true; break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN: _hidden = true; break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN: _hidden = false; break;
    default: break;
  }
  // Minimising a window that has already lost focus returns false.
  return Paused() != wasPaused;
}

}  // namespace dh::sdl_gl
