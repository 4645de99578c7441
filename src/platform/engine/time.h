#pragma once
// The engine's clocks, read by game code. Headless runs drive them virtually,
// so tests advance game and real time exactly.
//
// Per frame: unscaled = the real time since the last frame; delta =
// min(unscaled, maximum step) * time scale. Inside a physics step the delta
// is the fixed step.

#include <cstdint>

namespace dh {

class Time {
 public:
  static float GameTime();              // game time since start-up, scaled
  static float DeltaTime();             // this frame's game time step
  static float UnscaledDeltaTime();     // this frame's real time step
  static float RealtimeSinceStartup();  // real time since start-up
  static double RealtimeSinceStartupPrecise();
  static float TimeScale();
  static void SetTimeScale(float scale);
  static float FixedDeltaTime();    // 0.02 s
  static float MaximumDeltaTime();  // 0.333 s unless set
  static void SetMaximumDeltaTime(float seconds);
  static uint64_t FrameCount();
  static bool InFixedStep();
};

}  // namespace dh
