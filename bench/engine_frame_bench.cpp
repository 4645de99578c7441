// Cost of one frame: 100 components that update every frame, alone and next
// to 6,400 idle block objects (a transform and a renderer-like component each).
// Idle objects must cost (almost) nothing per frame.

#include <benchmark/benchmark.h>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace {

using namespace dh;

class Spinner final : public Component {
 public:
  void Update() override {
    angle += 1.0f;
    GetTransform()->SetLocalEulerAngles({0.0f, 0.0f, angle});
  }
  float angle = 0.0f;
};

// Stands in for a block's mesh renderer: data only, no per-frame callback.
class BlockRenderer final : public Component {
 public:
  int colourIndex = 0;
};

void BuildScene(int idleBlocks) {
  for (int i = 0; i < 100; ++i) GameObject::Create("spinner")->AddComponent<Spinner>();
  GameObject* wall = GameObject::Create("wall");
  for (int i = 0; i < idleBlocks; ++i) {
    GameObject* block = GameObject::Create("block", wall);
    block->GetTransform()->SetLocalPosition({i % 80, i / 80, 0.0f});
    block->AddComponent<BlockRenderer>()->colourIndex = i;
  }
}

void BM_Frame(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::Error);
  Engine engine;
  BuildScene(static_cast<int>(state.range(0)));
  engine.Frame(1.0 / 60.0);
  for (auto _ : state) engine.Frame(1.0 / 60.0);
  state.counters["objects"] = static_cast<double>(engine.ObjectCount());
}
BENCHMARK(BM_Frame)->Arg(0)->Arg(6400)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
