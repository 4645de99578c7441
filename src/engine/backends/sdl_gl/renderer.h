#pragma once
// The OpenGL renderer of the windowed backend. Each frame it draws, into the
// game's screen fitted to the window (letterbox.h): the sky, the 3D scene seen by the main
// camera (wall, arm, head, sprites, particles, world texts), every interface
// canvas in sorting order, the simulated ads on top, and the F3 frame-time
// overlay last. It reads the engine's models and never changes them.

#include <string>

#include <glm/glm.hpp>

#include "ad_overlay.h"
#include "frame_stats.h"
#include "interface_renderer.h"
#include "letterbox.h"
#include "platform/engine/engine.h"
#include "quad_batch.h"
#include "scene_renderer.h"
#include "text_renderer.h"

namespace dh::sdl_gl {

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Compiles the shaders and makes the built-in meshes; needs a current
  // OpenGL context. False (and `error`) when the GPU lacks what we need.
  bool Init(std::string& error);

  void SetDrawableSize(glm::ivec2 size);
  glm::ivec2 DrawableSize() const { return _drawable; }
  const Letterbox& Box() const { return _box; }

  // Draws the whole frame into the back buffer.
  void RenderFrame();

  void ToggleFrameStats() { _showFrameStats = !_showFrameStats; }
  FrameStats& Stats() { return _stats; }
  int DrawCallsLastFrame() const { return _drawCalls; }

  TextRenderer& Text() { return _text; }
  SceneRenderer& Scene() { return _scene; }
  InterfaceRenderer& Interface() { return _interface; }
  AdOverlay& Overlay() { return _overlay; }

 private:
  void DrawFrameStats();
  glm::mat4 InterfaceProjection() const;

  glm::ivec2 _drawable{kReferenceWidth, kReferenceHeight};
  Letterbox _box;
  QuadBatch _batch;
  SceneRenderer _scene;
  TextRenderer _text;
  InterfaceRenderer _interface;
  AdOverlay _overlay;
  FrameStats _stats;
  bool _showFrameStats = false;
  int _drawCalls = 0;
};

// Runs the renderer in the frame loop's render phase.
class RenderSystem final : public EngineSystem {
 public:
  explicit RenderSystem(Renderer& renderer) : _renderer(&renderer) {}
  void Render() override {
    if (_renderer) _renderer->RenderFrame();
  }
  // Stops drawing: the renderer (and its OpenGL context) is going away while
  // the engine lives on, or frames nobody looks at need not be drawn.
  void Detach() { _renderer = nullptr; }
  // Draws again, with `renderer`.
  void Attach(Renderer& renderer) { _renderer = &renderer; }

 private:
  Renderer* _renderer;
};

}  // namespace dh::sdl_gl
