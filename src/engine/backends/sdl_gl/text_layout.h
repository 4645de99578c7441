#pragma once
// Lays out a text in a rectangle: rich-text runs, line wrapping, alignment,
// best fit. Positions are in layout units (reference pixels for the
// interface) with the origin at the rectangle's bottom left and y up; glyphs
// are rasterised at `pixelScale` drawable pixels per unit so that they land
// on whole pixels.

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "font_library.h"

namespace dh::sdl_gl {

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

// One stretch of text with one look; a span with a sprite name draws that
// sprite inline instead of text.
struct TextSpan {
  std::string text;
  glm::vec4 colour{1.0f};
  float size = 0.0f;  // 0: the text's size
  bool bold = false;
  std::string sprite;
};

// The subset of rich text the game writes: <color=#rrggbb[aa]|name>, <b>,
// <i> (drawn upright), <size=N> and the inline <sprite name="coin"> (also
// <sprite=coin>). Tags that are not understood stay as literal text.
std::vector<TextSpan> ParseRichText(std::string_view text, glm::vec4 baseColour);

struct TextStyle {
  std::string font = "default";
  float size = 28.0f;
  glm::vec4 colour{1.0f};
  TextAlign align = TextAlign::Left;
  TextVerticalAlign verticalAlign = TextVerticalAlign::Top;
  bool wrap = true;  // wrap at the rectangle's width
  bool richText = true;
  bool rightToLeft = false;  // lines run from the right edge, runs in reverse
  float lineSpacing = 1.0f;
  bool bestFit = false;  // shrink (down to minSize) until it fits the rectangle
  float minSize = 10.0f;
  bool bold = false;
};

struct LaidOutGlyph {
  glm::vec2 min, max;      // layout units
  glm::vec2 uvMin, uvMax;  // in the atlas page
  int page = 0;
  glm::vec4 colour{1.0f};
};

struct LaidOutSprite {
  glm::vec2 min, max;
  std::string sprite;
  glm::vec4 colour{1.0f};
};

struct TextLayout {
  std::vector<LaidOutGlyph> glyphs;
  std::vector<LaidOutSprite> sprites;
  glm::vec2 extent{0.0f};  // width of the widest line, height of all lines
  float size = 0.0f;       // the size used (differs from the style's with best fit)
  int lines = 0;
  uint32_t atlasGeneration = 0;
};

TextLayout LayoutText(FontLibrary& fonts, std::string_view text, const TextStyle& style,
                      glm::vec2 rectSize, float pixelScale);
// The same for text already split into spans (the interface model's parsed
// runs); the style's markup flag is not read.
TextLayout LayoutSpans(FontLibrary& fonts, std::vector<TextSpan> spans, const TextStyle& style,
                       glm::vec2 rectSize, float pixelScale);

}  // namespace dh::sdl_gl
