#pragma once
// A headless engine for one test, with a quiet console and helpers to run
// frames on the virtual clock.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace dh::test {

// The physics back end a suite runs on: DRILLHEAD_PHYSICS ("box2d" or
// "chipmunk") when set, so that ctest can run a suite on each; else the
// engine's default. An unknown name stops the run.
PhysicsBackend SuitePhysics();

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() : EngineTest(SuitePhysics()) {}
  explicit EngineTest(PhysicsBackend physics);
  ~EngineTest() override;

  // Runs `count` frames of 1/60 s.
  void Frames(int count, double frameSeconds = 1.0 / 60.0);
  // Advances real time in frames of 1/60 s.
  void Seconds(double seconds) { engine->Advance(seconds); }
  // Points the asset root at the shipped assets/ (DRILLHEAD_ASSETS when the
  // test runner sets it, else the source tree's).
  static void UseShippedAssets();

  // Log lines at warning level or above seen since the test began.
  std::vector<std::string> warnings;
  std::unique_ptr<Engine> engine;

 private:
  int _logSubscription = 0;
};

}  // namespace dh::test
