// Every level's picture in real windows of a phone and a tall phone (which
// the game fills, letterbox.h), in the menu and at rest once a run has
// started: whole on the screen and clear of the menu's buttons, of the fuel
// gauge and of every ad in view; in the menu the excavator whole on the
// screen, the drill head clear of the play button and the pit's floor above
// the banner. Each frame is kept (in $DRILLHEAD_SCREENSHOTS) as
// menu_level_N_<width>x<height>.png and rest_level_N_<width>x<height>.png.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backends/sdl_gl/ad_overlay.h"
#include "content/flow_part.h"
#include "content/level_layout.h"
#include "gameplay/excavator/cam.h"
#include "gameplay/excavator/head.h"
#include "gameplay/wall/map.h"
#include "kernel/player_keys.h"
#include "platform/engine/assets.h"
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
namespace layout = content::layout;

bool Overlap(const Rect& a, const Rect& b) {
  return a.Min.x < b.Max.x && b.Min.x < a.Max.x && a.Min.y < b.Max.y && b.Min.y < a.Max.y;
}

std::string Describe(const Rect& r) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.0f, %.0f)-(%.0f, %.0f)", r.Min.x, r.Min.y, r.Max.x, r.Max.y);
  return text;
}

Rect Nothing() { return {glm::vec2(1e9f), glm::vec2(-1e9f)}; }

Rect Grow(Rect area, glm::vec2 point) {
  area.Min = glm::min(area.Min, point);
  area.Max = glm::max(area.Max, point);
  return area;
}

Rect AreaOf(const GameObject* object) {
  return object->GetComponent<RectTransform>()->ScreenRect();
}

class LevelFramingTest : public test::GameWindowTest,
                         public ::testing::WithParamInterface<glm::ivec2> {
 protected:
  LevelFramingTest() { windowSize = GetParam(); }

  // The menu of a level once its loading overlay has cleared and its home-screen ads are up,
  // its last frame drawn.
  void OpenMenu(int level) {
    KeyValueStore::SetInt(keys::kLevel.Name(), level);
    SceneManager::LoadScene(content::kGameScene);
    {
      UndrawnFrames undrawn(*this);
      Frames(1);
      ASSERT_TRUE(WaitForMenu()) << "level " << level + 1 << ": the menu never showed";
    }
    FramesDrawingTheLast(90);
  }

  std::string ShotName(const char* what, int level) const {
    return std::string(what) + "_level_" + std::to_string(level + 1) + "_" +
           std::to_string(windowSize.x) + "x" + std::to_string(windowSize.y);
  }

  // The screen rectangle the level's standing blocks cover.
  static Rect PictureOnScreen() {
    const Map* map = FindObjectOfType<Map>();
    const Camera* camera = Camera::Main();
    Rect area = Nothing();
    if (!map || !camera) return area;
    const float half = layout::kBlockSize * 0.5f;
    for (const auto& block : map->blocks)
      for (float dx : {-half, half})
        for (float dy : {-half, half})
          area = Grow(area, glm::vec2(camera->WorldToScreenPoint(block->GetTransform()->Position() +
                                                                 glm::vec3(dx, dy, 0.0f))));
    return area;
  }

  // The screen rectangle of a world box's corners.
  static Rect BoxOnScreen(glm::vec3 min, glm::vec3 max) {
    const Camera* camera = Camera::Main();
    Rect area = Nothing();
    for (float x : {min.x, max.x})
      for (float y : {min.y, max.y})
        for (float z : {min.z, max.z})
          area = Grow(area, glm::vec2(camera->WorldToScreenPoint({x, y, z})));
    return area;
  }

  // An object's parts as drawn: each renderer's unit box through its transform.
  static Rect PartsOnScreen(const GameObject* object) {
    const Camera* camera = Camera::Main();
    Rect area = Nothing();
    if (!object || !camera) return area;
    for (const MeshRenderer* part : object->GetComponentsInChildren<MeshRenderer>())
      for (float x : {-0.5f, 0.5f})
        for (float y : {-0.5f, 0.5f})
          for (float z : {-0.5f, 0.5f})
            area = Grow(area, glm::vec2(camera->WorldToScreenPoint(
                                  part->GetTransform()->TransformPoint({x, y, z}))));
    return area;
  }

  static Rect HeadOnScreen() {
    const Head* head = FindObjectOfType<Head>();
    return PartsOnScreen(head ? head->GetGameObject() : nullptr);
  }

  // The pit's floor and lip, front to back (digging_part.cpp).
  static Rect PitOnScreen() {
    return BoxOnScreen({layout::kPitLeft, layout::kPitBottom - 0.2f, -0.55f},
                       {layout::kFloorLow.x, layout::kPitBottom, 0.55f});
  }

  static bool OnScreen(const Rect& r) {
    return r.Min.x >= 0.0f && r.Min.y >= 0.0f && r.Max.x <= Screen::Size().x &&
           r.Max.y <= Screen::Size().y;
  }

  // The picture whole on the screen and clear of every ad placed now.
  static void ExpectWholeAndClearOfTheAds(const Rect& picture) {
    EXPECT_TRUE(OnScreen(picture)) << "the picture at " << Describe(picture) << " is cut off";
    const SdkScreen* ads = SdkScreen::Get();
    ASSERT_NE(ads, nullptr);
    for (const PlacedAd& ad : ads->Placed()) {
      const Rect area = sdl_gl::AdOverlay::AreaOf(ad);
      EXPECT_FALSE(Overlap(picture, area))
          << "the picture at " << Describe(picture) << " is under the ad " << ad.name << " at "
          << Describe(area);
    }
  }

  // The camera comes no nearer than its resting distance; short of that the
  // picture fills most of the room the menu leaves it, across or from the
  // boost and play buttons up to the native ad (on a tall phone the native
  // ad hangs from the top, and the room grows with the screen).
  static void ExpectAsLargeAsTheMenuLeavesRoomFor(const Rect& picture, const Rect& gauge) {
    const Cam* cam = FindObjectOfType<Cam>();
    ASSERT_NE(cam, nullptr);
    const float distance = cam->GetTransform()->LocalPosition().z;
    if (std::abs(distance - cam->ConfiguredPosition().z) < 0.01f) return;
    float native = Screen::Size().y;
    for (const PlacedAd& ad : SdkScreen::Get()->Placed())
      if (ad.name == "mini_video") native = sdl_gl::AdOverlay::AreaOf(ad).Min.y;
    const float buttons = std::max(AreaOf(Ui::FindPath(paths::kPlay)).Max.y,
                                   AreaOf(Ui::FindPath(paths::kBoost)).Max.y);
    const Rect room{{gauge.Max.x, buttons}, {Screen::Size().x, native}};
    const glm::vec2 share = picture.Size() / room.Size();
    EXPECT_GT(std::max(share.x, share.y), 0.8f)
        << "the picture at " << Describe(picture) << " is small in the room " << Describe(room);
  }

  static Rect BannerArea() {
    PlacedAd banner;
    banner.kind = PlacedAdKind::Banner;
    return sdl_gl::AdOverlay::AreaOf(banner);
  }
};

TEST_P(LevelFramingTest, EveryPictureIsWholeAndClearInTheMenuAndAtRest) {
  const auto text = Assets::ReadText("levels/levels.json");
  const auto table = text ? JsonUtility::Parse(*text, "levels.json") : std::nullopt;
  ASSERT_TRUE(table && table->contains("levels"));
  const int levels = static_cast<int>((*table)["levels"].size());
  ASSERT_GE(levels, 6);
  for (int level = 0; level < levels; ++level) {
    SCOPED_TRACE("level " + std::to_string(level + 1));
    OpenMenu(level);
    if (HasFatalFailure()) return;
    const sdl_gl::Image menuShot = Shot(ShotName("menu", level));
    if (level == 0) {
      // The game fills the window in its shape: no bars at the top and bottom.
      const glm::vec2 drawable(window->DrawableSize());
      EXPECT_NEAR(Screen::Size().y / Screen::Size().x, drawable.y / drawable.x, 0.01f);
      for (const float y : {1.0f, drawable.y - 2.0f})
        EXPECT_LT(ShareNear(menuShot, {{0.0f, y}, {drawable.x, y + 1.0f}}, glm::vec3(0.0f), 8),
                  0.5f)
            << "a black bar at the row " << y;
    }
    const Rect picture = PictureOnScreen();
    ExpectWholeAndClearOfTheAds(picture);
    GameObject* menu = Ui::FindPath(paths::kMenu);
    ASSERT_NE(menu, nullptr);
    for (const Button* button : menu->GetComponentsInChildren<Button>(false)) {
      const Rect area = AreaOf(button->GetGameObject());
      EXPECT_FALSE(Overlap(picture, area))
          << "the picture at " << Describe(picture) << " under "
          << Ui::PathOf(button->GetGameObject()) << " at " << Describe(area);
    }
    const GameObject* gauge = GameObject::Find("Oil");
    ASSERT_NE(gauge, nullptr);
    EXPECT_FALSE(Overlap(picture, AreaOf(gauge))) << "the picture under the fuel gauge";
    for (const PlacedAd& ad : SdkScreen::Get()->Placed())
      EXPECT_FALSE(Overlap(AreaOf(gauge), sdl_gl::AdOverlay::AreaOf(ad)))
          << "the fuel gauge at " << Describe(AreaOf(gauge)) << " under the ad " << ad.name;
    ExpectAsLargeAsTheMenuLeavesRoomFor(picture, AreaOf(gauge));
    const GameObject* excavator = GameObject::Find("Excavator");
    ASSERT_NE(excavator, nullptr);
    const Rect body = PartsOnScreen(excavator);
    EXPECT_TRUE(OnScreen(body)) << "the excavator at " << Describe(body) << " is cut off";
    const Rect head = HeadOnScreen();
    const Rect play = AreaOf(Ui::FindPath(paths::kPlay));
    EXPECT_FALSE(Overlap(head, play))
        << "the drill head at " << Describe(head) << " under the play button " << Describe(play);
    EXPECT_GT(PitOnScreen().Min.y, BannerArea().Max.y) << "the pit's floor under the banner";

    const TapResult tap = Ui::TapPath(paths::kPlay);
    ASSERT_TRUE(tap.Ok()) << tap.Detail;
    FramesDrawingTheLast(120);  // the camera has come to rest
    ASSERT_TRUE(Shown(paths::kGame)) << "the run started";
    Shot(ShotName("rest", level));
    ExpectWholeAndClearOfTheAds(PictureOnScreen());
    const Rect pit = PitOnScreen();
    EXPECT_TRUE(OnScreen(pit)) << "the pit at " << Describe(pit);
    EXPECT_GT(pit.Min.y, BannerArea().Max.y) << "the pit's floor under the banner";
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, LevelFramingTest,
                         ::testing::Values(glm::ivec2(720, 1280), glm::ivec2(1080, 2340)),
                         [](const ::testing::TestParamInfo<glm::ivec2>& info) {
                           return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
}  // namespace dh
