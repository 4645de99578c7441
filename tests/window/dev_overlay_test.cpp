// The developer overlay in the real game's window: F1 opens it over the
// game, a press on a stored value's field and typing a new value writes it
// through the store (and commits it); presses on the overlay stay there,
// presses beside it reach the game. The frame with the overlay is written
// as a PNG ($DRILLHEAD_SCREENSHOTS keeps it).

#include <SDL.h>

#include <gtest/gtest.h>

#include "app/windowed_session.h"
#include "backends/sdl_gl/dev_overlay.h"
#include "backends/sdl_gl/screenshot.h"
#include "platform/engine/key_value_store.h"
#include "platform/engine/scene.h"
#include "window/game_window_test.h"

namespace dh {
namespace {

class DevOverlayTest : public test::GameWindowTest {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    KeyValueStore::SetFloat("Money", 12.5f);
    overlay = std::make_unique<sdl_gl::DevOverlay>(*window, app::DeveloperToolsFor(*engine));
    for (int i = 0; i < 10; ++i) Frame();
    ASSERT_EQ(SceneManager::ActiveSceneName(), "GamePlay");
  }
  void TearDown() override {
    overlay.reset();
    GameWindowTest::TearDown();
  }

  // One frame as the window runs it: events to the overlay, the game's
  // frame, the overlay over it, the swap. Returns what the overlay took.
  int Frame() {
    int taken = 0;
    SDL_Event event;
    while (SDL_PollEvent(&event)) taken += overlay->Handle(event) ? 1 : 0;
    engine->Frame(1.0 / 60.0);
    overlay->Draw(renderer.Stats());
    window->Swap();
    return taken;
  }

  void Push(SDL_Event event) {
    event.key.windowID = SDL_GetWindowID(window->Native());
    SDL_PushEvent(&event);
  }
  void Key(SDL_Keycode key, SDL_Scancode code, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = code;
    Push(event);
  }
  // A left press and release at a window point, the pointer moved there a
  // frame before as a mouse would (or, without `hoverFirst`, with the press);
  // returns how many events the overlay kept from the game (a release goes
  // on to the game, which lets one it did not see pressed pass).
  int Click(glm::vec2 at, bool hoverFirst = true) {
    SDL_WarpMouseInWindow(window->Native(), static_cast<int>(at.x), static_cast<int>(at.y));
    int taken = hoverFirst ? Frame() + Frame() : 0;
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event event{};
      event.type = type;
      event.button.button = SDL_BUTTON_LEFT;
      event.button.x = static_cast<int>(at.x);
      event.button.y = static_cast<int>(at.y);
      Push(event);
      taken += Frame();
    }
    return taken;
  }
  void Type(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    SDL_strlcpy(event.text.text, text, sizeof event.text.text);
    Push(event);
    Frame();
  }

  std::unique_ptr<sdl_gl::DevOverlay> overlay;
};

TEST_F(DevOverlayTest, F1OpensItAndAStoredValueTypedIntoItsFieldIsWrittenAndCommitted) {
  EXPECT_FALSE(overlay->IsOpen());
  Key(SDLK_F1, SDL_SCANCODE_F1, true);
  Frame();
  Key(SDLK_F1, SDL_SCANCODE_F1, false);
  Frame();
  ASSERT_TRUE(overlay->IsOpen());
  const std::optional<Rect> field = overlay->ValueField("Money");
  ASSERT_TRUE(field) << "the store's tab shows no field for Money";

  EXPECT_EQ(Click(field->Center()), 1);  // the press stays with the overlay
  Type("500");
  Key(SDLK_RETURN, SDL_SCANCODE_RETURN, true);
  Frame();
  Key(SDLK_RETURN, SDL_SCANCODE_RETURN, false);
  Frame();
  EXPECT_EQ(KeyValueStore::GetFloat("Money"), 500.0f) << overlay->Status();
  EXPECT_FALSE(store->HasPendingWrites());  // committed at once
  EXPECT_TRUE(overlay->Status().empty()) << overlay->Status();

  const glm::ivec2 size = window->DrawableSize();
  Keep(sdl_gl::ReadFramebuffer(size.x, size.y), "dev_overlay");

  // Beside the overlay the game has the pointer; a press that comes with the
  // pointer's first move back onto the panel stays there; F1 closes it.
  EXPECT_EQ(Click({650, 1200}), 0);
  EXPECT_EQ(Click(field->Center(), /*hoverFirst=*/false), 1);
  Key(SDLK_F1, SDL_SCANCODE_F1, true);
  Frame();
  EXPECT_FALSE(overlay->IsOpen());
}

}  // namespace
}  // namespace dh
