/*
 * Turns text into positioned glyphs and inline sprites. Markup is parsed into spans, the spans are
 * shaped into clusters in logical order, and Layouter breaks those into lines and places them in
 * visual order. Cluster advances are kept in ems, independent of the size, so the best-fit search
 * can measure one shaping at many sizes and rasterise only at the size it settles on. Newlines
 * travel as clusters of their own, and each paragraph between them gets its own bidirectional
 * levels.
 */
#include "text_layout.h"

#include <fribidi.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>

namespace dh::sdl_gl {
namespace {

// --- Rich text ---

bool ParseHexColour(std::string_view hex, glm::vec4& out) {
  if (hex.size() != 3 && hex.size() != 6 && hex.size() != 8) return false;
  unsigned value = 0;
  auto [ptr, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
  // from_chars stops at the first character that is not a hex digit, so the end must be checked
  // too: "12x" would otherwise pass as 0x12.
  if (ec != std::errc() || ptr != hex.data() + hex.size()) return false;
  // Each short digit is a whole channel out of 15: "f80" gives 1, 8/15 = 0.533 and 0, the same as
  // "ff8800".
  if (hex.size() == 3) {
    out = {((value >> 8) & 0xf) / 15.0f, ((value >> 4) & 0xf) / 15.0f, (value & 0xf) / 15.0f, 1};
  } else {
    // Six digits get an opaque alpha appended, so ff8000 becomes ff8000ff and both lengths unpack
    // alike.
    if (hex.size() == 6) value = (value << 8) | 0xff;
    out = {((value >> 24) & 0xff) / 255.0f, ((value >> 16) & 0xff) / 255.0f,
           ((value >> 8) & 0xff) / 255.0f, (value & 0xff) / 255.0f};
  }
  return true;
}

bool ParseColour(std::string_view text, glm::vec4& out) {
  if (!text.empty() && text.front() == '#') return ParseHexColour(text.substr(1), out);
  struct Named {
    const char* name;
    const char* hex;
  };
  static const Named kNames[] = {
      {"aqua", "00ffff"},   {"black", "000000"},     {"blue", "0000ff"},    {"brown", "a52a2a"},
      {"cyan", "00ffff"},   {"darkblue", "0000a0"},  {"fuchsia", "ff00ff"}, {"green", "008000"},
      {"grey", "808080"},   {"lightblue", "add8e6"}, {"lime", "00ff00"},    {"magenta", "ff00ff"},
      {"maroon", "800000"}, {"navy", "000080"},      {"olive", "808000"},   {"orange", "ffa500"},
      {"purple", "800080"}, {"red", "ff0000"},       {"silver", "c0c0c0"},  {"teal", "008080"},
      {"white", "ffffff"},  {"yellow", "ffff00"}};
  // The match is exact and case-sensitive; "Red" is not found, and its tag stays in the text.
  for (const Named& n : kNames)
    if (text == n.name) return ParseHexColour(n.hex, out);
  return false;
}

std::string_view Unquote(std::string_view v) {
  // Only a matching pair is removed; a lone or mixed quote stays part of the value.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

// The looks in force at one point of the text. The first colour is the base colour and is never
// popped, so colours.back() is always valid. An empty size stack means the text's own size.
struct RichState {
  std::vector<glm::vec4> colours;
  std::vector<float> sizes;
  int bold = 0;
};

// Applies a tag to the state; false when the tag is not one we understand.
bool ApplyTag(std::string_view tag, RichState& state, std::string& sprite) {
  if (tag == "b") return ++state.bold, true;
  // A stray closing tag is swallowed without effect; the count must not go below zero, or the next
  // <b> would do nothing.
  if (tag == "/b") return state.bold = std::max(0, state.bold - 1), true;
  if (tag == "i" || tag == "/i") return true;
  if (tag == "/color") {
    if (state.colours.size() > 1) state.colours.pop_back();
    return true;
  }
  if (tag == "/size") {
    if (!state.sizes.empty()) state.sizes.pop_back();
    return true;
  }
  if (tag.starts_with("color=")) {
    glm::vec4 colour;
    if (!ParseColour(Unquote(tag.substr(6)), colour)) return false;
    state.colours.push_back(colour);
    return true;
  }
  if (tag.starts_with("size=")) {
    std::string_view v = Unquote(tag.substr(5));
    if (v.ends_with("px")) v.remove_suffix(2);
    float size = 0;
    auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), size);
    // The whole value must be a positive number: "24" and "24px" give 24, while "50%" is refused
    // and its tag stays as text.
    if (ec != std::errc() || ptr != v.data() + v.size() || size <= 0) return false;
    state.sizes.push_back(size);
    return true;
  }
  if (tag.starts_with("sprite")) {
    std::string_view rest = tag.substr(6);
    if (rest.starts_with("="))
      rest.remove_prefix(1);
    else if (rest.starts_with(" name="))
      rest.remove_prefix(6);
    else
      return false;
    rest = Unquote(rest);
    if (rest.empty()) return false;
    sprite = std::string(rest);
    return true;
  }
  return false;
}

// --- Shaped clusters ---

bool IsCjk(uint32_t c) {
  return (c >= 0x2e80 && c <= 0x9fff) || (c >= 0xac00 && c <= 0xd7af) ||
         (c >= 0xf900 && c <= 0xfaff) || (c >= 0xff00 && c <= 0xffef) || c >= 0x20000;
}
// Punctuation that never starts a line.
bool IsClosing(uint32_t c) {
  static constexpr std::u32string_view kClosing = U"，。！？、；：）」』》〉】”’.,!?;:)]}%";
  return kClosing.find(static_cast<char32_t>(c)) != std::u32string_view::npos;
}
// Punctuation that never ends a line.
bool IsOpening(uint32_t c) {
  static constexpr std::u32string_view kOpening = U"（「『《〈【“‘([{";
  return kOpening.find(static_cast<char32_t>(c)) != std::u32string_view::npos;
}

// The smallest unit that lines are broken between: the glyphs sharing one cluster value, an inline
// sprite, or a newline. The advance is in ems and becomes a length only in Layouter. firstChar
// stays 0 for sprites and newlines, which none of the character tests match.
struct Cluster {
  std::vector<ShapedGlyph> glyphs;  // visual order within the cluster
  float advanceEm = 0;
  float size = 0;
  glm::vec4 colour{1.0f};
  bool bold = false;
  bool space = false;
  bool newline = false;
  uint32_t firstChar = 0;
  int face = 0;
  uint8_t level = 0;  // bidirectional embedding level: odd runs right to left
  std::string sprite;
};

// Needs i >= 1. The order of the tests matters: closing punctuation and spaces stay on the line
// before them, even after a space. After that a space allows a break, and so does a CJK character
// or a sprite on either side. In "coin, 5" the only break is before the 5.
bool CanBreakBefore(const std::vector<Cluster>& c, size_t i) {
  const Cluster& a = c[i - 1];
  const Cluster& b = c[i];
  if (IsClosing(b.firstChar) || b.space) return false;
  if (a.space) return true;
  if (IsOpening(a.firstChar)) return false;
  return IsCjk(a.firstChar) || IsCjk(b.firstChar) || !a.sprite.empty() || !b.sprite.empty();
}

// Shapes a run of one embedding level into clusters, in logical order.
void AppendRun(FontLibrary& fonts, std::string_view text, const TextSpan& span, int face,
               uint8_t level, const std::string& language, std::vector<Cluster>& out) {
  const bool rightToLeft = level % 2 == 1;
  // The reversal below relies on right-to-left glyphs arriving in visual order, left to right.
  std::vector<ShapedGlyph> glyphs = fonts.Shape(text, face, rightToLeft, language);
  if (rightToLeft) std::reverse(glyphs.begin(), glyphs.end());  // logical order
  for (size_t i = 0; i < glyphs.size();) {
    size_t j = i;
    Cluster cluster;
    // A glyph's cluster value is the byte offset of its character in this run, so equal values
    // belong together, such as a letter and its marks.
    while (j < glyphs.size() && glyphs[j].cluster == glyphs[i].cluster) {
      cluster.glyphs.push_back(glyphs[j]);
      cluster.advanceEm += glyphs[j].advance;
      ++j;
    }
    // Reversing the whole run also turned the glyphs inside each cluster round. They go back to
    // visual order, because PlaceCluster moves its pen from left to right.
    if (rightToLeft) std::reverse(cluster.glyphs.begin(), cluster.glyphs.end());
    size_t pos = glyphs[i].cluster;
    cluster.firstChar = DecodeUtf8(text, pos);
    cluster.space = cluster.firstChar == ' ' || cluster.firstChar == 0x3000;
    cluster.size = span.size;
    cluster.colour = span.colour;
    cluster.bold = span.bold;
    // Glyphs of one run may come from different faces; the first one decides whose metrics set the
    // line height.
    cluster.face = glyphs[i].face;
    cluster.level = level;
    out.push_back(std::move(cluster));
    i = j;
  }
}

// One paragraph's pieces: stretches of one span's text, or inline sprites.
struct Piece {
  const TextSpan* span;
  std::string_view text;  // empty for a sprite
};

// The embedding level of each character of a paragraph (UAX #9, FriBidi),
// with a sprite counting as one neutral object character.
std::vector<uint8_t> ParagraphLevels(const std::vector<Piece>& pieces, bool rightToLeft) {
  std::vector<FriBidiChar> characters;
  for (const Piece& piece : pieces) {
    if (!piece.span->sprite.empty()) characters.push_back(0xfffc);
    for (size_t pos = 0; pos < piece.text.size();)
      characters.push_back(DecodeUtf8(piece.text, pos));
  }
  const auto length = static_cast<FriBidiStrIndex>(characters.size());
  std::vector<FriBidiCharType> types(characters.size());
  std::vector<FriBidiBracketType> brackets(characters.size());
  std::vector<FriBidiLevel> levels(characters.size(), rightToLeft ? 1 : 0);
  // The neutral type lets FriBidi take the direction from the first strong letter; the
  // right-to-left type fixes it.
  FriBidiParType direction = rightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_ON;
  if (length > 0) {
    fribidi_get_bidi_types(characters.data(), length, types.data());
    fribidi_get_bracket_types(characters.data(), length, types.data(), brackets.data());
    // FriBidi returns 0 on failure; the paragraph is then treated as one run in its base
    // direction.
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction,
                                            levels.data()) == 0)
      std::fill(levels.begin(), levels.end(), rightToLeft ? 1 : 0);
  }
  return {levels.begin(), levels.end()};
}

void AppendParagraph(FontLibrary& fonts, const std::vector<Piece>& pieces, int face,
                     const TextStyle& style, std::vector<Cluster>& out) {
  const std::vector<uint8_t> levels = ParagraphLevels(pieces, style.rightToLeft);
  // Index into the levels. It must advance just as ParagraphLevels filled them, by one for a
  // sprite and one for each decoded character, or later text gets the wrong direction.
  size_t character = 0;
  for (const Piece& piece : pieces) {
    const TextSpan& span = *piece.span;
    if (!span.sprite.empty()) {
      Cluster c;
      c.sprite = span.sprite;
      c.size = span.size;
      c.colour = span.colour;
      // One em for the picture and 0.05 em of air on either side; PlaceCluster adds the left
      // margin.
      c.advanceEm = 1.1f;
      c.face = face;
      c.level = levels[character++];
      out.push_back(std::move(c));
      continue;
    }
    // Runs of one level are shaped together, in their own direction.
    size_t runStart = 0;
    // The starting value is never compared, since the first character of a piece has at ==
    // runStart.
    uint8_t runLevel = 0;
    for (size_t pos = 0; pos < piece.text.size();) {
      const size_t at = pos;
      DecodeUtf8(piece.text, pos);
      const uint8_t level = levels[character++];
      // With three Latin letters at level 0 followed by Hebrew at level 1, the change shows at
      // byte 3, and bytes 0 to 2 are shaped before the new run begins.
      if (at > runStart && level != runLevel) {
        AppendRun(fonts, piece.text.substr(runStart, at - runStart), span, face, runLevel,
                  style.language, out);
        runStart = at;
      }
      runLevel = level;
    }
    if (runStart < piece.text.size())
      AppendRun(fonts, piece.text.substr(runStart), span, face, runLevel, style.language, out);
  }
}

std::vector<Cluster> ShapeSpans(FontLibrary& fonts, const std::vector<TextSpan>& spans,
                                const TextStyle& style) {
  std::vector<Cluster> clusters;
  const int face = fonts.FaceFor(style.font, style.language);
  // The pieces point into the spans and view their text, so the spans must stay unchanged until
  // the paragraph is appended.
  std::vector<Piece> paragraph;
  auto endParagraph = [&] {
    AppendParagraph(fonts, paragraph, face, style, clusters);
    paragraph.clear();
  };
  for (const TextSpan& span : spans) {
    if (!span.sprite.empty()) {
      paragraph.push_back({&span, {}});
      continue;
    }
    std::string_view rest = span.text;
    while (true) {
      const size_t newline = rest.find('\n');
      // A newline at position 0 leaves no text to add. Without a newline, npos makes substr take
      // all the rest.
      if (newline != 0 && !rest.empty()) paragraph.push_back({&span, rest.substr(0, newline)});
      if (newline == std::string_view::npos) break;
      endParagraph();
      Cluster breakHere;
      breakHere.newline = true;
      // The newline carries a size and a face so that an empty line still has a height.
      breakHere.size = span.size;
      breakHere.face = face;
      clusters.push_back(std::move(breakHere));
      rest.remove_prefix(newline + 1);
    }
  }
  endParagraph();
  return clusters;
}

// The clusters of a line in the order they are drawn, left to right: each
// stretch at a level of at least L, for L from the highest level down to
// the lowest odd one, reverses (UAX #9, rule L2).
std::vector<size_t> VisualOrder(const std::vector<Cluster>& c, size_t begin, size_t end) {
  std::vector<size_t> order;
  // 255 stands for no odd level, which keeps the loop below from running on purely left-to-right
  // lines.
  uint8_t highest = 0, lowestOdd = 255;
  for (size_t i = begin; i < end; ++i) {
    order.push_back(i);
    highest = std::max(highest, c[i].level);
    if (c[i].level % 2 == 1) lowestOdd = std::min(lowestOdd, c[i].level);
  }
  // Levels 0 1 1 2 2 start as clusters 0 1 2 3 4. Level 2 turns the last two round, giving 0 1 2 4
  // 3, then level 1 turns the last four round, giving 0 3 4 2 1. The level 2 clusters read left to
  // right again.
  for (int level = highest; level >= lowestOdd && level > 0; --level) {
    for (size_t i = 0; i < order.size();) {
      if (c[order[i]].level < level) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < order.size() && c[order[j]].level >= level) ++j;
      std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i),
                   order.begin() + static_cast<std::ptrdiff_t>(j));
      i = j;
    }
  }
  return order;
}

// --- Lines ---

struct Line {
  size_t begin = 0, end = 0;  // clusters, trailing spaces excluded
  float width = 0, ascent = 0, height = 0;
};

// Breaks and places one set of clusters, at as many sizes as asked. It keeps references to the
// fonts, clusters and style, which must outlive it. Each Run starts over with new lines.
class Layouter {
 public:
  Layouter(FontLibrary& fonts, const std::vector<Cluster>& clusters, const TextStyle& style,
           glm::vec2 rect, float pixelScale)
      : _fonts(fonts), _c(clusters), _style(style), _rect(rect), _pixelScale(pixelScale) {}

  // Lines and extent at a size; with `place`, also the glyphs (rasterised
  // at that size).
  TextLayout Run(float sizeFactor, bool place = true) {
    // Must be set before the lines are broken, because every advance depends on it.
    _sizeFactor = sizeFactor;
    BreakLines();
    TextLayout layout;
    layout.size = _style.size * sizeFactor;
    layout.lines = static_cast<int>(_lines.size());
    for (const Line& line : _lines) {
      layout.extent.x = std::max(layout.extent.x, line.width);
      layout.extent.y += line.height;
    }
    if (place) Place(layout);
    layout.atlasGeneration = _fonts.AtlasGeneration();
    return layout;
  }
  // Whether the last run had to break a line inside a word.
  bool BrokeAWord() const { return _brokeWord; }

 private:
  // Glyphs exist only at whole pixel sizes, so measuring uses the same rounded size as drawing.
  // Size 28 at 1.3 pixels per unit is 36.4, rasterised at 36, and UnitSize then gives 27.69 rather
  // than 28. Otherwise the measured widths would drift from the drawn ones.
  int RasterSize(const Cluster& c) const {
    return std::max(1, static_cast<int>(std::lround(c.size * _sizeFactor * _pixelScale)));
  }
  float UnitSize(const Cluster& c) const { return RasterSize(c) / _pixelScale; }
  float Advance(const Cluster& c) const { return c.advanceEm * UnitSize(c); }

  void BreakLines() {
    _lines.clear();
    _brokeWord = false;
    const bool wrap = _style.wrap && _rect.x > 0;
    size_t start = 0;
    const size_t n = _c.size();
    while (true) {
      // A lastBreak that is not beyond start means this line has no place to break yet.
      size_t end = start, lastBreak = 0;
      float width = 0;
      bool forced = false;
      for (; end < n && !_c[end].newline; ++end) {
        if (end > start && CanBreakBefore(_c, end)) lastBreak = end;
        const float advance = Advance(_c[end]);
        // The first cluster of a line is accepted however wide it is, so every pass moves forward.
        // Spaces may hang over the edge, as AddLine drops them from the width. The 0.01 absorbs
        // rounding errors.
        if (wrap && end > start && !_c[end].space && width + advance > _rect.x + 0.01f) {
          // For "aa bb" with advances of 10 and a width of 45, the last b would reach 50. The line
          // goes back to the break before the first b, loses its trailing space and measures 20.
          // Without such a break the word is cut right here.
          if (lastBreak > start)
            end = lastBreak;
          else
            _brokeWord = true;
          forced = true;
          break;
        }
        width += advance;
      }
      AddLine(start, end);
      if (end >= n) break;
      // A newline is stepped over, while a wrapped line starts at the cluster that did not fit. A
      // text ending in a newline gets one more, empty line.
      start = _c[end].newline ? end + 1 : end;
      if (forced)
        while (start < n && _c[start].space) ++start;
      if (start >= n && !_c[end].newline) break;
    }
  }

  void AddLine(size_t begin, size_t end) {
    Line line;
    line.begin = begin;
    line.end = end;
    while (line.end > line.begin && _c[line.end - 1].space) --line.end;
    for (size_t i = line.begin; i < line.end; ++i) line.width += Advance(_c[i]);
    // Trailing spaces count towards the height though not the width. An empty line has begin ==
    // end, and the begin + 1 lets its newline cluster supply the height.
    for (size_t i = begin; i < std::max(end, begin + 1) && i < _c.size(); ++i) {
      const FaceMetrics& m = _fonts.Metrics(_c[i].face);
      line.ascent = std::max(line.ascent, m.ascender * UnitSize(_c[i]));
      line.height = std::max(line.height, m.lineHeight * UnitSize(_c[i]) * _style.lineSpacing);
    }
    if (line.height == 0) {  // an empty text or a run of empty lines
      const FaceMetrics& m = _fonts.Metrics(_fonts.FaceId(_style.font));
      // The same rounding as RasterSize, for a line that has no cluster to ask.
      const float unit =
          std::max(1.0f, std::round(_style.size * _sizeFactor * _pixelScale)) / _pixelScale;
      line.ascent = m.ascender * unit;
      line.height = m.lineHeight * unit * _style.lineSpacing;
    }
    _lines.push_back(line);
  }

  void Place(TextLayout& layout) {
    // y points up, so the first line starts at the rectangle's full height and top decreases from
    // there.
    float top = _rect.y;
    if (_style.verticalAlign == TextVerticalAlign::Middle)
      top -= (_rect.y - layout.extent.y) * 0.5f;
    else if (_style.verticalAlign == TextVerticalAlign::Bottom)
      top -= _rect.y - layout.extent.y;
    for (const Line& line : _lines) {
      const float baseline = top - line.ascent;
      float left = 0;
      if (_style.align == TextAlign::Center) left = (_rect.x - line.width) * 0.5f;
      if (_style.align == TextAlign::Right) left = _rect.x - line.width;
      float pen = left;
      for (size_t i : VisualOrder(_c, line.begin, line.end)) {
        PlaceCluster(_c[i], pen, baseline, layout);
        pen += Advance(_c[i]);
      }
      top -= line.height;
    }
  }

  void PlaceCluster(const Cluster& c, float pen, float baseline, TextLayout& layout) {
    const float unit = UnitSize(c);
    if (!c.sprite.empty()) {
      const FaceMetrics& m = _fonts.Metrics(c.face);
      // The picture is a square of one em, placed relative to the baseline by the face's
      // descender.
      const glm::vec2 min{pen + 0.05f * unit, baseline + m.descender * unit * 0.6f};
      layout.sprites.push_back({min, min + glm::vec2(unit), c.sprite, c.colour});
      return;
    }
    const int raster = RasterSize(c);
    const float scale = _pixelScale;
    const float baselinePx = std::round(baseline * scale);
    // Each cluster rounds afresh from the exact pen that Place keeps, so rounding errors do not
    // add up along the line.
    float penPx = std::round(pen * scale);
    for (const ShapedGlyph& g : c.glyphs) {
      // Glyph 0 is a font's box for a character it lacks.
      if (g.glyph == 0) ++layout.missingGlyphs;
      const GlyphImage image = _fonts.Glyph(g.face, g.glyph, raster, c.bold || _style.bold);
      // A glyph without a page adds no quad, but the pen still moves on by its advance.
      if (image.page >= 0) {
        const float x = penPx + std::round(g.offsetX * raster) + image.left;
        const float yTop = baselinePx + std::round(g.offsetY * raster) + image.top;
        LaidOutGlyph out;
        out.min = {x / scale, (yTop - image.height) / scale};
        out.max = {(x + image.width) / scale, yTop / scale};
        constexpr float kInv = 1.0f / AtlasPage::kSize;
        out.uvMin = glm::vec2(image.x, image.y) * kInv;
        out.uvMax = glm::vec2(image.x + image.width, image.y + image.height) * kInv;
        out.page = image.page;
        out.colour = c.colour;
        out.character = c.firstChar;
        layout.glyphs.push_back(out);
      }
      penPx += g.advance * raster;
    }
  }

  FontLibrary& _fonts;
  const std::vector<Cluster>& _c;
  const TextStyle& _style;
  glm::vec2 _rect;
  float _pixelScale;
  float _sizeFactor = 1.0f;
  bool _brokeWord = false;
  std::vector<Line> _lines;
};

}  // namespace

std::vector<TextSpan> ParseRichText(std::string_view text, glm::vec4 baseColour) {
  std::vector<TextSpan> spans;
  RichState state;
  state.colours.push_back(baseColour);
  std::string pending;
  // Closes the text gathered so far with the look that applied while it was gathered.
  auto flush = [&] {
    if (pending.empty()) return;
    spans.push_back({std::move(pending),
                     state.colours.back(),
                     state.sizes.empty() ? 0.0f : state.sizes.back(),
                     state.bold > 0,
                     {}});
    // A moved-from string has no guaranteed content, so it is emptied explicitly.
    pending.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<') {
      const size_t close = text.find('>', i + 1);
      if (close != std::string_view::npos) {
        // The tag works on a copy. The old state is still needed to flush the text before the tag,
        // and a refused tag must leave no trace.
        RichState next = state;
        std::string sprite;
        if (ApplyTag(text.substr(i + 1, close - i - 1), next, sprite)) {
          flush();
          if (!sprite.empty())
            spans.push_back({{},
                             state.colours.back(),
                             state.sizes.empty() ? 0.0f : state.sizes.back(),
                             false,
                             sprite});
          state = std::move(next);
          i = close;
          continue;
        }
      }
    }
    // For a refused tag only the '<' itself is taken as text, and the scan goes on right behind
    // it. In "<a<b>" the "<a" stays as text and the <b> still takes effect.
    pending.push_back(text[i]);
  }
  flush();
  return spans;
}

TextLayout LayoutText(FontLibrary& fonts, std::string_view text, const TextStyle& style,
                      glm::vec2 rectSize, float pixelScale) {
  return LayoutSpans(
      fonts,
      style.richText ? ParseRichText(text, style.colour)
                     : std::vector<TextSpan>{{std::string(text), style.colour, 0.0f, false, {}}},
      style, rectSize, pixelScale);
}

TextLayout LayoutSpans(FontLibrary& fonts, std::vector<TextSpan> spans, const TextStyle& style,
                       glm::vec2 rectSize, float pixelScale) {
  // The scale is a divisor throughout Layouter, so it must not be zero or negative.
  pixelScale = std::max(pixelScale, 0.01f);
  for (TextSpan& span : spans)
    if (span.size <= 0) span.size = style.size;
  if (!fonts.HasFaces()) return {};
  // Shaping does not depend on the final size, so every size tried below shares these clusters.
  const std::vector<Cluster> clusters = ShapeSpans(fonts, spans, style);
  Layouter layouter(fonts, clusters, style, rectSize, pixelScale);
  // The size is also the divisor of the shrink factor, so a text without a positive size skips the
  // search.
  if (!style.bestFit || style.size <= 0) return layouter.Run(1.0f);
  // Shrink one size step at a time until the text fits its rectangle without
  // breaking a word, measuring only; the glyphs are rasterised once, at the
  // size chosen. A text that may wrap first tries one line, down to three
  // quarters of its size.
  const auto fits = [&](Layouter& l, float factor) {
    const TextLayout measured = l.Run(factor, false);
    return measured.extent.x <= rectSize.x + 0.5f && measured.extent.y <= rectSize.y + 0.5f &&
           !l.BrokeAWord();
  };
  if (style.wrap) {
    // Layouter holds its style by reference, so this copy has to live as long as the layouter
    // using it.
    TextStyle oneLine = style;
    oneLine.wrap = false;
    Layouter single(fonts, clusters, oneLine, rectSize, pixelScale);
    // Size 28 with a minimum of 10 is tried on one line from 28 down to 21. If none fits, the
    // wrapped search starts again at 28.
    for (float size = style.size; size >= std::max(style.minSize, style.size * 0.75f); size -= 1)
      if (fits(single, size / style.size)) return single.Run(size / style.size);
  }
  // If no size fits, the last one tried remains and the text overflows: 28 with a minimum of 10
  // ends at 10/28. A minimum above the size skips the loop and keeps 1.
  float factor = 1.0f;
  for (float size = style.size; size >= style.minSize; size -= 1) {
    factor = size / style.size;
    if (fits(layouter, factor)) break;
  }
  return layouter.Run(factor);
}

}  // namespace dh::sdl_gl
