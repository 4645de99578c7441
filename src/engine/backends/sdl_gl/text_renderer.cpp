/*
 * Draws laid-out text through a quad batch and keeps layouts between frames. Draw looks up or
 * makes the layout, uploads changed atlas rows to the page textures, then emits a quad for each
 * glyph and hands inline sprites to the caller's function. Position and opacity are applied only
 * while drawing, so moving or fading a text by them reuses its layout. EndFrame advances the frame
 * count by which unused layouts are dropped.
 */
#include "text_renderer.h"

#include <cstring>

namespace dh::sdl_gl {
namespace {

constexpr uint64_t kKeepFrames = 300;

template <class T>
void AppendBytes(std::string& key, const T& value) {
  key.append(reinterpret_cast<const char*>(&value), sizeof(value));
}

// Every input that changes the layout, as one string.
std::string CacheKey(std::string_view text, const TextStyle& s, glm::vec2 rect, float scale,
                     bool modelRuns) {
  std::string key;
  key.reserve(text.size() + s.font.size() + 64);
  AppendBytes(key, s.size);
  AppendBytes(key, s.colour);
  AppendBytes(key, s.align);
  AppendBytes(key, s.verticalAlign);
  // One bit for each switch: wrap and bold alone give 1 + 16 = 17. The last bit keeps a layout
  // made from runs apart from one made from the plain text.
  const uint8_t flags =
      s.wrap | s.richText << 1 | s.rightToLeft << 2 | s.bestFit << 3 | s.bold << 4 | modelRuns << 5;
  AppendBytes(key, flags);
  AppendBytes(key, s.lineSpacing);
  AppendBytes(key, s.minSize);
  AppendBytes(key, rect);
  AppendBytes(key, scale);
  // The terminators mark where the font and the language end; without them "ab" with "c" would
  // look like "a" with "bc". The text comes last and needs none. Runs are not part of the key, so
  // the text must differ whenever they do.
  key.append(s.font).push_back('\0');
  key.append(s.language).push_back('\0');
  key.append(text);
  return key;
}

std::vector<TextSpan> SpansOf(const std::vector<TextRun>& runs, const TextStyle& style) {
  std::vector<TextSpan> spans;
  spans.reserve(runs.size());
  for (const TextRun& run : runs) {
    // A run's own colour replaces the text's, still faded with it.
    glm::vec4 colour = style.colour;
    // Alphas multiply: a run at 0.5 in a text at 0.5 is drawn at 0.25.
    if (run.Color)
      colour = {run.Color->r, run.Color->g, run.Color->b, run.Color->a * style.colour.a};
    TextSpan span{run.Text, colour, 0.0f, style.bold || run.Bold, {}};
    if (run.IsSprite()) {
      span.sprite = run.SpriteName;
      // A sprite known only by its index gets a name such as "#3". The name must not be empty, or
      // the span would be laid out as text.
      if (span.sprite.empty()) span.sprite.append("#").append(std::to_string(run.SpriteIndex));
    }
    spans.push_back(std::move(span));
  }
  return spans;
}

TextAlign HorizontalOf(TextAnchor anchor) {
  switch (anchor) {
    case TextAnchor::UpperLeft:
    case TextAnchor::MiddleLeft:
    case TextAnchor::LowerLeft: return TextAlign::Left;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight: return TextAlign::Right;
    default: return TextAlign::Center;
  }
}

TextVerticalAlign VerticalOf(TextAnchor anchor) {
  switch (anchor) {
    case TextAnchor::UpperLeft:
    case TextAnchor::UpperCenter:
    case TextAnchor::UpperRight: return TextVerticalAlign::Top;
    case TextAnchor::LowerLeft:
    case TextAnchor::LowerCenter:
    case TextAnchor::LowerRight: return TextVerticalAlign::Bottom;
    default: return TextVerticalAlign::Middle;
  }
}

}  // namespace

TextStyle StyleOf(const TextBody& body, const glm::vec4& colour) {
  TextStyle style;
  style.font = body.Font();
  style.size = body.FontSize();
  style.colour = colour;
  style.align = HorizontalOf(body.Alignment());
  style.verticalAlign = VerticalOf(body.Alignment());
  style.rightToLeft = body.RightToLeft();
  style.richText = body.RichTextEnabled();
  style.bold = body.Bold();
  style.wrap = body.Wrap();
  style.bestFit = body.BestFit();
  style.minSize = body.MinFontSize();
  style.lineSpacing = body.LineSpacing();
  // Read afresh on each call and part of the cache key, so a change of language leads to a new
  // layout.
  style.language = TextLanguage::Code();
  return style;
}

// The returned function holds references to the batch and the sprites, so both must outlive it.
std::function<void(const LaidOutSprite&, const glm::mat4&, float opacity)> InlineSpriteDrawer(
    QuadBatch& batch, SpriteLibrary& sprites) {
  return
      [&batch, &sprites](const LaidOutSprite& sprite, const glm::mat4& transform, float opacity) {
        glm::vec4 tint = sprite.colour;
        tint.a *= opacity;
        const glm::vec3 corners[4] = {
            glm::vec3(transform * glm::vec4(sprite.min.x, sprite.min.y, 0, 1)),
            glm::vec3(transform * glm::vec4(sprite.max.x, sprite.min.y, 0, 1)),
            glm::vec3(transform * glm::vec4(sprite.max.x, sprite.max.y, 0, 1)),
            glm::vec3(transform * glm::vec4(sprite.min.x, sprite.max.y, 0, 1))};
        batch.Quad(sprites.Texture(sprite.sprite), corners, {0, 1}, {1, 0}, tint);
      };
}

const TextLayout& TextRenderer::Layout(std::string_view text, const TextStyle& style,
                                       glm::vec2 rectSize, float pixelScale,
                                       const std::vector<TextRun>* runs) {
  Cached& cached = _cache[CacheKey(text, style, rectSize, pixelScale, runs != nullptr)];
  // A layout is made for a new entry, or made again when the atlas generation has moved on, since
  // its texture coordinates and pages belong to the old one.
  if (cached.lastUsed == 0 || cached.layout.atlasGeneration != _fonts.AtlasGeneration())
    cached.layout = runs ? LayoutSpans(_fonts, SpansOf(*runs, style), style, rectSize, pixelScale)
                         : LayoutText(_fonts, text, style, rectSize, pixelScale);
  // The added 1 keeps a use in frame 0 distinct from the 0 of a new entry.
  cached.lastUsed = _frame + 1;
  return cached.layout;
}

const TextLayout& TextRenderer::Draw(QuadBatch& batch, const TextDraw& draw) {
  const TextLayout& layout =
      Layout(draw.text, draw.style, draw.rectSize, draw.pixelScale, draw.runs);
  // Has to follow Layout, which may have rasterised new glyphs into the atlas, and come before the
  // quads that use them.
  Upload();
  for (const LaidOutGlyph& g : layout.glyphs) {
    if (g.page < 0 || g.page >= static_cast<int>(_pageTextures.size())) continue;
    const glm::vec3 corners[4] = {glm::vec3(draw.transform * glm::vec4(g.min.x, g.min.y, 0, 1)),
                                  glm::vec3(draw.transform * glm::vec4(g.max.x, g.min.y, 0, 1)),
                                  glm::vec3(draw.transform * glm::vec4(g.max.x, g.max.y, 0, 1)),
                                  glm::vec3(draw.transform * glm::vec4(g.min.x, g.max.y, 0, 1))};
    glm::vec4 colour = g.colour;
    colour.a *= draw.opacity;
    batch.Quad(_pageTextures[g.page].Name(), corners, g.uvMin, g.uvMax, colour);
  }
  if (draw.drawSprite)
    for (const LaidOutSprite& s : layout.sprites) draw.drawSprite(s, draw.transform, draw.opacity);
  return layout;
}

void TextRenderer::Upload() {
  std::vector<AtlasPage>& pages = _fonts.Pages();
  while (_pageTextures.size() < pages.size()) {
    // Coverage reads as white with that alpha, so the batch's one shader
    // draws glyphs like any other texture.
    _pageTextures.push_back(gl::MakeCoverageTexture(AtlasPage::kSize));
    // A new texture needs the whole page, so all its rows are marked and the loop below uploads
    // them.
    pages[_pageTextures.size() - 1].dirtyMinY = 0;
    pages[_pageTextures.size() - 1].dirtyMaxY = AtlasPage::kSize;
  }
  for (size_t p = 0; p < pages.size(); ++p) {
    AtlasPage& page = pages[p];
    if (!page.Dirty()) continue;
    glBindTexture(GL_TEXTURE_2D, _pageTextures[p].Name());
    // Only the band of changed rows is sent, starting at the first of them; dirtyMaxY is one past
    // the last.
    gl::UploadCoverageRows(AtlasPage::kSize, page.dirtyMinY, page.dirtyMaxY,
                           &page.pixels[static_cast<size_t>(page.dirtyMinY) * AtlasPage::kSize]);
    // Resets the band to an empty, inverted range, so the page is not sent again next time.
    page.dirtyMinY = AtlasPage::kSize;
    page.dirtyMaxY = 0;
  }
}

void TextRenderer::EndFrame() {
  ++_frame;
  if (_frame % 60 != 0) return;
  // The sweep runs every 60 frames, so entries outlive the limit a little: one last used in frame
  // 0 holds 1, survives frame 300 because 301 is not below it, and goes at 360. References
  // returned by Layout must not be kept across this call.
  std::erase_if(_cache,
                [&](const auto& entry) { return entry.second.lastUsed + kKeepFrames < _frame; });
}

}  // namespace dh::sdl_gl
