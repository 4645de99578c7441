// The game scene's pictures and its screens in a real window (Mesa's
// software OpenGL under a virtual display): every picture the scene names
// exists, and each end-of-run screen and side panel, when shown, draws its
// buttons in their colours above its card and ribbon.
//
// The PNGs go to $DRILLHEAD_SCREENSHOTS when set.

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
#include "content/boosters_part.h"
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
  void SetUp() override {
    GameWindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(WaitForMenu()) << "the menu never showed";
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
  const char* screens[] = {paths::kSummary,
                           paths::kRefill,
                           paths::kBonusOffer,
                           paths::kFinish,
                           paths::kAddOil,
                           paths::kAddMoney,
                           "GameCanvas/Settings",
                           "GameCanvas/UnlockPanel",
                           "GameCanvas/WeaponTry",
                           "GameCanvas/ExitPanel",
                           paths::kGame};
  // The refill screen's triple-earnings button waits for the ad, the
  // booster button for its moment in a run; shown here.
  Ui::FindPath(paths::kTriple)->SetActive(true);
  Ui::FindPath(content::kBoostButton)->SetActive(true);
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
      EXPECT_GT(ShareNear(shot, area, glm::vec3(image->Color()), 28), 0.4f)
          << Ui::PathOf(button->GetGameObject()) << " is drawn in its colour, on top";
    }
    screen->SetActive(false);
  }
}

}  // namespace
}  // namespace dh
