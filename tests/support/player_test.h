#pragma once
// A headless engine with a fresh in-memory player store installed and the
// game's configuration slots at their defaults. Both are global, so they are
// put back afterwards: no test sees another's saved state or settings.

#include <memory>

#include "kernel/remote_config.h"
#include "platform/engine/key_value_store.h"
#include "support/test_engine.h"

namespace dh::test {

class PlayerTest : public EngineTest {
 protected:
  PlayerTest() {
    RemoteConfig::ResetConfiguration();
    KeyValueStore::Install(store.get());
  }
  ~PlayerTest() override {
    KeyValueStore::Install(nullptr);
    RemoteConfig::ResetConfiguration();
  }

  std::unique_ptr<KeyValueStore> store = KeyValueStore::OpenInMemory();
};

}  // namespace dh::test
