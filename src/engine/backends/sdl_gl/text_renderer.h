#pragma once
// Draws laid-out text through the glyph atlas. Layouts are cached by their
// inputs (texts rarely change between frames) and dropped when unused.

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "font_library.h"
#include "gl_objects.h"
#include "platform/engine/text.h"
#include "quad_batch.h"
#include "sprite_library.h"
#include "text_layout.h"

namespace dh::sdl_gl {

struct TextDraw {
  std::string_view text;
  TextStyle style;
  glm::vec2 rectSize{0.0f};   // 0 width: no wrapping, aligned around x = 0
  float pixelScale = 1.0f;    // drawable pixels per layout unit
  glm::mat4 transform{1.0f};  // layout space (rect's bottom left at 0) to the batch's space
  float opacity = 1.0f;
  // The interface model's parsed runs of `text`; when set they are drawn
  // instead of parsing `text` here (sprites given by index are named "#N").
  const std::vector<TextRun>* runs = nullptr;
  // Draws an inline sprite tag; unset: the tags draw nothing.
  std::function<void(const LaidOutSprite&, const glm::mat4&, float opacity)> drawSprite;
};

// The layout style of a model text (font, size, alignment, right to left,
// markup, wrapping and best fit) in the interface's language, drawn in
// `colour`.
TextStyle StyleOf(const TextBody& body, const glm::vec4& colour);

// A `drawSprite` that draws each inline sprite tag as a quad of its picture,
// tinted by the tag's colour and the text's opacity.
std::function<void(const LaidOutSprite&, const glm::mat4&, float opacity)> InlineSpriteDrawer(
    QuadBatch& batch, SpriteLibrary& sprites);

class TextRenderer {
 public:
  TextRenderer() = default;
  FontLibrary& Fonts() { return _fonts; }

  // Lays out (or reuses the cached layout of) the text and adds its glyphs
  // to the batch. Returns the layout used.
  const TextLayout& Draw(QuadBatch& batch, const TextDraw& draw);
  const TextLayout& Layout(std::string_view text, const TextStyle& style, glm::vec2 rectSize,
                           float pixelScale, const std::vector<TextRun>* runs = nullptr);

  // Drops layouts not used for a while; call once per frame.
  void EndFrame();

 private:
  struct Cached {
    TextLayout layout;
    uint64_t lastUsed = 0;
  };
  void Upload();

  FontLibrary _fonts;
  std::vector<gl::Texture> _pageTextures;
  std::unordered_map<std::string, Cached> _cache;
  uint64_t _frame = 0;
};

}  // namespace dh::sdl_gl
