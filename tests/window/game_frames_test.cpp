// The real game in a real window (Mesa's software OpenGL under a virtual
// display): the menu frame and a frame during a run are written as PNGs and
// checked by their pixels, against what the scene says should be there: the
// play button's colour in its rectangle, the level caption's glyphs in its
// rectangle, the wall's block colours (from the level material's picture)
// where its blocks project in both frames, and the excavator body's colour
// where it stands.
//
// The PNGs go to $DRILLHEAD_SCREENSHOTS when set.

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <unistd.h>

#include "backends/sdl_gl/screenshot.h"
#include "content/boosters_part.h"
#include "content/content.h"
#include "content/flow_part.h"
#include "flow/game_manager.h"
#include "gameplay/boosters/excavator_booster_controller.h"
#include "gameplay/boosters/missile.h"
#include "gameplay/excavator/power_timer.h"
#include "gameplay/fuel/oil.h"
#include "gameplay/sell/sale_effects.h"
#include "gameplay/steering/scripted_direction.h"
#include "kernel/player_keys.h"
#include "platform/engine/assets.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/image.h"
#include "platform/engine/input.h"
#include "platform/engine/key_value_store.h"
#include "platform/engine/log.h"
#include "platform/engine/rendering.h"
#include "platform/engine/scene.h"
#include "platform/engine/text.h"
#include "platform/engine/ui.h"
#include "platform/sdk/ad_areas.h"
#include "platform/sdk/publishing_sdk.h"
#include "platform/sdk/sdk_screen.h"
#include "sdk/standins.h"
#include "support/steer.h"

#include "window/game_window_test.h"

namespace dh {
namespace {

using Pixel = glm::u8vec4;
namespace paths = content::paths;

class GameFramesTest : public test::GameWindowTest {
 protected:
  // Runs frames (each drawn) until `done` or `seconds` of frames have passed:
  // where the frame `done` ends on is looked at.
  template <class Done>
  bool RunUntil(Done done, double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      engine->Frame(1.0 / 60.0);
      if (done()) return true;
    }
    return false;
  }
  // As RunUntil, the frames undrawn: where more frames follow before a Shot().
  template <class Done>
  bool WaitUntil(Done done, double seconds) {
    UndrawnFrames undrawn(*this);
    return RunUntil(done, seconds);
  }

  static Pixel At(const sdl_gl::Image& image, glm::vec2 screen) {
    const int x = std::clamp(static_cast<int>(screen.x), 0, image.width - 1);
    const int y = std::clamp(static_cast<int>(screen.y), 0, image.height - 1);
    const uint8_t* p = image.Pixel(x, image.height - 1 - y);
    return {p[0], p[1], p[2], p[3]};
  }
  static bool Near(Pixel p, glm::vec4 colour, int tolerance) {
    for (int c = 0; c < 3; ++c)
      if (std::abs(p[c] - static_cast<int>(colour[c] * 255.0f + 0.5f)) > tolerance) return false;
    return true;
  }
  // The share of pixels in a screen rectangle close to a colour.
  static float ShareNear(const sdl_gl::Image& image, const Rect& area, glm::vec4 colour,
                         int tolerance) {
    int near = 0, all = 0;
    for (int y = static_cast<int>(area.Min.y); y < static_cast<int>(area.Max.y); ++y)
      for (int x = static_cast<int>(area.Min.x); x < static_cast<int>(area.Max.x); ++x, ++all)
        if (Near(At(image, {x, y}), colour, tolerance)) ++near;
    return all ? static_cast<float>(near) / static_cast<float>(all) : 0.0f;
  }
  static bool Active(const char* path) {
    GameObject* object = Ui::FindPath(path);
    return object && object->ActiveInHierarchy();
  }

  // What the sampled wall blocks in view show.
  struct WallView {
    bool exists = false;
    int inView = 0;   // visible blocks whose front face projects into the frame
    int matched = 0;  // of those, showing their colour
  };
  // A block's colour is the material's colour times its picture's texel at
  // the block's texture coordinate (white without a picture), in any shade,
  // as the wall may be lit.
  // Whether an interface picture or text drawn in this frame hides a point
  // (the menu's panels stand over the wall).
  static bool UnderInterface(glm::vec2 screen, const std::vector<UiDrawItem>& drawn) {
    for (const UiDrawItem& item : drawn) {
      if (item.Color.a < 0.5f) continue;
      glm::vec2 low = item.Corners[0], high = item.Corners[0];
      for (const glm::vec2& corner : item.Corners)
        low = glm::min(low, corner), high = glm::max(high, corner);
      if (screen.x >= low.x && screen.x <= high.x && screen.y >= low.y && screen.y <= high.y)
        return true;
    }
    return false;
  }
  // Blocks under the interface drawn with the frame are not looked at.
  static WallView LookAtWall(const sdl_gl::Image& image, const std::vector<UiDrawItem>& drawn) {
    WallView view;
    WallMesh* wall = FindObjectOfType<WallMesh>();
    const Camera* camera = Camera::Main();
    if (!wall || !camera || !wall->SharedMaterial()) return view;
    view.exists = true;
    const Material& material = *wall->SharedMaterial();
    const std::optional<Image> picture =
        material.Texture().empty() ? std::nullopt : std::optional(Image::Load(material.Texture()));
    const std::vector<BlockInstance>& instances = wall->Instances();
    for (size_t i = 0; i < instances.size(); i += 3) {
      const BlockInstance& block = instances[i];
      if (block.visible < 0.5f) continue;
      const glm::vec3 face = glm::vec3(block.transform * glm::vec4(0.0f, 0.0f, -0.45f, 1.0f));
      const glm::vec3 screen = camera->WorldToScreenPoint(face);
      if (screen.z <= 0 || screen.x < 0 || screen.y < 0 || screen.x >= image.width ||
          screen.y >= image.height)
        continue;
      if (UnderInterface({screen.x, screen.y}, drawn)) continue;
      glm::vec3 expected = glm::vec3(material.Color()) * 255.0f;
      if (picture) {
        const glm::vec2 uv = wall->TextureCoordinate(static_cast<int>(i));
        const glm::u8vec4 texel = picture->GetPixel(static_cast<int>(uv.x * picture->Width()),
                                                    static_cast<int>(uv.y * picture->Height()));
        expected *= glm::vec3(texel) / 255.0f;
      }
      ++view.inView;
      if (SameHue(At(image, {screen.x, screen.y}), expected)) ++view.matched;
    }
    return view;
  }
  // The share of pixels round where a mesh's front face centre projects that
  // show its material's colour in some shade; nullopt when it projects off
  // the frame or the object is missing.
  static std::optional<float> MeshShows(const sdl_gl::Image& image, const char* path) {
    GameObject* object = GameObject::Find(path);
    const Camera* camera = Camera::Main();
    if (!object || !camera) return std::nullopt;
    const auto* mesh = object->GetComponent<MeshRenderer>();
    if (!mesh || !mesh->SharedMaterial()) return std::nullopt;
    const glm::vec3 face =
        glm::vec3(object->GetTransform()->LocalToWorld() * glm::vec4(0.0f, 0.0f, -0.5f, 1.0f));
    const glm::vec3 screen = camera->WorldToScreenPoint(face);
    if (screen.z <= 0 || screen.x < 0 || screen.y < 0 || screen.x >= image.width ||
        screen.y >= image.height)
      return std::nullopt;
    const glm::vec3 expected = glm::vec3(mesh->SharedMaterial()->Color()) * 255.0f;
    constexpr int kHalf = 3;
    int shows = 0, all = 0;
    for (int dy = -kHalf; dy <= kHalf; ++dy)
      for (int dx = -kHalf; dx <= kHalf; ++dx, ++all)
        shows += SameHue(At(image, {screen.x + dx, screen.y + dy}), expected);
    return static_cast<float>(shows) / static_cast<float>(all);
  }
  static bool SameHue(Pixel pixel, glm::vec3 expected) {
    const glm::vec3 p(pixel);
    const float energy = glm::dot(expected, expected);
    if (energy < 1.0f) return glm::length(p) < 60.0f;  // a black texel stays dark
    const float k = glm::dot(p, expected) / energy;
    const glm::vec3 off = p - expected * k;
    return k > 0.3f && k < 1.7f &&
           std::max({std::abs(off.x), std::abs(off.y), std::abs(off.z)}) < 40;
  }
};

TEST_F(GameFramesTest, MenuAndRunFramesShowTheInterfaceTheCaptionAndTheWall) {
  ASSERT_TRUE(WaitUntil([] { return Active(paths::kPlay); }, 10.0)) << "the menu never showed";
  Wait(0.5);  // let the menu settle
  const sdl_gl::Image menu = Shot("menu");
  const std::vector<UiDrawItem> menuInterface = Ui::DrawList();
  GameObject* play = Ui::FindPath(paths::kPlay);
  const auto* playImage = play->GetComponent<UiImage>();
  ASSERT_NE(playImage, nullptr);
  const Rect playArea = play->GetComponent<RectTransform>()->ScreenRect();
  EXPECT_GT(ShareNear(menu, playArea, playImage->Color(), 24), 0.4f)
      << "the play button is drawn in its colour";
  const auto* playLabel = play->GetComponentInChildren<Text>();
  ASSERT_NE(playLabel, nullptr);
  EXPECT_GT(ShareNear(menu, playArea, playLabel->Color(), 40), 0.005f) << "with its label on it";

  const TapResult tap = Ui::TapPath(paths::kPlay);
  ASSERT_TRUE(tap.Ok()) << tap.Detail;
  ASSERT_TRUE(WaitUntil([] { return Active(paths::kGame); }, 5.0)) << "the run never started";
  Wait(1.5);
  const sdl_gl::Image run = Shot("run");
  const std::vector<UiDrawItem> runInterface = Ui::DrawList();

  const std::string captionPath = std::string(paths::kGame) + "/Level";
  GameObject* caption = Ui::FindPath(captionPath);
  ASSERT_NE(caption, nullptr) << captionPath;
  const auto* text = caption->GetComponent<Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_FALSE(text->GetText().empty());
  const Rect captionArea = caption->GetComponent<RectTransform>()->ScreenRect();
  const float glyphs = ShareNear(run, captionArea, text->Color(), 40);
  EXPECT_GT(glyphs, 0.02f) << "the caption's glyphs in its rectangle";
  EXPECT_LT(glyphs, 0.6f) << "glyphs, not a filled block";

  // The camera frames the level's picture at rest and while the head digs.
  struct Frame {
    const char* name;
    const sdl_gl::Image* image;
    const std::vector<UiDrawItem>* interface;
  };
  for (const auto& [name, frame, interface] :
       {Frame{"menu", &menu, &menuInterface}, Frame{"run", &run, &runInterface}}) {
    const WallView wall = LookAtWall(*frame, *interface);
    ASSERT_TRUE(wall.exists) << "the game scene has a wall";
    EXPECT_GT(wall.inView, 20) << name << ": the wall's blocks are in view";
    EXPECT_GT(wall.matched, wall.inView * 6 / 10)
        << name << ": blocks in view show their level colours";
  }
  // The excavator stands in the bottom-left corner at rest, in its yellow.
  GameObject* bodyObject = GameObject::Find("Excavator/Body");
  ASSERT_NE(bodyObject, nullptr);
  const glm::vec4 yellow = bodyObject->GetComponent<MeshRenderer>()->SharedMaterial()->Color();
  EXPECT_TRUE(yellow.r > 0.8f && yellow.g > 0.5f && yellow.b < 0.3f) << "the body is yellow";
  const std::optional<float> body = MeshShows(menu, "Excavator/Body");
  ASSERT_TRUE(body) << "the excavator's body projects into the menu frame";
  EXPECT_GT(*body, 0.8f) << "the excavator's body shows its colour";
  if (const std::optional<float> during = MeshShows(run, "Excavator/Body")) {
    EXPECT_GT(*during, 0.8f) << "the excavator's body during the run";
  }
}

// A fast dig in the window: the "+N" of a sale rises over the pit in its
// colour, and the sale's coin is drawn on its way to the money counter.
TEST_F(GameFramesTest, ADigShowsItsSalesOverThePitAndTheirCoinsOnTheWayToTheCounter) {
  ASSERT_TRUE(WaitUntil([] { return Active(paths::kPlay); }, 10.0)) << "the menu never showed";
  const TapResult tap = Ui::TapPath(paths::kPlay);
  ASSERT_TRUE(tap.Ok()) << tap.Detail;
  ASSERT_TRUE(WaitUntil([] { return Active(paths::kGame); }, 5.0)) << "the run never started";
  FindObjectOfType<PowerTimer>()->StartTimer(1e6f);  // every touched block breaks
  GameManager::Instance()->currentOilUI->CurrentOilValue = 600.0f;
  auto* stick = GameObject::Create("Stick")->AddComponent<ScriptedDirection>();
  stick->TakeOver();
  const SaleEffects* sales = FindObjectOfType<SaleEffects>();
  ASSERT_NE(sales, nullptr);
  int frames = 0;
  const bool shown = RunUntil(
      [&] {
        if (frames++ % 12 == 0) test::SteerToNearestBlock(*stick);
        return frames > 120 && sales->LabelsShown() > 0 && sales->CoinsFlying() > 0;
      },
      20.0);
  ASSERT_TRUE(shown) << "no sale within 20 s of digging";
  const sdl_gl::Image dig = Shot("dig");
  int labelsSeen = 0, labels = 0;
  for (const Ref<Text>& label : sales->labels) {
    if (!label->GetGameObject()->ActiveSelf()) continue;
    ++labels;
    const Rect area = label->GetGameObject()->GetComponent<RectTransform>()->ScreenRect();
    labelsSeen += ShareNear(dig, area, label->Color(), 60) > 0.02f;
  }
  EXPECT_GT(labelsSeen, 0) << labels << " labels shown, none drawn in their colour";
  int coinsSeen = 0;
  for (const Ref<RectTransform>& coin : sales->coins) {
    if (!coin->GetGameObject()->ActiveSelf()) continue;
    const Rect area = coin->ScreenRect();
    coinsSeen += ShareNear(dig, area, glm::vec4(0.98f, 0.75f, 0.2f, 1.0f), 70) > 0.2f;
  }
  EXPECT_GT(coinsSeen, 0) << "no flying coin drawn in gold";
}

TEST_F(GameFramesTest, RewardedVideoOverlayShowsOverTheMenuAndClosesFromItsButton) {
  ASSERT_TRUE(WaitUntil([] { return Active(paths::kPlay); }, 10.0)) << "the menu never showed";
  std::optional<bool> rewarded;
  PublishingSdk::Get()->ShowRewardedVideo([&](bool ok) { rewarded = ok; }, "window_check");
  ASSERT_TRUE(WaitUntil([] { return SdkScreen::Get()->IsCovered(); }, 5.0)) << "no ad came up";
  Wait(0.2);
  const sdl_gl::Image ad = Shot("rewarded_video");

  GameObject* play = Ui::FindPath(paths::kPlay);
  const Rect playArea = play->GetComponent<RectTransform>()->ScreenRect();
  EXPECT_LT(ShareNear(ad, playArea, play->GetComponent<UiImage>()->Color(), 24), 0.01f)
      << "the ad covers the menu";
  const ScreenItem item = *SdkScreen::Get()->Current();
  EXPECT_EQ(item.name, "window_check");
  const Rect close = sdl_gl::AdOverlay::ButtonsFor(item).front().area;
  EXPECT_GT(ShareNear(ad, close, {1, 1, 1, 1}, 40), 0.01f) << "the close button's label";

  renderer.Overlay().Press(close.Center());
  renderer.Overlay().Release(close.Center());
  ASSERT_TRUE(RunUntil([&] { return rewarded.has_value(); }, 2.0)) << "the ad never ended";
  EXPECT_FALSE(*rewarded) << "closed before its end: no reward";
  EXPECT_FALSE(SdkScreen::Get()->IsCovered());
}

// The menu's banner and home-screen native ad draw in their places of the
// ads' table; the back key brings the channel's exit dialog over everything.
TEST_F(GameFramesTest, PlacedAdsDrawInTheirPlacesAndTheBackKeyBringsTheExitDialog) {
  const auto placed = [](const char* name) {
    for (const PlacedAd& ad : SdkScreen::Get()->Placed())
      if (ad.name == name) return true;
    return false;
  };
  ASSERT_TRUE(WaitUntil([&] { return placed("banner") && placed("mini_video"); }, 10.0))
      << "the menu's ads never came";
  Wait(0.1);
  const sdl_gl::Image menu = Shot("menu_ads");
  // In screen pixels, from the table's reference units (from the top left).
  const auto onScreen = [](const ScreenRect& r) {
    return Rect{Ui::ReferenceToScreen({r.x, ad_areas::BottomOf(r)}),
                Ui::ReferenceToScreen({r.x + r.width, ad_areas::BottomOf(r) + r.height})};
  };
  const glm::vec4 placeholder{0.86f, 0.86f, 0.8f, 1.0f};
  EXPECT_GT(ShareNear(menu, onScreen(ad_areas::kHomeNativeAd), placeholder, 24), 0.6f);
  EXPECT_GT(ShareNear(menu, onScreen(ad_areas::kBannerStrip), placeholder, 24), 0.6f);

  InputFeed::KeyPress(Key::Back);
  ASSERT_TRUE(WaitUntil([] { return SdkScreen::Get()->IsCovered(); }, 2.0)) << "no exit dialog";
  EXPECT_EQ(SdkScreen::Get()->Current()->kind, ScreenItemKind::ExitDialog);
  Wait(0.1);
  const sdl_gl::Image dialog = Shot("exit_dialog");
  const std::vector<sdl_gl::AdOverlay::Button> buttons =
      sdl_gl::AdOverlay::ButtonsFor(*SdkScreen::Get()->Current());
  ASSERT_EQ(buttons.size(), 2u);
  for (const auto& button : buttons)
    EXPECT_GT(ShareNear(dialog, button.area, {0.25f, 0.45f, 0.85f, 1.0f}, 24), 0.5f)
        << button.label << " is drawn";
  SdkScreen::Get()->Close();
  EXPECT_FALSE(SdkScreen::Get()->IsCovered());
}

// The equipped skin's head is on the excavator's arm, in its own colour,
// while it digs (at rest in the menu it stands under the play button's
// corner, the screen's lowest free place being taken by the buttons).
TEST_F(GameFramesTest, TheEquippedSkinsHeadShowsOnTheArm) {
  keys::Unlocked("skin_mace").Set(1);
  keys::Equiped("Skin").Set("skin_mace");
  ASSERT_TRUE(WaitUntil([] { return Active(paths::kPlay); }, 10.0)) << "the menu never showed";
  Wait(0.5);
  constexpr const char* kBall = "Arm_0/Head/Head_Mace/Piece";  // the mace's purple ball
  ASSERT_NE(GameObject::Find(kBall), nullptr) << "the mace head is on the arm at rest";
  Shot("skin_menu");
  ASSERT_TRUE(Ui::TapPath(paths::kPlay).Ok());
  Wait(1.5);
  const std::optional<float> digging = MeshShows(Shot("skin_run"), kBall);
  ASSERT_TRUE(digging) << "the mace head projects into the run's frame";
  EXPECT_GT(*digging, 0.6f) << "the mace head shows its purple while it digs";
}

// The missile salvo in the window: a missile in flight is drawn where it
// flies (its white body and red nose), and its blast puts a burst of fire
// over the wall where it struck.
TEST_F(GameFramesTest, AMissileInFlightAndItsExplosionAreDrawn) {
  ASSERT_TRUE(WaitUntil([] { return Active(paths::kPlay); }, 10.0)) << "the menu never showed";
  const TapResult tap = Ui::TapPath(paths::kPlay);
  ASSERT_TRUE(tap.Ok()) << tap.Detail;
  ASSERT_TRUE(WaitUntil([] { return Active(paths::kGame); }, 5.0)) << "the run never started";
  auto* booster = ExcavatorBoosterController::Instance();
  ASSERT_NE(booster, nullptr);
  booster->CurrentBoost = BoostButtonType::Missile;
  booster->AwardBooster();

  // A missile some way out of the tube, before it strikes.
  Missile* missile = nullptr;
  ASSERT_TRUE(RunUntil(
      [&] {
        std::vector<Missile*> flying = FindObjectsOfType<Missile>();
        missile = flying.empty() ? nullptr : flying.front();
        return missile && missile->GetTransform()->Position().x > -1.0f;
      },
      3.0))
      << "no missile was fired";
  const sdl_gl::Image flight = Shot("missile_in_flight");
  const Camera* camera = Camera::Main();
  const glm::vec3 at = camera->WorldToScreenPoint(missile->GetTransform()->Position());
  ASSERT_GT(at.z, 0.0f);
  int body = 0, nose = 0;
  for (int dy = -12; dy <= 12; ++dy)
    for (int dx = -12; dx <= 12; ++dx) {
      const Pixel p = At(flight, {at.x + dx, at.y + dy});
      body += p.r > 200 && p.g > 200 && p.b > 190;
      nose += SameHue(p, glm::vec3(0.9f, 0.15f, 0.12f) * 255.0f);
    }
  EXPECT_GT(body, 6) << "the missile's white body is drawn where it flies";
  EXPECT_GT(nose, 2) << "and its red nose";

  // Where a missile strikes (the level's picture decides which ones do):
  // the blast's fire is there, and was not before.
  const auto warm = [](const sdl_gl::Image& image, glm::vec3 centre) {
    int count = 0;
    for (int dy = -30; dy <= 30; ++dy)
      for (int dx = -30; dx <= 30; ++dx) {
        const Pixel p = At(image, {centre.x + dx, centre.y + dy});
        count += p.r > 220 && p.g > 150 && p.r >= p.b;  // flash and fire, not the sky
      }
    return count;
  };
  GameObject* explosion = nullptr;
  ASSERT_TRUE(WaitUntil(
      [&] {
        for (GameObject* root : engine->Roots())
          if (root->Name().rfind(content::kExplosionTemplate, 0) == 0) explosion = root;
        return explosion != nullptr;
      },
      6.0))
      << "no missile struck the wall";
  const glm::vec3 struck = explosion->GetTransform()->Position();
  Wait(0.05);  // the flash at its brightest
  const sdl_gl::Image blast = Shot("explosion");
  const glm::vec3 where = camera->WorldToScreenPoint(struck);
  EXPECT_GT(warm(blast, where), warm(flight, where) + 150)
      << "the explosion's fire shows where the missile struck";
}

}  // namespace
}  // namespace dh
