#pragma once
// Draws the interface model: every graphic of Ui::DrawList (canvases in
// sorting order, canvas-group opacity and widget tints already folded into
// each item's colour), images as quads or fills and texts through the glyph
// atlas, clipped to their masks.
//
// Interface positions are screen pixels; the window keeps the game's screen
// at the 720 x 1280 reference and scales it into the letterbox, so they are
// also the reference pixels of the interface projection.
//
// A UiImage's sprite name is the picture "sprites/<name>.png" among the
// assets. A name without a picture draws the plain rectangle in the image's
// colour, as an image without a sprite does, after one log line.

#include <string>
#include <unordered_map>

#include <glm/glm.hpp>

#include "letterbox.h"
#include "quad_batch.h"
#include "text_renderer.h"
#include "texture_cache.h"

namespace dh {
class Text;
class TextBody;
class UiImage;
struct UiDrawItem;
}  // namespace dh

namespace dh::sdl_gl {

class InterfaceRenderer {
 public:
  // Lays the interface out and draws it into the current interface pass.
  void Draw(QuadBatch& batch, TextRenderer& text, const Letterbox& box);

  // The texture of a named sprite, 0 when it has no picture.
  GLuint SpriteTexture(const std::string& name);

 private:
  void DrawImage(QuadBatch& batch, const UiImage& image, const glm::vec4& colour);
  void DrawText(QuadBatch& batch, TextRenderer& text, const Text& label, const glm::vec4& colour,
                float pixelScale);

  TextureCache _textures;
  std::unordered_map<std::string, bool> _spriteExists;
};

// The layout style of a model text (font, size, alignment, right to left).
TextStyle StyleOf(const TextBody& body, const glm::vec4& colour);

}  // namespace dh::sdl_gl
