/*
 * Runs one frame in order: clear, scene, interface, ad overlay, frame statistics. All parts share
 * one quad batch and one text renderer, and the letterbox from SetDrawableSize gives them their
 * viewport, projection and text scale. Init has to succeed before the first frame, and
 * SetDrawableSize has to follow each change of the window's size.
 */
#include "renderer.h"

#include <cstdio>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/screen.h"

namespace dh::sdl_gl {

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

bool Renderer::Init(std::string& error) {
  if (!_batch.Init()) {
    error = "the interface shaders do not build";
    return false;
  }
  return _scene.Init(error);
}

void Renderer::SetDrawableSize(glm::ivec2 size) {
  _drawable = size;
  _box = Letterbox::Fit(size.x, size.y);
  // The game lays itself out on the frame the window shows.
  Screen::SetSize(_box.frameWidth, _box.frameHeight);
}

glm::mat4 Renderer::InterfaceProjection() const {
  // One unit is one interface unit with the origin at the bottom left; the viewport does the
  // scaling to pixels.
  return glm::ortho(0.0f, static_cast<float>(_box.frameWidth), 0.0f,
                    static_cast<float>(_box.frameHeight), -1000.0f, 1000.0f);
}

void Renderer::RenderFrame() {
  _batch.ResetCounters();
  // Bars: the whole drawable black, then the game's viewport.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, _drawable.x, _drawable.y);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  // Clears ignore the viewport, so the bars turn black too. The stencil must start at zero, or
  // last frame's wall marks would let shadows through.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  glViewport(_box.x, _box.y, _box.width, _box.height);
  const int sceneDraws = _scene.Draw(_batch, _text, _box.height);

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  // The scene leaves its own projection in the batch.
  _batch.Begin(InterfaceProjection());
  _interface.Draw(_batch, _text, _box);
  _overlay.Draw(_batch, _text, _box.scale);
  if (_showFrameStats) DrawFrameStats();
  // Has to come before the draw calls are counted below, or the last batch would be missing.
  _batch.Flush();

  _text.EndFrame();
  _drawCalls = sceneDraws + _batch.DrawCalls();
}

void Renderer::DrawFrameStats() {
  const float ms = static_cast<float>(_stats.Average() * 1000.0);
  const float worst = static_cast<float>(_stats.Worst() * 1000.0);
  char line[128];
  // The draw count is the previous frame's, as this frame's total is not known yet.
  std::snprintf(line, sizeof line, "%.1f ms  %.0f fps  worst %.1f ms  %d draws", ms,
                ms > 0 ? 1000.0f / ms : 0.0f, worst, _drawCalls);
  const glm::vec2 origin{8.0f, static_cast<float>(_box.frameHeight) - 96.0f};
  _batch.Rect(origin, origin + glm::vec2(420.0f, 88.0f), {0.0f, 0.0f, 0.0f, 0.6f});
  // One bar per frame; the line marks 60 fps.
  for (size_t age = 0; age < _stats.Count(); ++age) {
    // 1.5 units per millisecond: a 60 fps frame of 16.7 ms is 25 units high, level with the line
    // drawn below, and bars stop growing at 33.3 ms.
    const float h = std::min(50.0f, static_cast<float>(_stats.At(age) * 1000.0) * 1.5f);
    const float x = origin.x + 412.0f - static_cast<float>(age) * 3.4f;
    const glm::vec4 colour =
        _stats.At(age) > 1.0 / 55.0 ? glm::vec4(1, 0.3f, 0.2f, 1) : glm::vec4(0.3f, 1, 0.4f, 1);
    _batch.Rect({x, origin.y + 6}, {x + 2.4f, origin.y + 6 + h}, colour);
  }
  _batch.Rect({origin.x + 4, origin.y + 6 + 25.0f}, {origin.x + 416, origin.y + 7 + 25.0f},
              {1, 1, 1, 0.5f});
  TextDraw draw;
  draw.text = line;
  draw.style.size = 20.0f;
  draw.style.richText = false;
  draw.style.wrap = false;
  draw.pixelScale = _box.scale;
  draw.transform = glm::translate(glm::mat4(1.0f), glm::vec3(origin.x + 8, origin.y + 60, 0));
  draw.rectSize = {0.0f, 24.0f};
  _text.Draw(_batch, draw);
}

}  // namespace dh::sdl_gl
