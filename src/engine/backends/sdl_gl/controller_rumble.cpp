/*
 * Turns each haptic impact into a rumble on one game controller. Play asks Connected for an open
 * device, which drops a detached one and opens the first that SDL recognises, then sends the
 * strengths and length from RumbleOf.
 */
#include "controller_rumble.h"

#include <SDL.h>

#include <string>

#include "platform/engine/log.h"

namespace dh::sdl_gl {

// Stronger and longer as the impact grows, the way a phone's motor plays them.
ControllerRumble::Rumble ControllerRumble::RumbleOf(HapticImpact impact) {
  switch (impact) {
    case HapticImpact::Selection: return {0x0000, 0x3000, 20};
    case HapticImpact::Light: return {0x2000, 0x4000, 40};
    case HapticImpact::Rigid: return {0x5000, 0x8000, 50};
    case HapticImpact::Success: return {0x4000, 0x9000, 120};
    // Heavy shares the return after the switch, so a value outside the listed cases also gets the
    // strongest rumble.
    case HapticImpact::Heavy: break;
  }
  return {0xC000, 0xA000, 140};
}

ControllerRumble::ControllerRumble() {
  _subsystem = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!_subsystem)
    Log::Warning(std::string("Game controllers are not available: ") + SDL_GetError());
}

ControllerRumble::~ControllerRumble() {
  if (_controller) SDL_GameControllerClose(_controller);
  // SDL counts subsystem starts, so only a successful one is given back, after the controller is
  // closed.
  if (_subsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool ControllerRumble::Connected() {
  if (!_subsystem) return false;
  if (_controller && !SDL_GameControllerGetAttached(_controller)) {
    SDL_GameControllerClose(_controller);
    _controller = nullptr;
  }
  if (_controller) return true;
  // Refreshes SDL's view of the devices, so one just plugged in is counted below.
  SDL_GameControllerUpdate();
  for (int i = 0; i < SDL_NumJoysticks() && !_controller; ++i)
    if (SDL_IsGameController(i)) _controller = SDL_GameControllerOpen(i);
  if (_controller)
    Log::Info(std::string("Haptics on the game controller ") +
              (SDL_GameControllerName(_controller) ? SDL_GameControllerName(_controller) : "?"));
  return _controller != nullptr;
}

void ControllerRumble::Play(HapticImpact impact) {
  if (!Connected()) return;
  const Rumble rumble = RumbleOf(impact);
  // A controller without motors refuses; that is no fault of the game's.
  SDL_GameControllerRumble(_controller, rumble.low, rumble.high, rumble.milliseconds);
}

}  // namespace dh::sdl_gl
