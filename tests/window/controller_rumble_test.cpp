// Haptics on a game controller's rumble: with no controller connected an
// impact plays nothing and fails nothing; with one (SDL's virtual game
// controller) each impact rumbles its motors, heavier impacts harder, and a
// controller pulled out is let go. Needs no display.

#include <SDL.h>

#include <vector>

#include <gtest/gtest.h>

#include "engine/backends/sdl_gl/controller_rumble.h"

namespace dh {
namespace {

using sdl_gl::ControllerRumble;

struct Motors {
  std::vector<std::pair<Uint16, Uint16>> played;
};

int SDLCALL Record(void* userdata, Uint16 low, Uint16 high) {
  static_cast<Motors*>(userdata)->played.emplace_back(low, high);
  return 0;
}

// A virtual game controller with rumble motors; its device index.
int AttachController(Motors& motors) {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Test pad";
  desc.userdata = &motors;
  desc.Rumble = Record;
  return SDL_JoystickAttachVirtualEx(&desc);
}

class ControllerRumbleTest : public ::testing::Test {
 protected:
  ~ControllerRumbleTest() override { SDL_Quit(); }  // what the subsystems kept
};

TEST_F(ControllerRumbleTest, ImpactsRumbleAConnectedControllerAndNothingWithoutOne) {
  ControllerRumble rumble;
  EXPECT_FALSE(rumble.Connected());
  rumble.Play(HapticImpact::Heavy);  // silent, and no fault

  Motors motors;
  const int index = AttachController(motors);
  ASSERT_GE(index, 0) << SDL_GetError();
  EXPECT_TRUE(rumble.Connected());
  for (HapticImpact impact : {HapticImpact::Selection, HapticImpact::Light, HapticImpact::Rigid,
                              HapticImpact::Success, HapticImpact::Heavy})
    rumble.Play(impact);
  ASSERT_EQ(motors.played.size(), 5u);
  const auto strength = [](std::pair<Uint16, Uint16> m) { return int(m.first) + int(m.second); };
  EXPECT_LT(strength(motors.played[0]), strength(motors.played[2])) << "selection under rigid";
  EXPECT_LT(strength(motors.played[1]), strength(motors.played[4])) << "light under heavy";
  for (HapticImpact impact : {HapticImpact::Selection, HapticImpact::Heavy})
    EXPECT_GT(ControllerRumble::RumbleOf(impact).milliseconds, 0u);

  ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
  EXPECT_FALSE(rumble.Connected()) << "a controller pulled out is let go";
  rumble.Play(HapticImpact::Light);
  EXPECT_EQ(motors.played.size(), 5u);
}

}  // namespace
}  // namespace dh
