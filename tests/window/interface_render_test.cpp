// The interface and the SDK overlay drawn for real (Mesa's software OpenGL
// under a virtual display), and the window's pointer and keys routed into the
// game's input, or into the overlay while an ad covers the screen.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/sdl_gl/screenshot.h"
#include "backends/sdl_gl/sdl_input.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/ui.h"
#include "platform/sdk/sdk_screen.h"
#include "support/test_engine.h"
#include "window/window_test.h"

namespace dh {
namespace {

using Pixel = glm::u8vec4;

// The SDK screen model with one item and placed ads set by the test.
class FakeSdkScreen final : public SdkScreen {
 public:
  // Hands out a copy, so a test changes what covers the game by assigning `current`; an empty
  // optional means no item is up.
  std::optional<ScreenItem> Current() const override { return current; }
  // Empties `current` but leaves `placed` alone, which is why a placed ad is still there to draw
  // once the video has closed.
  void Close() override {
    ++closes;
    current.reset();
  }
  // Counts the call and keeps the item up, unlike Close().
  void Confirm() override { ++confirms; }
  Event<bool>& CoverChanged() override { return coverChanged; }
  std::vector<PlacedAd> Placed() const override { return placed; }

  std::optional<ScreenItem> current;
  std::vector<PlacedAd> placed;
  int closes = 0, confirms = 0;
  // Neither Close() nor an assignment to `current` raises this event, so a test that needs the
  // notification must raise it itself.
  Event<bool> coverChanged;
};

// Each drawing test builds its objects, runs Frames(1), then reads pixels back through Render().
// Screen points are in the 720 by 1280 reference units with the origin at the bottom left, so the
// centre of a canvas is (360, 640). Input goes the other way: SDL events are built by hand and
// given to `input`, and the next frame shows their effect.
class InterfaceRenderTest : public test::WindowTest<test::EngineTest> {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // A skip or fatal failure in the base leaves the window and renderer unusable here. GoogleTest
    // then leaves out the test body as well, so `input` may stay null.
    if (this->IsSkipped() || this->HasFatalFailure()) return;
    input = std::make_unique<sdl_gl::SdlInput>(renderer);
  }
  // The installed screen is a local of the test body and is already destroyed by now, so the
  // pointer is cleared before a later test can reach it.
  void TearDown() override { SdkScreen::Install(nullptr); }

  GameObject* MakeCanvas(const std::string& name, int order) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<Canvas>()->SetSortingOrder(order);
    return go;
  }
  // A plain image filling `size` around `position` from the parent's centre.
  UiImage* MakeImage(GameObject* parent, glm::vec2 size, glm::vec4 colour,
                     glm::vec2 position = {0, 0}) {
    GameObject* go = GameObject::Create("Image", parent);
    // The anchor is the parent's middle: an offset of (-200, 0) on a full canvas puts the image's
    // centre at (160, 640), and a 200 unit square then spans x from 60 to 260.
    go->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, size, position);
    auto* image = go->AddComponent<UiImage>();
    image->SetColor(colour);
    return image;
  }

  // Draws the present state without advancing the game, and reads it back at once, before another
  // draw can replace it.
  sdl_gl::Image Render() {
    renderer.RenderFrame();
    const glm::ivec2 size = window->DrawableSize();
    return sdl_gl::ReadFramebuffer(size.x, size.y);
  }
  // The pixel at a screen point (bottom-left origin), as read back.
  static Pixel At(const sdl_gl::Image& image, glm::vec2 screen) {
    // Rows of the image run down, so y is flipped: with a height of 1280, y 0 reads row 1279 and y
    // 640 reads row 639. One unit is taken as one pixel and nothing is clamped, so the point must
    // lie inside the image; y 1280 would give row -1.
    const uint8_t* p =
        image.Pixel(static_cast<int>(screen.x), image.height - 1 - static_cast<int>(screen.y));
    return {p[0], p[1], p[2], p[3]};
  }
  // Pixels in a screen rectangle matching a test.
  template <class Test>
  static int Count(const sdl_gl::Image& image, Rect area, Test test) {
    int n = 0;
    // The maximum edges are left out, so an area of (0, 0) to (720, 1280) covers the whole screen
    // and still stays within what At() can read.
    for (int y = static_cast<int>(area.Min.y); y < static_cast<int>(area.Max.y); ++y)
      for (int x = static_cast<int>(area.Min.x); x < static_cast<int>(area.Max.x); ++x)
        if (test(At(image, {x, y}))) ++n;
    return n;
  }

  // A left click of the mouse at a screen point (window y runs down).
  void Click(glm::vec2 screen) {
    SDL_Event event{};
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = static_cast<int>(screen.x);
    event.button.y = static_cast<int>(sdl_gl::kReferenceHeight - screen.y);
    // One event serves for both halves of the click, with just the type changed. Both are handled
    // before a frame runs, so callers need Frames(1) before they look at the result.
    event.type = SDL_MOUSEBUTTONDOWN;
    input->Handle(event, *window);
    event.type = SDL_MOUSEBUTTONUP;
    input->Handle(event, *window);
  }

  std::unique_ptr<sdl_gl::SdlInput> input;
};

TEST_F(InterfaceRenderTest, CanvasesDrawInSortingOrderWithGroupOpacity) {
  GameObject* front = MakeCanvas("Front", 5);
  GameObject* back = MakeCanvas("Back", 1);  // created later, still behind
  MakeImage(back, {720, 1280}, {0, 0, 0, 1});
  MakeImage(back, {200, 200}, {1, 0, 0, 1}, {-200, 0});
  MakeImage(front, {200, 200}, {0, 1, 0, 1}, {-200, 0});
  GameObject* faded = GameObject::Create("Faded", front);
  faded->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {200, 200}, {200, 0});
  // The opacity sits on the parent, so the white child shows it only if the group's alpha reaches
  // its children: 255 * 0.5 is about 128 over black.
  faded->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  MakeImage(faded, {200, 200}, {1, 1, 1, 1});
  Frames(1);

  const sdl_gl::Image image = Render();
  EXPECT_EQ(At(image, {160, 640}), Pixel(0, 255, 0, 255)) << "the higher order is in front";
  const Pixel half = At(image, {560, 640});
  EXPECT_NEAR(half.r, 128, 3) << "white at half opacity over black";
  // The squares reach up to y 740, so this point shows the back canvas's black backdrop.
  EXPECT_EQ(At(image, {360, 1000}), Pixel(0, 0, 0, 255));
}

TEST_F(InterfaceRenderTest, FilledImagesShowOnlyTheirShare) {
  // What `origin` means depends on the method: here 0 is the left for Horizontal and the bottom
  // left for Radial90, 1 is the top for Vertical, and 2 is the top for Radial360.
  struct Case {
    const char* name;
    UiImage::FillMethod method;
    int origin;
    float amount;
    glm::vec2 filled, empty;  // offsets from the image's centre
  };
  // Offsets run from -100 to 100. Vertical 0.3 fills the top 60 units, y 40 to 100, so 80 is in
  // and -20 is out. The quarter circle turns about the corner (-100, -100), and half of it is 45
  // degrees from up: (20, 60) lies 120 across and 160 up, about 37 degrees, so it is filled; (60,
  // 20) lies at about 53 degrees and is empty.
  const Case cases[] = {
      {"horizontal from the left", UiImage::FillMethod::Horizontal, 0, 0.5f, {-50, 0}, {50, 0}},
      {"vertical from the top", UiImage::FillMethod::Vertical, 1, 0.3f, {0, 80}, {0, -20}},
      {"radial from the top, clockwise",
       UiImage::FillMethod::Radial360,
       2,
       0.25f,
       {40, 40},
       {-40, 40}},
      {"radial from the top, clockwise, three quarters",
       UiImage::FillMethod::Radial360,
       2,
       0.75f,
       {-40, -40},
       {-40, 40}},
      {"quarter circle from the bottom left, clockwise from up",
       UiImage::FillMethod::Radial90,
       0,
       0.5f,
       {20, 60},
       {60, 20}},
  };
  GameObject* canvas = MakeCanvas("Canvas", 0);
  MakeImage(canvas, {720, 1280}, {0, 0, 0, 1});
  UiImage* image = MakeImage(canvas, {200, 200}, {1, 1, 1, 1});
  image->SetImageType(UiImage::Type::Filled);
  const glm::vec2 centre{360, 640};
  // One image serves all the cases, so each sets method, origin and amount afresh and inherits
  // nothing from the case before.
  for (const Case& c : cases) {
    image->SetFillMethod(c.method);
    image->SetFillOrigin(c.origin);
    image->SetFillAmount(c.amount);
    Frames(1);
    const sdl_gl::Image shot = Render();
    EXPECT_EQ(At(shot, centre + c.filled), Pixel(255, 255, 255, 255)) << c.name;
    EXPECT_EQ(At(shot, centre + c.empty), Pixel(0, 0, 0, 255)) << c.name;
  }
}

TEST_F(InterfaceRenderTest, TextsDrawTheirRunsInsideTheirMask) {
  GameObject* canvas = MakeCanvas("Canvas", 0);
  MakeImage(canvas, {720, 1280}, {0, 0, 0, 1});
  GameObject* label = GameObject::Create("Label", canvas);
  label->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {600, 120}, {0, 300});
  auto* text = label->AddComponent<Text>();
  // No colour is set on the component, so the white count below relies on its default for the
  // letters outside the tag.
  text->SetText("White <color=#FF0000>RED</color>");
  text->SetFontSize(60);

  // An image larger than its masked parent shows only inside the mask.
  GameObject* viewport = GameObject::Create("Viewport", canvas);
  viewport->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {200, 200}, {0, -300});
  viewport->AddComponent<RectMask>();
  MakeImage(viewport, {600, 600}, {0, 0, 1, 1});
  Frames(1);

  const sdl_gl::Image image = Render();
  // The label's own rectangle: its centre is at y 640 + 300 = 940, with 300 units to each side and
  // 60 above and below.
  const Rect textArea{{60, 880}, {660, 1000}};
  auto red = [](Pixel p) { return p.r > 200 && p.g < 60 && p.b < 60; };
  auto white = [](Pixel p) { return p.r > 200 && p.g > 200 && p.b > 200; };
  EXPECT_GT(Count(image, textArea, red), 100) << "the colour run";
  EXPECT_GT(Count(image, textArea, white), 100) << "the text's own colour";
  EXPECT_EQ(At(image, {360, 340}), Pixel(0, 0, 255, 255));
  // x 510 is past the mask's edge at 460 but well within the blue image, which would reach 660
  // unclipped.
  EXPECT_EQ(At(image, {360 + 150, 340}), Pixel(0, 0, 0, 255)) << "clipped by the mask";
}

TEST_F(InterfaceRenderTest, BoldTextsAndBoldRunsDrawHeavierStrokes) {
  GameObject* canvas = MakeCanvas("Canvas", 0);
  MakeImage(canvas, {720, 1280}, {0, 0, 0, 1});
  GameObject* label = GameObject::Create("Label", canvas);
  label->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {600, 120});
  auto* text = label->AddComponent<Text>();
  text->SetFontSize(60);
  const Rect area{{60, 580}, {660, 700}};
  auto lit = [](Pixel p) { return p.r > 128; };
  // Sets both the caption and the style on each call, so no measurement carries over the bold of
  // the one before, then counts the lit pixels of a fresh drawing.
  auto ink = [&](const char* caption, bool bold) {
    text->SetText(caption);
    text->SetBold(bold);
    Frames(1);
    return Count(Render(), area, lit);
  };
  const int plain = ink("Drill 开始", false);
  // Without this floor, a text that drew nothing would give a limit of 0 and let almost any later
  // count pass.
  ASSERT_GT(plain, 100);
  // Multiplied before dividing, as these are integers: a plain count of 1000 asks for more than
  // 1100.
  EXPECT_GT(ink("Drill 开始", true), plain * 11 / 10) << "the text's bold style";
  // The style is switched off again, so the tag alone must make the strokes heavier.
  EXPECT_GT(ink("<b>Drill 开始</b>", false), plain * 11 / 10) << "a bold run";
}

TEST_F(InterfaceRenderTest, WindowClicksAndKeysReachTheGame) {
  GameObject* canvas = MakeCanvas("Canvas", 0);
  GameObject* go = GameObject::Create("Play", canvas);
  go->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {200, 100});
  go->AddComponent<UiImage>();
  int clicks = 0;
  go->AddComponent<Button>()->OnClick.AddListener([&] { ++clicks; }, nullptr);
  Frames(1);

  Click({360, 640});
  Frames(1);
  EXPECT_EQ(clicks, 1);

  // Press and release are each followed by a frame of their own, so the two states can be checked
  // separately.
  for (auto [code, key] :
       {std::pair{SDLK_ESCAPE, Key::Back}, std::pair{SDLK_l, Key::L}, std::pair{SDLK_o, Key::O}}) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.type = SDL_KEYDOWN;
    event.key.keysym.sym = code;
    input->Handle(event, *window);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(key)) << KeyName(key);
    event.type = event.key.type = SDL_KEYUP;
    input->Handle(event, *window);
    Frames(1);
    EXPECT_FALSE(Input::GetKey(key)) << KeyName(key);
  }
}

TEST_F(InterfaceRenderTest, RewardedVideoCoversTheGameAndClosesFromItsButton) {
  GameObject* canvas = MakeCanvas("Canvas", 0);
  GameObject* go = GameObject::Create("Play", canvas);
  // The button fills the canvas, so a click that got past the ad anywhere would be counted.
  go->AddComponent<RectTransform>()->Stretch();
  go->AddComponent<UiImage>()->SetColor({0, 1, 0, 1});
  int clicks = 0;
  go->AddComponent<Button>()->OnClick.AddListener([&] { ++clicks; }, nullptr);

  FakeSdkScreen screen;
  ScreenItem video;
  video.id = 7;
  video.kind = ScreenItemKind::RewardedVideo;
  video.name = "double_reward";
  video.duration = 15.0f;
  video.remaining = 12.2f;
  screen.current = video;
  screen.placed.push_back({"channel", "mini_video", PlacedAdKind::Native, {100, 100, 300, 200}});
  SdkScreen::Install(&screen);
  Frames(1);

  const sdl_gl::Image image = Render();
  auto green = [](Pixel p) { return p.g > 200 && p.r < 60 && p.b < 60; };
  EXPECT_EQ(Count(image, {{0, 0}, {720, 1280}}, green), 0) << "the ad covers the game";
  // Blue is not tested, so yellow lettering counts as well as white.
  auto bright = [](Pixel p) { return p.r > 200 && p.g > 200; };
  EXPECT_GT(Count(image, {{60, 680}, {660, 760}}, bright), 50) << "the placement name";
  EXPECT_GT(Count(image, {{60, 540}, {660, 620}}, bright), 50) << "the countdown";

  // Worked out while the video is still up: Close() empties `current`, and there would be no item
  // to take the button from afterwards.
  const Rect close = sdl_gl::AdOverlay::ButtonsFor(*screen.current).front().area;
  Click({360, 640});  // on the game's button, under the ad
  Frames(1);
  EXPECT_EQ(clicks, 0);
  // The middle of the ad is not its close button, so this click must be swallowed without closing
  // anything.
  EXPECT_EQ(screen.closes, 0);
  Click(close.Center());
  Frames(1);
  EXPECT_EQ(screen.closes, 1);
  EXPECT_EQ(clicks, 0) << "the close click does not reach the game";

  // The native ad stays as a marked placeholder in its rectangle (top-left units).
  const sdl_gl::Image after = Render();
  const Rect native = sdl_gl::AdOverlay::AreaOf(screen.placed.front());
  // The ad's top is 100 and its height 200, so its lower edge is 300 down from the top, which is y
  // 980 from the bottom.
  EXPECT_EQ(native.Min, glm::vec2(100, 1280 - 300));
  // The green button still lies behind this area, so a count of zero shows that the placeholder
  // covers it fully.
  EXPECT_EQ(Count(after, native, green), 0);
  auto ink = [](Pixel p) { return p.r < 60 && p.g < 60 && p.b < 60; };
  EXPECT_GT(Count(after, native, ink), 50) << "its label";
}

TEST_F(InterfaceRenderTest, BackKeyClosesAPageWithoutReachingTheGame) {
  FakeSdkScreen screen;
  ScreenItem page;
  page.id = 3;
  page.kind = ScreenItemKind::Page;
  page.name = "privacy";
  page.remaining = -1.0f;
  screen.current = page;
  SdkScreen::Install(&screen);

  SDL_Event event{};
  event.type = event.key.type = SDL_KEYDOWN;
  event.key.keysym.sym = SDLK_ESCAPE;
  input->Handle(event, *window);
  // The release follows before any frame runs, so a key that leaked through could show as down or
  // up in the same frame; both are checked below.
  event.type = event.key.type = SDL_KEYUP;
  input->Handle(event, *window);
  Frames(1);
  // Exactly one: the press and its release together must not close twice.
  EXPECT_EQ(screen.closes, 1);
  EXPECT_FALSE(Input::GetKeyDown(Key::Back));
  EXPECT_FALSE(Input::GetKeyUp(Key::Back));
}

}  // namespace
}  // namespace dh
