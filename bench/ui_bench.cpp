// Cost of the interface per frame and per touch: a layout pass, the draw list
// and a hit test over three canvases of buttons with labels (about the size
// of the game's menus, shop and overlays).

#include <string>

#include <benchmark/benchmark.h>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/ui.h"

namespace {

using namespace dh;

void BuildScreens(int buttonsPerCanvas) {
  for (int c = 0; c < 3; ++c) {
    GameObject* canvas = GameObject::Create("Canvas" + std::to_string(c));
    canvas->AddComponent<Canvas>()->SetSortingOrder(c);
    canvas->AddComponent<CanvasGroup>();
    for (int i = 0; i < buttonsPerCanvas; ++i) {
      GameObject* button = GameObject::Create("Button", canvas);
      button->AddComponent<RectTransform>()->Place(
          {0.5f, 0.5f}, {100, 60},
          {static_cast<float>(i % 6) * 110 - 300, static_cast<float>(i / 6) * 70 - 600});
      button->AddComponent<UiImage>();
      button->AddComponent<Button>();
      GameObject* label = GameObject::Create("Label", button);
      label->AddComponent<RectTransform>()->Stretch();
      label->AddComponent<Text>()->SetText("<color=#FFD700>100</color> <sprite index= 0>");
    }
  }
}

template <class F>
void RunWithScreens(benchmark::State& state, F body) {
  Log::SetConsoleLevel(LogLevel::Error);
  Engine engine;
  BuildScreens(static_cast<int>(state.range(0)));
  engine.Frame(1.0 / 60.0);
  for (auto _ : state) body();
  state.counters["graphics"] = static_cast<double>(Ui::DrawList().size());
}

void BM_Layout(benchmark::State& state) {
  RunWithScreens(state, [] { Ui::UpdateLayout(); });
}

void BM_DrawList(benchmark::State& state) {
  RunWithScreens(state, [] { benchmark::DoNotOptimize(Ui::DrawList()); });
}

void BM_HitTest(benchmark::State& state) {
  RunWithScreens(state, [] { benchmark::DoNotOptimize(Ui::RaycastAt({360, 640})); });
}

BENCHMARK(BM_Layout)->Arg(20)->Arg(100);
BENCHMARK(BM_DrawList)->Arg(20)->Arg(100);
BENCHMARK(BM_HitTest)->Arg(20)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
