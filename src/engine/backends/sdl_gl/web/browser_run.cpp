// The browser's frame loop around WindowedLoop: the page's animation frames
// run one frame each (the page must get its thread back every frame, so
// nothing here blocks), and the page's own events reach the game through
// the functions exported below (web/page.js calls them).
//
// The player's profile folder lives in IndexedDB: the page mounts it and
// loads it before main runs; after every commit of the store it is copied
// back (Module.persistProfile, one copy at a time). The store commits within
// a second of a write and whenever the page is hidden or closed.

#include <SDL.h>
#include <emscripten.h>

#include <memory>
#include <string>

#include "../renderer.h"
#include "../sdl_window.h"
#include "../windowed_loop.h"
#include "../windowed_run.h"
#include "platform/engine/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/key_value_store.h"
#include "platform/engine/log.h"

namespace dh::sdl_gl {
namespace {

// Everything the run holds; it lives from RunWindowed until the game quits.
struct BrowserRun {
  WindowedOptions options;
  std::unique_ptr<SdlWindow> window;
  Renderer renderer;
  RenderSystem* system = nullptr;
  std::unique_ptr<WindowedLoop> loop;
  Connection persist;
};

BrowserRun* gRun = nullptr;

void PersistProfile() {
  EM_ASM({
    if (Module.persistProfile) Module.persistProfile();
  });
}

void EndRun() {
  emscripten_cancel_main_loop();
  const int code = gRun->loop->ExitCode();
  Log::Info("The game has ended with exit code " + std::to_string(code));
  gRun->system->Detach();
  gRun->persist.Disconnect();
  std::function<void(int)> ended = std::move(gRun->options.ended);
  delete gRun;
  gRun = nullptr;
  if (ended) ended(code);  // closes the engine and commits the store
  PersistProfile();
  EM_ASM(
      {
        if (Module.onGameEnded) Module.onGameEnded($0);
      },
      code);
}

void AnimationFrame(void*) {
  if (gRun && !gRun->loop->Frame()) EndRun();
}

void PushKey(SDL_EventType type, SDL_Keycode code) {
  SDL_Event event{};
  event.type = type;
  event.key.type = type;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = code;
  SDL_PushEvent(&event);
}

}  // namespace

bool DisplayAvailable() { return true; }

int RunWindowed(Engine& engine, const WindowedOptions& options) {
  auto run = std::make_unique<BrowserRun>();
  run->options = options;
  std::string error;
  run->window = SdlWindow::Open(WindowConfig{.fitToScreen = false}, error);
  if (!run->window) {
    Log::Error("The page's canvas has no WebGL 2 context (" + error + ")");
    return 1;
  }
  if (!run->renderer.Init(error)) {
    Log::Error("The renderer cannot start: " + error);
    return 1;
  }
  run->renderer.SetDrawableSize(run->window->DrawableSize());
  run->system = &engine.AddSystem<RenderSystem>(run->renderer);
  run->loop = std::make_unique<WindowedLoop>(engine, run->options, *run->window, run->renderer);
  if (KeyValueStore* store = KeyValueStore::Current())
    run->persist = store->OnCommitted(PersistProfile);
  gRun = run.release();
  // 0 frames a second: the browser's animation frames set the pace.
  emscripten_set_main_loop_arg(AnimationFrame, nullptr, 0, false);
  return kRunGoesOn;
}

}  // namespace dh::sdl_gl

using dh::sdl_gl::gRun;

extern "C" {

// The page was hidden (another tab, the phone's home screen) or shown again.
EMSCRIPTEN_KEEPALIVE void drillhead_page_hidden(int hidden) {
  if (gRun) gRun->loop->SetPageHidden(hidden != 0);
}

// The browser's back gesture or button: the game's back key.
EMSCRIPTEN_KEEPALIVE void drillhead_back() {
  dh::sdl_gl::PushKey(SDL_KEYDOWN, SDLK_AC_BACK);
  dh::sdl_gl::PushKey(SDL_KEYUP, SDLK_AC_BACK);
}

// The copy of the profile into IndexedDB failed.
EMSCRIPTEN_KEEPALIVE void drillhead_profile_not_saved(const char* reason) {
  dh::Log::Error(std::string("The player's data could not be copied to the browser's storage (") +
                 reason + "); the next commit tries again");
}

}  // extern "C"
