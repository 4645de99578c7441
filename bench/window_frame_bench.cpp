// Frame time of the windowed game at 720 x 1280, each frame drawn and
// finished (glFinish) so the GPU's work counts; on a machine without a GPU
// that is Mesa's llvmpipe. Needs a display:
//
//   bash tests/window/under_xvfb.sh build/bin/window_frame_bench
//
// Cases: the game's menu (the real content booted to it), the full wall of
// 6,400 blocks, and a dig with 300 loose blocks falling among the standing
// ones (their cubes' instances uploaded every frame).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl_gl/renderer.h"
#include "backends/sdl_gl/sdl_window.h"
#include "content/content.h"
#include "content/flow_part.h"
#include "kernel/player_keys.h"
#include "platform/engine/assets.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/key_value_store.h"
#include "platform/engine/log.h"
#include "platform/engine/physics.h"
#include "platform/engine/rendering.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui.h"
#include "sdk/standins.h"

namespace {

using namespace dh;

constexpr int kSide = 80;
constexpr float kBlock = 0.16f;

std::unique_ptr<sdl_gl::SdlWindow> g_window;
std::unique_ptr<sdl_gl::Renderer> g_renderer;

// An engine drawing through the shared window for one benchmark.
struct DrawnEngine {
  DrawnEngine() : engine(std::make_unique<Engine>(EngineConfig{})) {
    system = &engine->AddSystem<sdl_gl::RenderSystem>(*g_renderer);
  }
  ~DrawnEngine() {
    system->Detach();
    engine.reset();
  }
  void Frame() {
    engine->Frame(1.0 / 60.0);
    glFinish();
  }
  std::unique_ptr<Engine> engine;
  sdl_gl::RenderSystem* system = nullptr;
};

// Frames per second are counted on the clock (the rasteriser's threads
// work while the main thread waits in glFinish).
void Report(benchmark::State& state) {
  state.counters["draws"] = g_renderer->DrawCallsLastFrame();
  state.counters["wall_draws"] = g_renderer->Scene().WallsDrawn();
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The game's wall as the content builds it: 80 x 80 lit blocks with box
// colliders, one instanced mesh, a camera framing it.
WallMesh* BuildWall(std::vector<GameObject*>& blocks) {
  GameObject* eye = GameObject::Create("Main Camera");
  eye->SetTag("MainCamera");
  eye->GetTransform()->SetPosition({kSide * kBlock * 0.5f, kSide * kBlock * 0.5f, -22.0f});
  eye->AddComponent<Camera>();
  GameObject::Create("Sun")->AddComponent<Light>();

  GameObject* wall = GameObject::Create("Wall");
  GameObject* grid = GameObject::Create("Blocks", wall);
  grid->GetTransform()->SetLocalScale(glm::vec3(kBlock));
  std::vector<glm::vec2> uvs;
  for (int r = 0; r < kSide; ++r)
    for (int c = 0; c < kSide; ++c) {
      GameObject* block = GameObject::Create("Block", grid);
      block->GetTransform()->SetLocalPosition({c + 0.5f, r + 0.5f, 0.0f});
      block->AddComponent<BoxCollider>();
      blocks.push_back(block);
      uvs.push_back({(c + 0.5f) / kSide, (r + 0.5f) / kSide});
    }
  auto* mesh = wall->AddComponent<WallMesh>();
  mesh->SetBlocks(blocks);
  mesh->SetTextureCoordinates(uvs);
  auto material = Material::Create("Level");
  material->SetColor({0.8f, 0.5f, 0.3f, 1.0f});
  mesh->SetSharedMaterial(material);
  return mesh;
}

void BM_FullWall(benchmark::State& state) {
  DrawnEngine drawn;
  std::vector<GameObject*> blocks;
  BuildWall(blocks);
  for (int i = 0; i < 10; ++i) drawn.Frame();
  for (auto _ : state) drawn.Frame();
  Report(state);
}

void BM_DigWithLooseBlocks(benchmark::State& state) {
  DrawnEngine drawn;
  std::vector<GameObject*> blocks;
  BuildWall(blocks);
  // A dug channel down the middle: its blocks fall loose, as broken ones do.
  const int loose = static_cast<int>(state.range(0));
  for (int i = 0; i < loose; ++i) {
    const int column = kSide / 2 - 5 + i % 10, row = kSide - 1 - i / 10;
    GameObject* block = blocks[static_cast<size_t>(column + kSide * row)];
    block->AddComponent<Rigidbody>();
  }
  drawn.Frame();
  for (auto _ : state) drawn.Frame();
  Report(state);
}

// The real game booted to its menu (past its first launch).
void BM_Menu(benchmark::State& state) {
  auto store = KeyValueStore::OpenInMemory();
  KeyValueStore::Install(store.get());
  KeyValueStore::SetInt(keys::kFirst.Name(), 1);
  {
    DrawnEngine drawn;
    auto sdks = sdk::InstallStandIns(*drawn.engine, {});
    content::RegisterContent();
    SceneManager::LoadScene(content::kStartupScene);
    auto menuShown = [] {
      GameObject* play = Ui::FindPath(content::paths::kPlay);
      return play && play->ActiveInHierarchy();
    };
    for (int i = 0; i < 600 && !menuShown(); ++i) drawn.Frame();
    if (!menuShown()) state.SkipWithError("the menu never showed");
    for (int i = 0; i < 30; ++i) drawn.Frame();
    for (auto _ : state) drawn.Frame();
    Report(state);
  }
  KeyValueStore::Install(nullptr);
}

BENCHMARK(BM_Menu)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullWall)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DigWithLooseBlocks)->Arg(300)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Log::SetConsoleLevel(LogLevel::Error);
  const char* assets = std::getenv("DRILLHEAD_ASSETS");
  Assets::SetRoot(assets && *assets ? assets : DRILLHEAD_SOURCE_ASSETS);
  std::string error;
  sdl_gl::WindowConfig config;
  config.fitToScreen = false;
  config.vsync = false;
  g_window = sdl_gl::SdlWindow::Open(config, error);
  if (!g_window) {
    std::fprintf(stderr, "window_frame_bench needs a display (try xvfb-run): %s\n", error.c_str());
    return 1;
  }
  g_renderer = std::make_unique<sdl_gl::Renderer>();
  if (!g_renderer->Init(error)) {
    std::fprintf(stderr, "the renderer cannot start: %s\n", error.c_str());
    return 1;
  }
  g_renderer->SetDrawableSize(g_window->DrawableSize());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_renderer.reset();
  g_window.reset();
  return 0;
}
