/*
 * Builds and tears down the headless engine that tests run on, gathers logged warnings and takes
 * the physics back end from the environment.
 */
#include "support/test_engine.h"

#include <cstdio>
#include <cstdlib>

#include "platform/engine/assets.h"

namespace dh::test {

PhysicsBackend SuitePhysics() {
  const char* name = std::getenv("DRILLHEAD_PHYSICS");
  if (!name || !*name) return EngineConfig{}.physics;
  if (const auto backend = ParsePhysicsBackend(name)) return *backend;
  std::fprintf(stderr, "DRILLHEAD_PHYSICS=%s names no physics back end (box2d, chipmunk)\n", name);
  std::abort();
}

EngineTest::EngineTest(PhysicsBackend physics) {
  Log::SetConsoleLevel(LogLevel::Error);
  // Subscribed before the engine is created, so warnings from its start are caught too.
  _logSubscription = Log::Subscribe([this](LogLevel level, const std::string& text) {
    if (level >= LogLevel::Warning) warnings.push_back(text);
  });
  engine =
      std::make_unique<Engine>(EngineConfig{.headless = true, .seed = 1234, .physics = physics});
}

EngineTest::~EngineTest() {
  // The engine goes first, while the subscription still collects what it logs; the callback holds
  // this object and must be removed before it ends.
  engine.reset();
  Log::Unsubscribe(_logSubscription);
}

void EngineTest::Frames(int count, double frameSeconds) {
  for (int i = 0; i < count; ++i) engine->Frame(frameSeconds);
}

void EngineTest::UseShippedAssets() {
  const char* root = std::getenv("DRILLHEAD_ASSETS");
  Assets::SetRoot(root && *root ? root : DRILLHEAD_TEST_ASSETS);
}

}  // namespace dh::test
