#pragma once
// Lays out a text in a rectangle: rich-text runs, the bidirectional order of
// mixed left-to-right and right-to-left text (FriBidi), line wrapping,
// alignment, best fit. Positions are in layout units (reference pixels for the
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
  // The paragraphs' direction is right to left (Hebrew set so); otherwise each
  // paragraph takes the direction of its first letter, so Arabic runs from
  // the right on its own. Within a line, runs of the other direction keep
  // their own order (numbers inside Arabic read left to right).
  bool rightToLeft = false;
  std::string language;  // a code of the game's table ("JA", "AR"...); empty: none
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
  uint32_t character = 0;  // the first character of the text it draws
};

struct LaidOutSprite {
  glm::vec2 min, max;
  std::string sprite;
  glm::vec4 colour{1.0f};
};

struct TextLayout {
  std::vector<LaidOutGlyph> glyphs;  // left to right on each line
  std::vector<LaidOutSprite> sprites;
  glm::vec2 extent{0.0f};  // width of the widest line, height of all lines
  float size = 0.0f;       // the size used (differs from the style's with best fit)
  int lines = 0;
  int missingGlyphs = 0;  // characters no installed face has (drawn as boxes)
  uint32_t atlasGeneration = 0;
};

TextLayout LayoutText(FontLibrary& fonts, std::string_view text, const TextStyle& style,
                      glm::vec2 rectSize, float pixelScale);
// The same for text already split into spans (the interface model's parsed
// runs); the style's markup flag is not read.
TextLayout LayoutSpans(FontLibrary& fonts, std::vector<TextSpan> spans, const TextStyle& style,
                       glm::vec2 rectSize, float pixelScale);

}  // namespace dh::sdl_gl
