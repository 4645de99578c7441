// The menu's shop in a real window (Mesa's software OpenGL under a virtual
// display), in Simplified Chinese and in Arabic (right to left): closed, the
// upgrade panel's four buttons in their colour with their prices on them;
// each tab opened by a tap, its panel drawn in place of the upgrade panel,
// every button in view showing its item's icon and name. Checked by the
// pixels of each frame, written as PNGs.
//
// The PNGs go to $DRILLHEAD_SCREENSHOTS when set.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backends/sdl_gl/screenshot.h"
#include "content/flow_part.h"
#include "content/shop_part.h"
#include "content/startup_part.h"
#include "economy/buy_button.h"
#include "kernel/localization/localization.h"
#include "kernel/localization/localization_file.h"
#include "kernel/player_keys.h"
#include "platform/engine/game_object.h"
#include "platform/engine/key_value_store.h"
#include "platform/engine/text.h"
#include "platform/engine/ui.h"
#include "window/game_window_test.h"

namespace dh {
namespace {

namespace paths = content::paths;

constexpr const char* kUpgradePanel = "GameCanvas/Menu/UpgradePanel";
constexpr const char* kSkinsTab = "GameCanvas/Menu/ShopLayer/SkinsTab";
constexpr const char* kUpgradesTab = "GameCanvas/Menu/ShopLayer/UpgradesTab";

class ShopWindowTest : public test::GameWindowTest {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // A player back from a few runs: the shop layer takes taps.
    KeyValueStore::SetInt(keys::kReturnFromGame.Name(), 5);
    KeyValueStore::SetFloat(keys::kMoney.Name(), 120.0f);
    data = LoadLocalizationData();
  }
  void TearDown() override {
    GameWindowTest::TearDown();
    Localization::Reset();
  }

  // The game scene anew in a language, once its menu shows.
  void OpenMenuIn(const char* code) {
    Localization::Start(data, code);
    SceneManager::LoadScene(content::kGameScene);
    {
      UndrawnFrames undrawn(*this);
      Frames(1);
      ASSERT_TRUE(WaitForMenu()) << code << ": the menu never showed";
    }
    FramesDrawingTheLast(30);
  }
  void Tap(const char* path) {
    const TapResult tap = Ui::TapPath(path);
    ASSERT_TRUE(tap.Ok()) << path << ": " << tap.Detail;
    FramesDrawingTheLast(45);  // the tab's animation is over
  }

  static glm::ivec3 At(const sdl_gl::Image& image, int x, int y) {
    const uint8_t* p = image.Pixel(std::clamp(x, 0, image.width - 1),
                                   std::clamp(image.height - 1 - y, 0, image.height - 1));
    return {p[0], p[1], p[2]};
  }
  static bool Near(glm::ivec3 pixel, glm::vec4 colour, int tolerance) {
    const glm::ivec3 want(glm::vec3(colour) * 255.0f + 0.5f);
    const glm::ivec3 off = glm::abs(pixel - want);
    return std::max({off.x, off.y, off.z}) <= tolerance;
  }
  static Rect AreaOf(const GameObject* object) {
    return object->GetComponent<RectTransform>()->ScreenRect();
  }
  // The share of pixels in a rectangle within `tolerance` of a colour.
  static float ShareNear(const sdl_gl::Image& image, const Rect& area, glm::vec4 colour,
                         int tolerance) {
    int near = 0, all = 0;
    for (int y = static_cast<int>(area.Min.y); y < static_cast<int>(area.Max.y); ++y)
      for (int x = static_cast<int>(area.Min.x); x < static_cast<int>(area.Max.x); ++x, ++all)
        near += Near(At(image, x, y), colour, tolerance);
    return all ? static_cast<float>(near) / static_cast<float>(all) : 0.0f;
  }
  // A text shows glyphs in its colour, not a filled block nor nothing.
  static void ExpectInk(const sdl_gl::Image& image, const Text* text, const std::string& what) {
    ASSERT_NE(text, nullptr) << what;
    EXPECT_FALSE(text->GetText().empty()) << what;
    const float ink = ShareNear(image, AreaOf(text->GetGameObject()), text->Color(), 50);
    EXPECT_GT(ink, 0.01f) << what << ": \"" << text->GetText() << "\" is drawn";
    EXPECT_LT(ink, 0.8f) << what << ": glyphs, not a block";
  }
  // The share of pixels of a rectangle that differ between two frames.
  static float ShareChanged(const sdl_gl::Image& a, const sdl_gl::Image& b, const Rect& area) {
    int changed = 0, all = 0;
    for (int y = static_cast<int>(area.Min.y); y < static_cast<int>(area.Max.y); ++y)
      for (int x = static_cast<int>(area.Min.x); x < static_cast<int>(area.Max.x); ++x, ++all) {
        const glm::ivec3 off = glm::abs(At(a, x, y) - At(b, x, y));
        changed += std::max({off.x, off.y, off.z}) > 24;
      }
    return all ? static_cast<float>(changed) / static_cast<float>(all) : 0.0f;
  }

  // Every item button of an open panel that stands wholly inside its view
  // shows its name, and its icon draws a picture: the frame differs where
  // the icon stands once the icons are hidden.
  void ExpectItemButtons(const char* panelPath, const std::string& shotName) {
    GameObject* panel = Ui::FindPath(panelPath);
    ASSERT_NE(panel, nullptr) << panelPath;
    ASSERT_TRUE(panel->ActiveInHierarchy()) << panelPath;
    const sdl_gl::Image shot = Shot(shotName);
    const Rect view = AreaOf(panel->FindChild("View"));
    std::vector<const BuyButton*> inView;
    for (const BuyButton* button : panel->GetComponentsInChildren<BuyButton>()) {
      const Rect area = AreaOf(button->GetGameObject());
      if (area.Min.x >= view.Min.x && area.Max.x <= view.Max.x) inView.push_back(button);
    }
    EXPECT_GE(inView.size(), 3u) << panelPath << ": buttons in view";
    for (const BuyButton* button : inView) {
      const std::string what = shotName + " " + button->GetGameObject()->Name();
      ExpectInk(shot, button->_description.Get(), what + " name");
      ASSERT_NE(button->icon.Get(), nullptr) << what;
      EXPECT_FALSE(button->icon->Sprite().empty()) << what << " has a picture";
      button->icon->GetGameObject()->SetActive(false);
    }
    Frames(1);
    const sdl_gl::Image bare = Shot(shotName + "_without_icons");
    for (const BuyButton* button : inView) {
      GameObject* icon = button->icon->GetGameObject();
      EXPECT_GT(ShareChanged(shot, bare, AreaOf(icon)), 0.1f)
          << shotName << " " << button->GetGameObject()->Name() << ": the icon is drawn";
      icon->SetActive(true);
    }
  }

  LocalizationData data;
};

TEST_F(ShopWindowTest, EachTabShowsItsPanelWithIconsAndNamesInChineseAndArabic) {
  for (const char* code : {"ZH-CN", "AR"}) {
    SCOPED_TRACE(code);
    OpenMenuIn(code);
    ASSERT_TRUE(Shown(kUpgradePanel));
    ASSERT_TRUE(Shown(kSkinsTab));
    const sdl_gl::Image closed = Shot(std::string("shop_closed_") + code);
    for (const char* upgrade : {"Length", "Fuel", "Power", "Size"}) {
      GameObject* money = Ui::FindPath(std::string(kUpgradePanel) + "/" + upgrade + "/Money");
      ASSERT_NE(money, nullptr) << upgrade;
      EXPECT_GT(ShareNear(closed, AreaOf(money), money->GetComponent<UiImage>()->Color(), 40),
                0.25f)
          << upgrade << ": the money button in its colour";
      ExpectInk(closed, money->FindChild("Cost")->GetComponent<Text>(), upgrade);
    }
    for (const char* tab : {kSkinsTab, kUpgradesTab})
      ExpectInk(closed, Ui::FindPath(tab)->FindChild("Caption")->GetComponent<Text>(), tab);

    Tap(kSkinsTab);
    EXPECT_FALSE(Shown(kUpgradePanel)) << "the skins panel stands in its place";
    ExpectItemButtons(content::kSkinsPanel, std::string("shop_skins_") + code);

    Tap(kUpgradesTab);
    EXPECT_FALSE(Shown(content::kSkinsPanel));
    EXPECT_FALSE(Shown(kUpgradePanel));
    ExpectItemButtons(content::kUpgradesPanel, std::string("shop_upgrades_") + code);

    Tap(kUpgradesTab);  // closed again: the upgrade panel is back
    EXPECT_TRUE(Shown(kUpgradePanel));
    EXPECT_FALSE(Shown(content::kUpgradesPanel));
  }
}

}  // namespace
}  // namespace dh
