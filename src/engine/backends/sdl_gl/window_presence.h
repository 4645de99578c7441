#pragma once
// Whether the windowed game may run: only while its window is shown and has
// the keyboard focus. Fed the window events of SDL as they arrive.

#include <cstdint>

namespace dh::sdl_gl {

class WindowPresence {
 public:
  // Takes an SDL window event id (SDL_WINDOWEVENT_*); returns true when
  // Paused() changed.
  bool Apply(uint8_t windowEvent);
  // A window restored from the task bar stays paused until it has the focus
  // again, and a focused one stays paused while minimised or hidden.
  bool Paused() const { return !_focused || _hidden; }

 private:
  bool _focused = true;  // a window that never hears of focus runs
  bool _hidden = false;
};

}  // namespace dh::sdl_gl
