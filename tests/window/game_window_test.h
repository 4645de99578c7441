#pragma once
// The whole game in a real window: shipped assets, an in-memory store past
// the first launch (so the game scene opens on the menu), the SDK stand-ins,
// the renderer drawing every frame (but those a test skips: UndrawnFrames),
// the start-up scene loaded, on the suite's physics back end (test_engine.h).
// The frames a test looks at are written as PNGs to $DRILLHEAD_SCREENSHOTS
// when it is set, and not written otherwise: nobody would look at them, and
// compressing them was most of a sanitised window test's time.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "backends/sdl_gl/screenshot.h"
#include "content/content.h"
#include "content/flow_part.h"
#include "content/startup_part.h"
#include "kernel/player_keys.h"
#include "platform/engine/assets.h"
#include "platform/engine/engine.h"
#include "platform/engine/key_value_store.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui.h"
#include "sdk/standins.h"
#include "support/test_engine.h"
#include "window/window_test.h"

namespace dh::test {

class GameWindowTest : public WindowTest<> {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (const char* shots = std::getenv("DRILLHEAD_SCREENSHOTS"); shots && *shots) {
      output = shots;
      std::filesystem::create_directories(output);
    }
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
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine->Frame(1.0 / 60.0);
  }
  // While one lives, frames run without being drawn: the renderer only reads
  // the game's state, so the game goes on exactly as when each is drawn, for
  // a fraction of the time on a software renderer. The frame a test looks at
  // or writes must be drawn: Frames(1) before a Shot().
  class UndrawnFrames {
   public:
    explicit UndrawnFrames(GameWindowTest& test) : _test(test) { _test.renderSystem->Detach(); }
    ~UndrawnFrames() { _test.renderSystem->Attach(_test.renderer); }
    UndrawnFrames(const UndrawnFrames&) = delete;
    UndrawnFrames& operator=(const UndrawnFrames&) = delete;

   private:
    GameWindowTest& _test;
  };
  // `count` frames, only the last of them drawn: a wait before a Shot().
  void FramesDrawingTheLast(int count) {
    if (count <= 0) return;
    {
      UndrawnFrames undrawn(*this);
      Frames(count - 1);
    }
    Frames(1);
  }
  // `seconds` of frames at 60 a second, only the last drawn.
  void Wait(double seconds) { FramesDrawingTheLast(static_cast<int>(std::lround(seconds * 60.0))); }
  static bool Shown(const char* path) {
    GameObject* object = Ui::FindPath(path);
    return object && object->ActiveInHierarchy();
  }
  // Runs frames until the menu shows with the loading overlay gone (at most
  // ten seconds of the game's time); whether it did.
  bool WaitForMenu() {
    for (int frame = 0;
         frame < 600 && (!Shown(content::paths::kPlay) || Shown(content::paths::kLoadingPanel));
         ++frame)
      Frames(1);
    return Shown(content::paths::kPlay) && !Shown(content::paths::kLoadingPanel);
  }

  // The frame drawn last, kept as `name`.png.
  sdl_gl::Image Shot(const std::string& name) {
    const glm::ivec2 size = window->DrawableSize();
    sdl_gl::Image image = sdl_gl::ReadFramebuffer(size.x, size.y);
    Keep(image, name);
    return image;
  }
  // Writes `image` as `name`.png to $DRILLHEAD_SCREENSHOTS when it is set.
  void Keep(const sdl_gl::Image& image, const std::string& name) {
    if (output.empty()) return;
    EXPECT_TRUE(sdl_gl::WritePng(image, (output / (name + ".png")).string()));
  }

  // The share of pixels in a screen rectangle within `tolerance` of a colour.
  static float ShareNear(const sdl_gl::Image& image, const Rect& area, glm::vec3 colour,
                         int tolerance) {
    int near = 0, all = 0;
    for (int y = static_cast<int>(area.Min.y); y < static_cast<int>(area.Max.y); ++y)
      for (int x = static_cast<int>(area.Min.x); x < static_cast<int>(area.Max.x); ++x, ++all) {
        const uint8_t* p = image.Pixel(std::clamp(x, 0, image.width - 1),
                                       std::clamp(image.height - 1 - y, 0, image.height - 1));
        bool close = true;
        for (int c = 0; c < 3; ++c)
          close =
              close && std::abs(p[c] - static_cast<int>(colour[c] * 255.0f + 0.5f)) <= tolerance;
        near += close;
      }
    return all ? static_cast<float>(near) / static_cast<float>(all) : 0.0f;
  }

  // Stand-in settings of the test. Red envelopes stay off unless a test
  // clears this: their window would cover the screens the tests look at.
  std::vector<std::pair<std::string, std::string>> sdkOverrides{{"serverParams.hbsh", "0"}};
  sdl_gl::RenderSystem* renderSystem = nullptr;
  std::unique_ptr<KeyValueStore> store;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<sdk::StandIns> standIns;
  // $DRILLHEAD_SCREENSHOTS, or empty.
  std::filesystem::path output;
};

}  // namespace dh::test
