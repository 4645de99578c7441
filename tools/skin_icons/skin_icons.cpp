// Renders every skin's icon from its own head model: the model alone before
// a plain backdrop, turned a little to show its depth, drawn by the game's
// renderer in a real window, the backdrop keyed out to transparency, the
// middle square box-filtered down and written as
// <out>/skins/<skin ID>.png (the item table names it "skins/<ID>").
// tools/make_skin_icons.sh runs it under a virtual display; rerun it after
// changing a head model or adding a skin.
//
// Usage: skin_icons ASSETS_DIR OUT_DIR

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/items_table.h"
#include "engine/backends/sdl_gl/renderer.h"
#include "engine/backends/sdl_gl/screenshot.h"
#include "engine/backends/sdl_gl/sdl_window.h"
#include "platform/engine/assets.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/rendering.h"

namespace dh {
namespace {

constexpr int kIconSide = 160;
constexpr glm::vec4 kBackdrop{1.0f, 0.0f, 1.0f, 1.0f};  // a colour no head wears

// The middle square of the frame, box-filtered to the icon's side, with
// the backdrop's pixels transparent.
sdl_gl::Image IconFrom(const sdl_gl::Image& frame) {
  const int side = std::min(frame.width, frame.height);
  const int x0 = (frame.width - side) / 2, y0 = (frame.height - side) / 2;
  const int step = side / kIconSide;
  sdl_gl::Image icon{kIconSide, kIconSide, std::vector<uint8_t>(kIconSide * kIconSide * 4)};
  for (int y = 0; y < kIconSide; ++y)
    for (int x = 0; x < kIconSide; ++x) {
      int sum[4] = {0, 0, 0, 0}, kept = 0;
      for (int dy = 0; dy < step; ++dy)
        for (int dx = 0; dx < step; ++dx) {
          const uint8_t* p = frame.Pixel(x0 + x * step + dx, y0 + y * step + dy);
          if (p[0] > 235 && p[1] < 120 && p[2] > 235)
            continue;  // the backdrop (shaded towards the top)
          for (int c = 0; c < 3; ++c) sum[c] += p[c];
          ++kept;
        }
      uint8_t* out = &icon.rgba[(static_cast<size_t>(y) * kIconSide + x) * 4];
      for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(kept ? sum[c] / kept : 0);
      out[3] = static_cast<uint8_t>(255 * kept / (step * step));
    }
  return icon;
}

// One head on its own: the camera, the light and the model.
void StageHead(const Prefab& head) {
  GameObject* eye = GameObject::Create("Main Camera");
  eye->SetTag("MainCamera");
  eye->GetTransform()->SetPosition({0.0f, 0.0f, -6.5f});
  auto* camera = eye->AddComponent<Camera>();
  camera->SetFieldOfView(40.0f);
  camera->SetBackgroundColor(kBackdrop);
  GameObject* sun = GameObject::Create("Light");
  sun->GetTransform()->SetEulerAngles({35.0f, 25.0f, 0.0f});
  sun->AddComponent<Light>()->SetAmbientColor({0.55f, 0.55f, 0.6f});
  GameObject* model = head.Instantiate();
  model->GetTransform()->SetEulerAngles({-25.0f, 30.0f, 15.0f});
}

int Run(const std::string& assets, const std::string& out) {
  Assets::SetRoot(assets);
  Engine engine(EngineConfig{.headless = false, .seed = 1});
  std::string error;
  sdl_gl::WindowConfig config;
  config.fitToScreen = false;
  config.vsync = false;
  const auto window = sdl_gl::SdlWindow::Open(config, error);
  if (!window) {
    std::fprintf(stderr, "skin_icons: no window: %s\n", error.c_str());
    return 1;
  }
  sdl_gl::Renderer renderer;
  if (!renderer.Init(error)) {
    std::fprintf(stderr, "skin_icons: no renderer: %s\n", error.c_str());
    return 1;
  }
  renderer.SetDrawableSize(window->DrawableSize());
  const content::ItemsTable table = content::LoadItemsTable();
  std::filesystem::create_directories(std::filesystem::path(out) / "skins");
  int written = 0;
  for (const Item& skin : table.Skins()) {
    if (!skin.HeadObject.IsValid()) {
      std::fprintf(stderr, "skin_icons: %s has no head model\n", skin.ID.c_str());
      return 1;
    }
    StageHead(skin.HeadObject);
    engine.Frame(1.0 / 60.0);
    renderer.RenderFrame();
    const glm::ivec2 size = window->DrawableSize();
    const std::string path = out + "/skins/" + skin.ID + ".png";
    if (!sdl_gl::WritePng(IconFrom(sdl_gl::ReadFramebuffer(size.x, size.y)), path)) return 1;
    ++written;
    const std::vector<GameObject*> roots = engine.Roots();
    for (GameObject* root : roots) GameObject::Destroy(root);
    engine.Frame(1.0 / 60.0);
  }
  std::printf("skin_icons: %d icons written under %s/skins\n", written, out.c_str());
  return 0;
}

}  // namespace
}  // namespace dh

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: skin_icons ASSETS_DIR OUT_DIR\n");
    return 2;
  }
  return dh::Run(argv[1], argv[2]);
}
