/*
 * Opens the game's window and its OpenGL context through SDL and answers how large both are. Open
 * runs in a fixed order: hints, SDL's video subsystem, context attributes, window, context, swap
 * interval. A failing step fills the error text and returns null. The object owns what has been
 * made so far, and its destructor undoes it in reverse.
 */
#include "sdl_window.h"

#include <SDL.h>
#include "gl_api.h"

#include <algorithm>

#include "platform/engine/log.h"

namespace dh::sdl_gl {
namespace {

// Shrinks the window, keeping its shape, when the screen is smaller.
void FitToScreen(int& width, int& height) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
  // The smallest ratio wins, so the shape is kept, and the 1.0 stops a small window from growing.
  // A 720 x 1280 window on a usable area of 1280 x 800 gets 0.95 * 800 / 1280 = 0.59375 and
  // becomes 427 x 760.
  const float scale = std::min({1.0f, 0.95f * usable.w / width, 0.95f * usable.h / height});
  width = std::max(1, static_cast<int>(width * scale));
  height = std::max(1, static_cast<int>(height * scale));
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowConfig& config, std::string& error) {
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  // A touch is the finger and so is the left mouse button; neither is
  // translated into the other, so one press never arrives twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("no display: ") + SDL_GetError();
    return nullptr;
  }
#ifdef __EMSCRIPTEN__
  // WebGL 2, which is OpenGL ES 3.0.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
#endif
  // SDL reads these attributes while it creates the window and the context, so they must all be
  // set before that.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  int width = config.width, height = config.height;
  if (config.fitToScreen) FitToScreen(width, height);
  // From here on an early return destroys this object, which also shuts the subsystems down. The
  // constructor is private, so std::make_unique cannot be used.
  std::unique_ptr<SdlWindow> window(new SdlWindow());
  window->_window =
      SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                       height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window->_window) {
    error = std::string("the window does not open: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window->_window, 90, 160);
  window->_context = SDL_GL_CreateContext(window->_window);
  if (!window->_context) {
    error = std::string("no OpenGL 3.3 core (or WebGL 2) context: ") + SDL_GetError();
    return nullptr;
  }
  // True only when vsync was asked for and the driver accepted it.
  window->_vsync = config.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!config.vsync) SDL_GL_SetSwapInterval(0);
  Log::Info(std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) +
            " on " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) +
            (window->_vsync ? ", vsync" : ", no vsync"));
  return window;
}

// The context goes before the window it was made for. Either may still be null when Open gave up
// halfway.
SdlWindow::~SdlWindow() {
  if (_context) SDL_GL_DeleteContext(_context);
  if (_window) SDL_DestroyWindow(_window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::Swap() { SDL_GL_SwapWindow(_window); }

glm::ivec2 SdlWindow::DrawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(_window, &w, &h);
  return {w, h};
}

glm::ivec2 SdlWindow::WindowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(_window, &w, &h);
  return {w, h};
}

// Taken from the widths alone; a window of no width gives 1, which avoids dividing by zero.
float SdlWindow::WindowToDrawable() const {
  const glm::ivec2 window = WindowSize();
  return window.x > 0 ? static_cast<float>(DrawableSize().x) / window.x : 1.0f;
}

}  // namespace dh::sdl_gl
