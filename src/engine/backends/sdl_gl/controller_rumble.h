#pragma once
// Haptics on a game controller's rumble motors: in the window, the first
// connected game controller (SDL2) plays each haptic impact as a short
// rumble of its own strength; with none connected nothing plays. A
// controller plugged in or pulled out while the game runs is noticed at the
// next impact.

#include <cstdint>

#include "platform/engine/haptics.h"

struct _SDL_GameController;

namespace dh::sdl_gl {

class ControllerRumble final : public HapticsBackend {
 public:
  // A rumble: low- and high-frequency motor strengths (0 to 65535) and its length.
  struct Rumble {
    uint16_t low;
    uint16_t high;
    uint32_t milliseconds;
  };
  static Rumble RumbleOf(HapticImpact impact);

  ControllerRumble();
  ~ControllerRumble() override;
  ControllerRumble(const ControllerRumble&) = delete;
  ControllerRumble& operator=(const ControllerRumble&) = delete;

  void Play(HapticImpact impact) override;
  // A controller is open now (after looking for one).
  bool Connected();

 private:
  _SDL_GameController* _controller = nullptr;
  bool _subsystem = false;  // the game-controller subsystem started
};

}  // namespace dh::sdl_gl
