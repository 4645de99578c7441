#include "support/test_engine.h"

#include <cstdlib>

#include "platform/engine/assets.h"

namespace dh::test {

EngineTest::EngineTest() {
  Log::SetConsoleLevel(LogLevel::Error);
  _logSubscription = Log::Subscribe([this](LogLevel level, const std::string& text) {
    if (level >= LogLevel::Warning) warnings.push_back(text);
  });
  engine = std::make_unique<Engine>(EngineConfig{.headless = true, .seed = 1234});
}

EngineTest::~EngineTest() {
  engine.reset();
  Log::Unsubscribe(_logSubscription);
}

void EngineTest::Frames(int count, double frameSeconds) {
  for (int i = 0; i < count; ++i) engine->Frame(frameSeconds);
}

void EngineTest::UseShippedAssets() {
  if (const char* root = std::getenv("DRILLHEAD_ASSETS")) Assets::SetRoot(root);
}

}  // namespace dh::test
