// The red-envelope windows and the settings panel in a real window: what a
// new player of the red-envelope channel sees over the menu, drawn on top of
// everything, and the settings panel's switches.
//
// The PNGs go to $DRILLHEAD_SCREENSHOTS when set.

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "backends/sdl_gl/screenshot.h"
#include "content/flow_part.h"
#include "kernel/player_keys.h"
#include "monetisation/game_config_requests.h"
#include "monetisation/hongbao/hongbao_ctrl.h"
#include "monetisation/hongbao/hongbao_data.h"
#include "monetisation/hongbao/hongbao_texts.h"
#include "monetisation/hongbao/hongbao_uis.h"
#include "monetisation/hongbao/platform_util.h"
#include "platform/engine/game_object.h"
#include "platform/engine/text.h"
#include "platform/engine/ui.h"

#include "window/game_window_test.h"

namespace dh {
namespace {

namespace paths = content::paths;

// Plays the game through taps on named interface paths and judges the outcome by which windows are
// shown, by the share of a rectangle that has the expected colour in a screenshot, and by what was
// saved. The red-envelope state is static, so it is cleared around every test. A wait follows a
// tap before its effect is checked, which gives the game time to react. Claiming the envelope
// opens the cash-out window, and that one has to be closed before the menu below is used again.
class PanelsWindowTest : public test::GameWindowTest {
 protected:
  // Runs before SetUp, so the base set-up already finds the overrides empty.
  PanelsWindowTest() { sdkOverrides.clear(); }  // the shipped channel
  void SetUp() override {
    // Static state outlives a test: what an earlier one left is cleared before the base set-up
    // runs, not after it.
    HongbaoCtrl::isEnable = false;
    HongbaoData::Reset();
    PlatformUtil::Reset();
    GameConfigRequests::Reset();
    GameWindowTest::SetUp();
  }
  void TearDown() override {
    GameWindowTest::TearDown();
    HongbaoCtrl::isEnable = false;
    HongbaoData::Reset();
  }
  static Rect Area(const char* path) {
    return Ui::FindPath(path)->GetComponent<RectTransform>()->ScreenRect();
  }
  // The share of reddish pixels (the envelope's card) in a rectangle.
  static float ShareRed(const sdl_gl::Image& image, const Rect& area) {
    int red = 0, all = 0;
    for (int y = static_cast<int>(area.Min.y); y < static_cast<int>(area.Max.y); ++y)
      for (int x = static_cast<int>(area.Min.x); x < static_cast<int>(area.Max.x); ++x, ++all) {
        // Screen rectangles count y up from the bottom, image rows down from the top: in an image
        // 1280 high, y = 0 is row 1279. Nothing is clamped here, so the rectangle must lie inside
        // the image.
        const uint8_t* p = image.Pixel(x, image.height - 1 - y);
        red += p[0] > 150 && p[1] < 90 && p[2] < 90;
      }
    // An empty rectangle visits no pixel and gives 0 instead of dividing by zero.
    return all ? static_cast<float>(red) / static_cast<float>(all) : 0.0f;
  }
};

constexpr const char* kEnvelope = "HongbaoStarterCanvas/HongbaoWin";
constexpr const char* kCard = "HongbaoStarterCanvas/HongbaoWin/Card";
constexpr const char* kClaim = "HongbaoStarterCanvas/HongbaoWin/Card/Claim";
constexpr const char* kFinger = "HongbaoStarterCanvas/HongbaoWin/Card/Hand/Finger";
constexpr const char* kCashOut = "HongbaoStarterCanvas/TixianWin";

TEST_F(PanelsWindowTest, TheNewUserEnvelopeShowsOverTheMenuWithItsFingerAndLeadsToTheCashOut) {
  Wait(1.5);  // the menu, then the channel's answer
  ASSERT_TRUE(Shown(kEnvelope)) << "the stand-ins' channel offers the envelope";
  const sdl_gl::Image envelope = Shot("envelope");
  EXPECT_GT(ShareRed(envelope, Area(kCard)), 0.5f) << "the red card is drawn on top";
  EXPECT_GT(ShareNear(envelope, Area(kClaim), {1.0f, 0.78f, 0.2f}, 40), 0.3f)
      << "the claim button in its gold";
  EXPECT_GT(ShareNear(envelope, Area(kFinger), {0.97f, 0.82f, 0.65f}, 40), 0.1f)
      << "the finger points at the claim button";
  // The same sum as the 8.88 in the saved data below: the text function takes it in hundredths.
  EXPECT_EQ(Ui::FindPath(kCard)->FindChild("Amount")->GetComponent<Text>()->GetText(),
            hongbao_texts::Amount(888));

  const TapResult tap = Ui::TapPath(kClaim);
  ASSERT_TRUE(tap.Ok()) << tap.Detail;
  Wait(0.2);
  ASSERT_TRUE(Shown(kCashOut));
  EXPECT_FALSE(Shown(kEnvelope));
  const sdl_gl::Image cashOut = Shot("cash_out");
  const Rect button = Area("HongbaoStarterCanvas/TixianWin/Card/Tixian");
  EXPECT_GT(ShareNear(cashOut, button, {0.16f, 0.62f, 0.27f}, 40), 0.3f) << "the cash-out button";
  // Thin characters cover little of their rectangle, hence 0.02 here against 0.3 for the filled
  // button.
  EXPECT_GT(ShareNear(cashOut, Area("HongbaoStarterCanvas/TixianWin/Card/Amount"),
                      {1.0f, 0.86f, 0.35f}, 40),
            0.02f)
      << "the balance is drawn in gold";
  // Compared as one string, so the order of the fields and the way the number is written count
  // too.
  EXPECT_EQ(keys::kHongbaoData.Get(), R"({"hongbaoAmount":8.88,"gotNewUserHongbao":true})");

  ASSERT_TRUE(Ui::TapPath("HongbaoStarterCanvas/TixianWin/Card/Tixian").Ok());
  Wait(0.5);
  Shot("cash_out_tip");
  ASSERT_TRUE(Ui::TapPath("HongbaoStarterCanvas/TixianWin/Card/Close").Ok());
  Wait(0.2);
  EXPECT_FALSE(Shown(kCashOut));
  EXPECT_TRUE(Ui::TapPath(paths::kPlay).Ok()) << "the menu takes touches again";
}

TEST_F(PanelsWindowTest, TheSettingsPanelDrawsItsSwitchesAndTheyTurnGreyWhenOff) {
  Wait(1.5);
  // The envelope would lie over the menu: it is claimed and the cash-out window that follows is
  // closed before the settings button is tapped.
  if (Shown(kEnvelope)) {
    ASSERT_TRUE(Ui::TapPath(kClaim).Ok());
    Wait(0.2);
    ASSERT_TRUE(Ui::TapPath("HongbaoStarterCanvas/TixianWin/Card/Close").Ok());
    Wait(0.2);
  }
  ASSERT_TRUE(Ui::TapPath("GameCanvas/Menu/SettingsButton").Ok());
  Wait(0.3);
  ASSERT_TRUE(Shown("GameCanvas/Settings"));
  const char* sound = "GameCanvas/Settings/Card/Sound";
  const glm::vec3 green{0.184f, 0.62f, 0.27f}, grey{0.54f, 0.56f, 0.6f};
  sdl_gl::Image on = Shot("settings_on");
  EXPECT_GT(ShareNear(on, Area(sound), green, 30), 0.25f) << "sound is on: the green track";
  ASSERT_TRUE(Ui::TapPath(sound).Ok());
  Wait(0.2);
  EXPECT_EQ(keys::kSound.Get(), 0);
  sdl_gl::Image off = Shot("settings_off");
  EXPECT_GT(ShareNear(off, Area(sound), grey, 30), 0.25f) << "sound is off: the grey track";
  // The green has to go as well: the grey share alone would also pass with part of the track still
  // green.
  EXPECT_LT(ShareNear(off, Area(sound), green, 30), 0.05f);
  ASSERT_TRUE(Ui::TapPath("GameCanvas/Settings/Card/Close").Ok());
  Wait(0.2);
  EXPECT_FALSE(Shown("GameCanvas/Settings"));
}

}  // namespace
}  // namespace dh
