#pragma once
// The game's window with its OpenGL 3.3 core context: portrait, resizable,
// high-DPI aware. The first window is 720 x 1280, shrunk (same shape) to fit
// a smaller screen. In the browser it is the page's canvas, as large as the
// page's style makes it, with a WebGL 2 context.

#include <memory>
#include <string>

#include <glm/glm.hpp>

struct SDL_Window;

namespace dh::sdl_gl {

struct WindowConfig {
  std::string title = "Drillhead";
  int width = 720, height = 1280;
  bool fitToScreen = true;  // shrink to the screen's usable area
  bool vsync = true;
};

class SdlWindow {
 public:
  // Initialises SDL's video and opens the window; nullptr and `error` when
  // there is no display or no OpenGL 3.3 context.
  static std::unique_ptr<SdlWindow> Open(const WindowConfig& config, std::string& error);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  void Swap();
  glm::ivec2 DrawableSize() const;
  glm::ivec2 WindowSize() const;
  // Drawable pixels per window unit (2 on a typical high-DPI screen).
  float WindowToDrawable() const;
  bool Vsync() const { return _vsync; }
  SDL_Window* Native() const { return _window; }
  void* Context() const { return _context; }  // the SDL_GLContext

 private:
  SdlWindow() = default;
  SDL_Window* _window = nullptr;
  void* _context = nullptr;
  bool _vsync = false;
};

}  // namespace dh::sdl_gl
