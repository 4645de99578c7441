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
// Sprites are looked up by name (sprite_library.h); one without a picture
// draws the plain rectangle in the image's colour, as no sprite does.

#include <glm/glm.hpp>

#include "letterbox.h"
#include "quad_batch.h"
#include "sprite_library.h"
#include "text_renderer.h"

namespace dh {
class Text;
class UiImage;
struct UiDrawItem;
}  // namespace dh

namespace dh::sdl_gl {

class InterfaceRenderer {
 public:
  // Lays the interface out and draws it into the current interface pass.
  void Draw(QuadBatch& batch, TextRenderer& text, const Letterbox& box);

 private:
  void DrawImage(QuadBatch& batch, const UiImage& image, const glm::vec4& colour);
  void DrawText(QuadBatch& batch, TextRenderer& text, const Text& label, const glm::vec4& colour,
                float pixelScale);

  SpriteLibrary _sprites;
};

}  // namespace dh::sdl_gl
