// Screen files: the whole builder on any text, in a headless engine; what it
// builds is destroyed again after each input.
#include <memory>

#include "content/screens/screen_builder.h"
#include "fuzz_target.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"

void FuzzOne(const std::string& input) {
  static const auto engine = std::make_unique<dh::Engine>(dh::EngineConfig{.headless = true});
  std::vector<dh::GameObject*> roots;
  dh::BuildBatch([&] {
    roots = dh::screens::ScreenBuilder(dh::screens::Palette{}).BuildText(input, "fuzz.json");
  });
  for (dh::GameObject* root : roots) dh::GameObject::Destroy(root);
  engine->Frame(1.0 / 60.0);
}
