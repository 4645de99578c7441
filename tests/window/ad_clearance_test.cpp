// The screens and the ads the channel draws over them, in real windows of a
// phone, a tall phone and a tablet: read from the drawn pixels, no ad covers
// a button of the menu, an end-of-run screen or a side panel, the banner
// leaves the sell point's bin in view, and the tip line rises on its backing
// clear of the level caption. The window shows the game's screen in the
// window's shape (letterbox.h); the layouts at these shapes are also checked
// by rectangles in tests/flow/game_flow_test.cpp.
//
// Each frame is written as <screen>_<width>x<height>.png.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backends/sdl_gl/ad_overlay.h"
#include "backends/sdl_gl/letterbox.h"
#include "backends/sdl_gl/screenshot.h"
#include "content/flow_part.h"
#include "content/level_layout.h"
#include "content/startup_part.h"
#include "monetisation/dnqx_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rendering.h"
#include "platform/engine/ui.h"
#include "platform/sdk/ad_areas.h"
#include "platform/sdk/sdk_screen.h"
#include "window/game_window_test.h"

namespace dh {
namespace {

namespace paths = content::paths;

// The overlay's fill of a placed ad (ad_overlay.cpp), and how near a pixel
// must be to count as ad.
const glm::vec3 kAdFill{0.86f, 0.86f, 0.8f};
constexpr int kAdTolerance = 14;

class AdClearanceTest : public test::GameWindowTest,
                        public ::testing::WithParamInterface<glm::ivec2> {
 protected:
  AdClearanceTest() { windowSize = GetParam(); }

  void SetUp() override {
    GameWindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    {
      UndrawnFrames undrawn(*this);
      ASSERT_TRUE(WaitForMenu()) << "the menu never showed";
    }
    FramesDrawingTheLast(90);  // the idle menu's ads come up
  }

  std::string Size() const {
    return std::to_string(windowSize.x) + "x" + std::to_string(windowSize.y);
  }

  // A rectangle of the layout (interface units from the bottom left) in the
  // window's drawable pixels, a little inside so edges blended with their
  // neighbours do not count.
  Rect InPixels(const Rect& layout) const {
    const glm::ivec2 drawable = window->DrawableSize();
    const sdl_gl::Letterbox box = sdl_gl::Letterbox::Fit(drawable.x, drawable.y);
    const glm::vec2 origin(static_cast<float>(box.x), static_cast<float>(box.y));
    const glm::vec2 inset(3.0f);
    return {origin + layout.Min * box.scale + inset, origin + layout.Max * box.scale - inset};
  }

  // The mean of the red, green and blue of a rectangle's pixels, 0 to 255.
  static float Brightness(const sdl_gl::Image& image, const Rect& area) {
    double sum = 0.0;
    int count = 0;
    for (int y = static_cast<int>(area.Min.y); y < static_cast<int>(area.Max.y); ++y)
      for (int x = static_cast<int>(area.Min.x); x < static_cast<int>(area.Max.x); ++x, ++count) {
        const uint8_t* p = image.Pixel(std::clamp(x, 0, image.width - 1),
                                       std::clamp(image.height - 1 - y, 0, image.height - 1));
        sum += (p[0] + p[1] + p[2]) / 3.0;
      }
    return count ? static_cast<float>(sum / count) : 0.0f;
  }

  // Every placed ad is drawn, and none is drawn over a shown button of `screen`.
  void ExpectButtonsClearOfTheAds(const char* screen, const std::string& shotName) {
    SCOPED_TRACE(shotName);
    const sdl_gl::Image image = Shot(shotName + "_" + Size());
    const SdkScreen* ads = SdkScreen::Get();
    ASSERT_NE(ads, nullptr);
    for (const PlacedAd& ad : ads->Placed())
      EXPECT_GT(ShareNear(image, InPixels(sdl_gl::AdOverlay::AreaOf(ad)), kAdFill, kAdTolerance),
                0.5f)
          << "the ad " << ad.name << " is drawn";
    int buttons = 0;
    for (Button* button : Ui::FindPath(screen)->GetComponentsInChildren<Button>(false)) {
      const Rect area = InPixels(button->GetComponent<RectTransform>()->ScreenRect());
      EXPECT_LT(ShareNear(image, area, kAdFill, kAdTolerance), 0.01f)
          << Ui::PathOf(button->GetGameObject()) << " is drawn under an ad";
      ++buttons;
    }
    EXPECT_GT(buttons, 0) << "the screen shows buttons";
  }
};

TEST_P(AdClearanceTest, NoAdCoversAButtonOfTheMenuTheEndOfRunScreensOrThePanels) {
  ASSERT_FALSE(SdkScreen::Get()->Placed().empty()) << "the idle menu shows its ads";
  ExpectButtonsClearOfTheAds(paths::kMenu, "menu");

  DNQXManager* bridge = DNQXManager::instance.Get();
  ASSERT_NE(bridge, nullptr);
  // Each screen with buttons, with the message ad the channel shows along
  // with it; the add-fuel panel last, as its interstitial follows.
  for (const char* screen :
       {paths::kRefill, paths::kSettings, "GameCanvas/UnlockPanel", paths::kAddMoney,
        paths::kWeaponTry, paths::kExitPanel, paths::kAddOil}) {
    GameObject* object = Ui::FindPath(screen);
    ASSERT_NE(object, nullptr) << screen;
    bridge->OnHideQx();  // the menu is no longer idle
    object->SetActive(true);
    bridge->OnShowMSG("load_msg");
    FramesDrawingTheLast(3);
    std::string name = screen;
    std::replace(name.begin(), name.end(), '/', '_');
    ExpectButtonsClearOfTheAds(screen, name);
    // However it is opened, a screen draws no image without its picture (a
    // blank white square).
    for (const UiImage* image : object->GetComponentsInChildren<UiImage>(false))
      EXPECT_FALSE(image->Sprite().empty() && image->Color() == glm::vec4(1.0f))
          << Ui::PathOf(image->GetGameObject()) << " is a blank square";
    object->SetActive(false);
    bridge->OnHideMSG("load_msg");
    {
      UndrawnFrames undrawn(*this);
      Frames(2);
    }
  }
}

TEST_P(AdClearanceTest, TheTipLineRisesOnItsBackingClearOfTheLevelCaption) {
  ASSERT_TRUE(Ui::TapPath(paths::kPlay).Ok());
  FramesDrawingTheLast(30);
  DNQXManager* bridge = DNQXManager::instance.Get();
  ASSERT_NE(bridge, nullptr);
  const sdl_gl::Image before = Shot("run_" + Size());
  bridge->ShowTip("打开视频失败");
  GameObject* tip = Ui::FindPath("DNQXManager/TipLane/Tip");
  ASSERT_NE(tip, nullptr);
  const Rect caption =
      Ui::FindPath("GameCanvas/Game/Level")->GetComponent<RectTransform>()->ScreenRect();
  bool checked = false;
  for (int frame = 0; frame < 120 && tip->ActiveInHierarchy(); frame += 10) {
    const Rect area = tip->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_TRUE(area.Max.y < caption.Min.y || area.Min.y > caption.Max.y)
        << "the tip at " << area.Min.y << ".." << area.Max.y << " over the level caption at "
        << caption.Min.y << ".." << caption.Max.y;
    if (frame == 20) {
      const sdl_gl::Image image = Shot("tip_" + Size());
      // The dark backing dims the scene behind the line, letters and all.
      const Rect line = InPixels(area);
      EXPECT_LT(Brightness(image, line), 0.75f * Brightness(before, line)) << "the tip's backing";
      checked = true;
    }
    FramesDrawingTheLast(10);
  }
  EXPECT_TRUE(checked) << "the tip stayed up long enough to be looked at";
}

// The home-screen native ad hangs from the top edge as the upgrade cards do:
// on every shape it stays the same few units under the cards (no band of sky
// between them on a tall phone), the channel is handed the rectangle where it
// is drawn, and the banner stays on the bottom edge.
TEST_P(AdClearanceTest, TheMenusNativeAdStaysRightUnderTheUpgradeCards) {
  std::optional<PlacedAd> native;
  for (const PlacedAd& ad : SdkScreen::Get()->Placed())
    if (ad.name == "mini_video") native = ad;
  ASSERT_TRUE(native.has_value()) << "the idle menu shows its native ad";
  // Handed to the channel from the top left, in units that depend on the
  // screen's shape: its distance from the top is the table's in its own size.
  const ScreenRect& table = ad_areas::kHomeNativeAd;
  EXPECT_NEAR(native->rect.y / native->rect.height, table.y / table.height, 0.01f);
  EXPECT_NEAR(native->rect.width / native->rect.height, table.width / table.height, 0.01f);

  const Rect cards =
      Ui::FindPath("GameCanvas/Menu/UpgradePanel")->GetComponent<RectTransform>()->ScreenRect();
  const Rect ad = sdl_gl::AdOverlay::AreaOf(*native);
  const float unit = ad.Height() / table.height;
  // The cards end 276 units below the top (upgrade_panel.json), the ad starts at 290.
  EXPECT_NEAR((cards.Min.y - ad.Max.y) / unit, 14.0f, 0.5f)
      << "the native ad's gap under the upgrade cards";
  const sdl_gl::Image image = Shot("menu_native_ad_" + Size());
  EXPECT_GT(ShareNear(image, InPixels(ad), kAdFill, kAdTolerance), 0.5f) << "drawn where it is";

  PlacedAd banner;
  banner.kind = PlacedAdKind::Banner;
  EXPECT_FLOAT_EQ(sdl_gl::AdOverlay::AreaOf(banner).Min.y, 0.0f) << "the banner on the bottom edge";
}

TEST_P(AdClearanceTest, TheSellPointsBinShowsAboveTheBanner) {
  // Where the overlay draws any banner, shown yet or not.
  PlacedAd banner;
  banner.kind = PlacedAdKind::Banner;
  const float bannerTop = sdl_gl::AdOverlay::AreaOf(banner).Max.y;
  const Camera* camera = Camera::Main();
  ASSERT_NE(camera, nullptr);
  // The bin from the sell point's height up, front and back (digging_part.cpp):
  // where blocks are paid and their coins rise. The pit's floor, 0.6 units
  // lower, stays under the banner: the level pictures above leave the camera
  // no more room under the menu's native ad.
  namespace layout = content::layout;
  float lowest = 1e9f;
  for (const float x : {layout::kPitLeft, layout::kFloorLow.x})
    for (const float z : {-0.55f, 0.55f})
      lowest = std::min(lowest, camera->WorldToScreenPoint({x, layout::kSellPoint.y, z}).y);
  EXPECT_GT(lowest, bannerTop) << "the sell point at " << lowest << ", the banner's top at "
                               << bannerTop;
  Shot("sell_point_" + Size());
}

INSTANTIATE_TEST_SUITE_P(Screens, AdClearanceTest,
                         ::testing::Values(glm::ivec2(720, 1280), glm::ivec2(1080, 2340),
                                           glm::ivec2(768, 1024)),
                         [](const ::testing::TestParamInfo<glm::ivec2>& info) {
                           return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
}  // namespace dh
