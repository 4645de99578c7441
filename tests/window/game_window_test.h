#pragma once
// The whole game in a real window: shipped assets, an in-memory store past
// the first launch (so the game scene opens on the menu), the SDK stand-ins,
// the renderer drawing every frame, the start-up scene loaded, on the suite's
// physics back end (test_engine.h). Frames a test writes go to
// $DRILLHEAD_SCREENSHOTS when it is set, otherwise to a temporary folder
// removed afterwards.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/content.h"
#include "kernel/player_keys.h"
#include "platform/engine/assets.h"
#include "platform/engine/engine.h"
#include "platform/engine/key_value_store.h"
#include "platform/engine/scene.h"
#include "sdk/standins.h"
#include "support/test_engine.h"
#include "window/window_test.h"

namespace dh::test {

class GameWindowTest : public WindowTest<> {
 protected:
  // `shotsName` names the temporary folder of written frames.
  explicit GameWindowTest(std::string shotsName) : _shotsName(std::move(shotsName)) {}

  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    const char* shots = std::getenv("DRILLHEAD_SCREENSHOTS");
    output = shots && *shots ? std::filesystem::path(shots)
                             : std::filesystem::temp_directory_path() /
                                   (_shotsName + "_" + std::to_string(getpid()));
    std::filesystem::create_directories(output);
    if (const char* assets = std::getenv("DRILLHEAD_ASSETS")) Assets::SetRoot(assets);

    store = KeyValueStore::OpenInMemory();
    KeyValueStore::Install(store.get());
    KeyValueStore::SetInt(keys::kFirst.Name(), 1);
    engine = std::make_unique<Engine>(EngineConfig{.physics = SuitePhysics()});
    sdk::StandInOptions options;
    options.overrides = sdkOverrides;
    standIns = sdk::InstallStandIns(*engine, options);
    renderSystem = &engine->AddSystem<sdl_gl::RenderSystem>(renderer);
    content::RegisterContent();
    SceneManager::LoadScene(content::kStartupScene);
  }
  void TearDown() override {
    if (renderSystem) renderSystem->Detach();
    standIns.reset();
    engine.reset();
    KeyValueStore::Install(nullptr);
    if (!std::getenv("DRILLHEAD_SCREENSHOTS") && !output.empty())
      std::filesystem::remove_all(output);
  }

  // Stand-in settings of the test. Red envelopes stay off unless a test
  // clears this: their window would cover the screens the tests look at.
  std::vector<std::pair<std::string, std::string>> sdkOverrides{{"serverParams.hbsh", "0"}};
  sdl_gl::RenderSystem* renderSystem = nullptr;
  std::unique_ptr<KeyValueStore> store;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<sdk::StandIns> standIns;
  std::filesystem::path output;

 private:
  std::string _shotsName;
};

}  // namespace dh::test
