#pragma once
// Fonts, shaping and the glyph atlas. Text is shaped by HarfBuzz in font
// units (so one shaping serves every size) and its glyphs are rasterised by
// FreeType at the exact pixel size they are drawn at, into 8-bit coverage
// pages. Printable ASCII of a face and size is rasterised as a whole the
// first time that size is used; every other glyph (Chinese, Cyrillic...) is
// added when a text first needs it.
//
// The faces are found through fontconfig (font_catalog.h), one per script or
// writing the game's languages need; the "default" font is the face of the
// text's language. A glyph the asked-for face lacks comes from the next face
// that has it, so Latin digits inside Arabic text or a Chinese word inside a
// Latin text still draw. A face that is not installed or does not open costs
// one warning line and its name falls back to the base face.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace dh::sdl_gl {

// One 8-bit coverage page of the atlas, with the part written since the last
// upload.
struct AtlasPage {
  static constexpr int kSize = 1024;
  std::vector<uint8_t> pixels = std::vector<uint8_t>(kSize * kSize, 0);
  int dirtyMinY = kSize, dirtyMaxY = 0;  // rows [min, max) changed
  struct Shelf {
    int y, height, usedWidth;
  };
  std::vector<Shelf> shelves;
  int nextShelfY = 0;
  bool Dirty() const { return dirtyMinY < dirtyMaxY; }
};

// Where a rasterised glyph sits in the atlas and how it hangs off the pen.
struct GlyphImage {
  int page = -1;                            // -1: nothing to draw (a space)
  int x = 0, y = 0, width = 0, height = 0;  // atlas pixels, y down
  int left = 0, top = 0;                    // bitmap offset from the pen, y up
};

// A shaped glyph: its face, glyph index and position in font units.
struct ShapedGlyph {
  int face = 0;
  uint32_t glyph = 0;
  uint32_t cluster = 0;                         // byte offset of its text in the shaped string
  float advance = 0, offsetX = 0, offsetY = 0;  // in em (font units / units per em)
};

struct FaceMetrics {
  float ascender = 0.8f, descender = -0.2f, lineHeight = 1.0f;  // in em
};

class FontLibrary {
 public:
  // Opens the catalogue's faces (font_catalog.h).
  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // Adds a face under a name; returns false (one warning) when the file does
  // not open, and the name then means the fallback face.
  bool AddFace(const std::string& name, const std::string& path, int faceIndex = 0);
  // The face for a name; unknown names give the fallback face (0).
  int FaceId(std::string_view name) const;
  // The face a text's font means in a language (a code of the game's table):
  // "default" is the language's face, any other name that face.
  int FaceFor(std::string_view font, std::string_view languageCode) const;
  bool HasFaces() const { return !_faces.empty(); }
  const FaceMetrics& Metrics(int face) const;

  // Shapes a run of UTF-8 text of one direction in `face`, taking each
  // character the face lacks from a fallback face; `language` (a BCP 47 tag
  // such as "ja", empty: none) chooses the language's glyph forms.
  // `rightToLeft` runs come out in visual order. A character no face has is
  // glyph 0 (drawn as the face's missing-glyph box), with one warning.
  std::vector<ShapedGlyph> Shape(std::string_view text, int face, bool rightToLeft,
                                 std::string_view language = {});

  // The atlas image of a glyph at a pixel size (rasterised on first use).
  GlyphImage Glyph(int face, uint32_t glyph, int pixelSize, bool bold);

  std::vector<AtlasPage>& Pages() { return _pages; }
  // Bumped when the atlas was full and started over: cached layouts holding
  // old atlas positions must be rebuilt.
  uint32_t AtlasGeneration() const { return _generation; }

 private:
  struct Face;
  int FaceWithGlyph(uint32_t codepoint, int preferred);
  void PrepareAscii(int face, int pixelSize, bool bold);
  bool Place(int width, int height, GlyphImage& image);
  void ResetAtlas();

  void* _freetype = nullptr;  // FT_Library
  std::vector<std::unique_ptr<Face>> _faces;
  std::unordered_map<std::string, int> _names;
  std::unordered_map<uint64_t, GlyphImage> _glyphs;
  std::unordered_map<uint32_t, bool> _asciiReady;       // (face, size, bold) prepared
  std::unordered_map<uint32_t, bool> _missingReported;  // characters no face has
  std::vector<AtlasPage> _pages;
  uint32_t _generation = 0;
};

// Decodes one UTF-8 character at `pos` (advancing it); malformed bytes read
// as U+FFFD.
uint32_t DecodeUtf8(std::string_view text, size_t& pos);

}  // namespace dh::sdl_gl
