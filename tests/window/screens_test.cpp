// The game scene's pictures and its screens in a real window (Mesa's
// software OpenGL under a virtual display): every picture the scene names
// exists, and each end-of-run screen and side panel, when shown, draws its
// buttons in their colours above its card and ribbon.
//
// The PNGs go to $DRILLHEAD_SCREENSHOTS when set (CI keeps them), else to a
// temporary directory.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "backends/sdl_gl/screenshot.h"
#include "backends/sdl_gl/sprite_library.h"
#include "content/content.h"
#include "content/flow_part.h"
#include "content/startup_part.h"
#include "flow/lost_fuel_screen.h"
#include "gameplay/sell/sell.h"
#include "gameplay/wall/progress.h"
#include "kernel/player_keys.h"
#include "platform/engine/assets.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/key_value_store.h"
#include "platform/engine/rendering.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui.h"
#include "sdk/standins.h"

#include "window/game_window_test.h"

namespace dh {
namespace {

namespace paths = content::paths;
namespace fs = std::filesystem;

class ScreensTest : public test::GameWindowTest {
 protected:
  ScreensTest() : GameWindowTest("screens") {}
  void SetUp() override {
    GameWindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The menu, once the loading overlay has cleared.
    for (int frame = 0; frame < 600 && (!Shown(paths::kPlay) || Shown(paths::kLoadingPanel));
         ++frame)
      engine->Frame(1.0 / 60.0);
    ASSERT_TRUE(Shown(paths::kPlay)) << "the menu never showed";
  }

  static bool Shown(const char* path) {
    GameObject* object = Ui::FindPath(path);
    return object && object->ActiveInHierarchy();
  }

  sdl_gl::Image Shot(const std::string& name) {
    const glm::ivec2 size = window->DrawableSize();
    sdl_gl::Image image = sdl_gl::ReadFramebuffer(size.x, size.y);
    EXPECT_TRUE(sdl_gl::WritePng(image, (output / (name + ".png")).string()));
    return image;
  }

  // The share of pixels in a screen rectangle within `tolerance` of a colour.
  static float ShareNear(const sdl_gl::Image& image, const Rect& area, glm::vec4 colour,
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
};

TEST_F(ScreensTest, EveryPictureTheGameSceneNamesExists) {
  // The coins the sell point pours out are templates: made here to be seen.
  if (Sell* sell = FindObjectOfType<Sell>())
    for (const Prefab* coin :
         {&sell->_quater, &sell->_half, &sell->_one, &sell->_three, &sell->_five, &sell->_twenty})
      if (coin->IsValid()) coin->Instantiate();
  std::set<std::string> names;
  for (const UiImage* image : FindObjectsOfType<UiImage>(true)) names.insert(image->Sprite());
  for (const SpriteRenderer* sprite : FindObjectsOfType<SpriteRenderer>(true))
    names.insert(sprite->Sprite());
  names.erase("");
  EXPECT_GE(names.size(), 10u) << "the interface and the world name their pictures";
  for (const std::string& name : names)
    EXPECT_FALSE(sdl_gl::SpriteLibrary::PathOf(name).empty()) << "no picture for " << name;
}

// The screens are built hidden; every object the flow components reach
// must still be wired, or their updates silently go nowhere.
TEST_F(ScreensTest, TheFlowComponentsReachTheirScreenObjects) {
  const auto* lost = FindObjectOfType<LostFuelScreen>();
  const auto* progress = FindObjectOfType<Progress>();
  ASSERT_NE(lost, nullptr);
  ASSERT_NE(progress, nullptr);
  const std::pair<const char*, bool> wired[] = {
      {"refill earnings", lost->_earned.Get() != nullptr},
      {"triple-earnings caption", lost->_getX.Get() != nullptr},
      {"triple-earnings button", lost->_GetXButton.Get() != nullptr},
      {"refill button", lost->fillTankButton.Get() != nullptr},
      {"video icon", lost->videoImage.Get() != nullptr},
      {"progress bar", progress->_slider.Get() != nullptr},
      {"level caption", progress->_level.Get() != nullptr},
      {"percentage", progress->_textProgress.Get() != nullptr},
      {"end flag", progress->_endFlag.Get() != nullptr},
  };
  for (const auto& [what, ok] : wired) EXPECT_TRUE(ok) << what;
}

TEST_F(ScreensTest, EachScreenDrawsItsButtonsInTheirColoursOverItsCard) {
  const char* screens[] = {paths::kSummary,       paths::kRefill,           paths::kBonusOffer,
                           paths::kFinish,        paths::kAddOil,           paths::kAddMoney,
                           "GameCanvas/Settings", "GameCanvas/UnlockPanel", "GameCanvas/WeaponTry",
                           "GameCanvas/ExitPanel"};
  // The refill screen's triple-earnings button waits for the ad; shown here.
  Ui::FindPath(paths::kTriple)->SetActive(true);
  Ui::FindPath(paths::kMenu)->SetActive(false);
  for (const char* path : screens) {
    GameObject* screen = Ui::FindPath(path);
    ASSERT_NE(screen, nullptr) << path;
    screen->SetActive(true);
    for (int frame = 0; frame < 3; ++frame) engine->Frame(1.0 / 60.0);
    std::string name = path;
    std::replace(name.begin(), name.end(), '/', '_');
    const sdl_gl::Image shot = Shot(name);
    for (const Button* button : screen->GetComponentsInChildren<Button>()) {
      const auto* image = button->GetComponent<UiImage>();
      ASSERT_NE(image, nullptr);
      EXPECT_FALSE(image->Sprite().empty()) << Ui::PathOf(button->GetGameObject());
      // Tinted button pictures only: a switch draws its own colours.
      if (image->Sprite().rfind("ui/button_", 0) != 0) continue;
      const Rect area = button->GetComponent<RectTransform>()->ScreenRect();
      EXPECT_GT(ShareNear(shot, area, image->Color(), 28), 0.4f)
          << Ui::PathOf(button->GetGameObject()) << " is drawn in its colour, on top";
    }
    screen->SetActive(false);
  }
}

}  // namespace
}  // namespace dh
