// Per-frame costs of the engine facilities at the game's sizes: syncing the
// 6,400-block wall mesh when a few blocks move (a digging frame) or all of
// them do (a new level), and advancing many tweens at once.

#include <vector>

#include <benchmark/benchmark.h>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/rendering.h"
#include "platform/engine/tween.h"

namespace {

using namespace dh;

constexpr int kBlocks = 6400;

void BM_WallSync(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::Error);
  Engine engine;
  GameObject* map = GameObject::Create("Map");
  std::vector<GameObject*> blocks;
  for (int i = 0; i < kBlocks; ++i) {
    blocks.push_back(GameObject::Create("block", map));
    blocks.back()->GetTransform()->SetLocalPosition({i % 80, i / 80, 0.0f});
  }
  auto* wall = map->AddComponent<WallMesh>();
  wall->SetBlocks(blocks);
  wall->Sync();
  const int moving = static_cast<int>(state.range(0));
  float step = 0.0f;
  for (auto _ : state) {
    step += 0.01f;
    for (int i = 0; i < moving; ++i)
      blocks[(i * 97) % kBlocks]->GetTransform()->SetLocalPosition({i % 80, step, 0.0f});
    benchmark::DoNotOptimize(wall->Sync().size());
  }
  state.counters["moved"] = moving;
}
BENCHMARK(BM_WallSync)->Arg(0)->Arg(200)->Arg(kBlocks)->Unit(benchmark::kMicrosecond);

void BM_TweenUpdate(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::Error);
  Engine engine;
  const int count = static_cast<int>(state.range(0));
  std::vector<GameObject*> objects;
  for (int i = 0; i < count; ++i) {
    objects.push_back(GameObject::Create("coin"));
    Tween::LocalMove(objects.back()->GetTransform(), {1.0f, 2.0f, 0.0f}, 1e6f)
        .SetEase(Ease::OutQuad);
  }
  engine.Frame(1.0 / 60.0);
  for (auto _ : state) engine.Frame(1.0 / 60.0);
  state.counters["tweens"] = Tween::ActiveCount();
}
BENCHMARK(BM_TweenUpdate)->Arg(0)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
