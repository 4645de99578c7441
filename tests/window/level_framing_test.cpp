// Every level's picture in the menu, in a real window: whole on the screen,
// clear of the play button and of every banner and native ad in view. Each
// menu is written as menu_level_N.png.

#include <algorithm>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "backends/sdl_gl/ad_overlay.h"
#include "backends/sdl_gl/screenshot.h"
#include "content/content.h"
#include "content/flow_part.h"
#include "content/level_layout.h"
#include "content/startup_part.h"
#include "gameplay/wall/map.h"
#include "kernel/player_keys.h"
#include "platform/engine/assets.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/json.h"
#include "platform/engine/key_value_store.h"
#include "platform/engine/rendering.h"
#include "platform/engine/scene.h"
#include "platform/engine/screen.h"
#include "platform/engine/ui.h"
#include "platform/sdk/sdk_screen.h"
#include "window/game_window_test.h"

namespace dh {
namespace {

namespace paths = content::paths;

bool Overlap(const Rect& a, const Rect& b) {
  return a.Min.x < b.Max.x && b.Min.x < a.Max.x && a.Min.y < b.Max.y && b.Min.y < a.Max.y;
}

std::string Describe(const Rect& r) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.0f, %.0f)-(%.0f, %.0f)", r.Min.x, r.Min.y, r.Max.x, r.Max.y);
  return text;
}

class LevelFramingTest : public test::GameWindowTest {
 protected:
  LevelFramingTest() : GameWindowTest("level_framing") {}

  static bool Shown(const char* path) {
    GameObject* object = Ui::FindPath(path);
    return object && object->ActiveInHierarchy();
  }

  // The menu of a level once its loading overlay has cleared and its home-screen ads are up.
  void OpenMenu(int level) {
    KeyValueStore::SetInt(keys::kLevel.Name(), level);
    SceneManager::LoadScene(content::kGameScene);
    for (int frame = 0; frame < 600 && (!Shown(paths::kPlay) || Shown(paths::kLoadingPanel));
         ++frame)
      engine->Frame(1.0 / 60.0);
    ASSERT_TRUE(Shown(paths::kPlay)) << "level " << level << ": the menu never showed";
    for (int frame = 0; frame < 90; ++frame) engine->Frame(1.0 / 60.0);
  }

  // The screen rectangle the level's standing blocks cover, in interface pixels.
  static Rect PictureOnScreen() {
    const Map* map = FindObjectOfType<Map>();
    const Camera* camera = Camera::Main();
    Rect area{glm::vec2(1e9f), glm::vec2(-1e9f)};
    if (!map || !camera) return area;
    const float half = content::layout::kBlockSize * 0.5f;
    for (const auto& block : map->blocks)
      for (float dx : {-half, half})
        for (float dy : {-half, half}) {
          const glm::vec3 at = block->GetTransform()->Position() + glm::vec3(dx, dy, 0.0f);
          const glm::vec2 p = glm::vec2(camera->WorldToScreenPoint(at));
          area.Min = glm::min(area.Min, p);
          area.Max = glm::max(area.Max, p);
        }
    return area;
  }
};

TEST_F(LevelFramingTest, EveryPictureIsWholeInTheMenuAndClearOfThePlayButtonAndTheAds) {
  const auto text = Assets::ReadText("levels/levels.json");
  const auto table = text ? JsonUtility::Parse(*text, "levels.json") : std::nullopt;
  ASSERT_TRUE(table && table->contains("levels"));
  // The last level's picture is the whole wall, wider than the screen at rest.
  const int pictures = static_cast<int>((*table)["levels"].size()) - 1;
  ASSERT_GE(pictures, 6);
  for (int level = 0; level < pictures; ++level) {
    OpenMenu(level);
    if (HasFatalFailure()) return;
    const glm::ivec2 size = window->DrawableSize();
    EXPECT_TRUE(
        sdl_gl::WritePng(sdl_gl::ReadFramebuffer(size.x, size.y),
                         (output / ("menu_level_" + std::to_string(level + 1) + ".png")).string()));
    const Rect picture = PictureOnScreen();
    const std::string name = "level " + std::to_string(level + 1) + " at ";
    const std::string where = Describe(picture);
    EXPECT_TRUE(picture.Min.x >= 0.0f && picture.Min.y >= 0.0f &&
                picture.Max.x <= Screen::Size().x && picture.Max.y <= Screen::Size().y)
        << name << where << ": off the screen";
    const Rect play = Ui::FindPath(paths::kPlay)->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_FALSE(Overlap(picture, play))
        << name << where << ": under the play button " << Describe(play);
    const SdkScreen* ads = SdkScreen::Get();
    ASSERT_NE(ads, nullptr);
    for (const PlacedAd& ad : ads->Placed()) {
      const Rect area = sdl_gl::AdOverlay::AreaOf(ad);
      EXPECT_FALSE(Overlap(picture, area))
          << name << where << ": under the ad " << ad.name << " " << Describe(area);
    }
  }
}

}  // namespace
}  // namespace dh
