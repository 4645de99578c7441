/*
 * Opens the catalogue's faces, shapes text into positioned glyphs and rasterises those glyphs into
 * shared atlas pages. AddFace opens a font file twice, in FreeType for pixels and in HarfBuzz for
 * shaping, under one index that the other methods pass around; unknown names fall back to index 0,
 * the base face. Shape picks a face for each character and returns distances in fractions of an
 * em; Glyph draws a glyph at one pixel size on first use and caches it. When the pages run out,
 * ResetAtlas drops every cached glyph, so earlier atlas positions no longer hold and the
 * generation count rises.
 */
#include "font_library.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include <hb.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

#include "font_catalog.h"
#include "platform/engine/log.h"

namespace dh::sdl_gl {
namespace {

constexpr int kMaxPages = 8;
constexpr int kPadding = 1;  // empty pixels around each glyph, for linear filtering

FT_Library Library(void* handle) { return static_cast<FT_Library>(handle); }

// Packs the fields into separate bits: face from 56, bold at 55, size in 40 to 54, glyph in the
// low 32. Glyph clamps sizes to 512, so the 15-bit mask loses nothing.
uint64_t GlyphKey(int face, uint32_t glyph, int pixelSize, bool bold) {
  return (static_cast<uint64_t>(face) << 56) | (static_cast<uint64_t>(bold) << 55) |
         (static_cast<uint64_t>(pixelSize & 0x7fff) << 40) | glyph;
}

}  // namespace

// Reads one character at pos and moves pos past it; pos must be inside the text. Malformed or
// cut-off input gives U+FFFD and moves one byte, so a loop over the text always ends. The bytes C3
// A9 give 3 << 6 | 0x29, which is U+00E9.
uint32_t DecodeUtf8(std::string_view text, size_t& pos) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(pos);
  const int extra = lead < 0x80           ? 0
                    : (lead >> 5) == 0x6  ? 1
                    : (lead >> 4) == 0xe  ? 2
                    : (lead >> 3) == 0x1e ? 3
                                          : -1;
  if (extra < 0 || pos + extra >= text.size()) {
    ++pos;
    return 0xfffd;
  }
  uint32_t code = extra == 0 ? lead : lead & (0x3f >> extra);
  for (int i = 1; i <= extra; ++i) {
    if ((byte(pos + i) & 0xc0) != 0x80) {
      ++pos;
      return 0xfffd;
    }
    code = (code << 6) | (byte(pos + i) & 0x3f);
  }
  pos += extra + 1;
  return code;
}

struct FontLibrary::Face {
  std::string name;
  FT_Face ft = nullptr;
  hb_font_t* hb = nullptr;
  FaceMetrics metrics;
  int currentPixelSize = 0;

  ~Face() {
    if (hb) hb_font_destroy(hb);
    if (ft) FT_Done_Face(ft);
  }
};

FontLibrary::FontLibrary() {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    Log::Error("FreeType does not start; texts will not be drawn");
    return;
  }
  _freetype = library;
  for (const CatalogFace& wanted : CatalogFaces()) {
    if (const std::optional<FaceFile> file = FindFace(wanted.family, wanted.lang)) {
      AddFace(wanted.name, file->path, file->index);
    } else {
      Log::Warning(std::string("Font \"") + wanted.name + "\": no installed face (" +
                   wanted.family + " or another) covers the language \"" + wanted.lang +
                   "\"; its texts use the base face");
    }
  }
  if (_faces.empty()) Log::Error("No font could be opened; texts will not be drawn");
}

FontLibrary::~FontLibrary() {
  // Faces go first: FT_Done_FreeType also frees the faces still open, and ~Face would then release
  // them a second time.
  _faces.clear();
  if (_freetype) FT_Done_FreeType(Library(_freetype));
}

bool FontLibrary::AddFace(const std::string& name, const std::string& path, int faceIndex) {
  if (!_freetype) return false;
  FT_Face ft = nullptr;
  if (FT_New_Face(Library(_freetype), path.c_str(), faceIndex, &ft) != 0) {
    Log::Warning("Font \"" + name + "\" (" + path + ") cannot be opened; using " +
                 (_faces.empty() ? std::string("no font") : "\"" + _faces.front()->name + "\"") +
                 " instead");
    // The name points at the base face unless it is already registered; emplace leaves an existing
    // entry alone.
    if (!_faces.empty()) _names.emplace(name, 0);
    return false;
  }
  auto face = std::make_unique<Face>();
  face->name = name;
  face->ft = ft;
  hb_blob_t* blob = hb_blob_create_from_file(path.c_str());
  hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(faceIndex));
  face->hb = hb_font_create(hbFace);
  const int unitsPerEm = static_cast<int>(hb_face_get_upem(hbFace));
  // With the scale set to the units per em, HarfBuzz returns font units, which Shape divides back
  // into em fractions. The font holds its own references, so the face and blob can be released
  // right after.
  hb_font_set_scale(face->hb, unitsPerEm, unitsPerEm);
  hb_face_destroy(hbFace);
  hb_blob_destroy(blob);
  const float em = static_cast<float>(ft->units_per_EM > 0 ? ft->units_per_EM : unitsPerEm);
  face->metrics.ascender = static_cast<float>(ft->ascender) / em;
  face->metrics.descender = static_cast<float>(ft->descender) / em;
  // FreeType's descender is negative below the baseline, so subtracting it adds: 0.8 and -0.2 make
  // 1.0, which wins over a height of 0.9.
  face->metrics.lineHeight = std::max(static_cast<float>(ft->height) / em,
                                      face->metrics.ascender - face->metrics.descender);
  _names[name] = static_cast<int>(_faces.size());
  if (_faces.empty()) _names["default"] = 0;  // the base face, until a language says otherwise
  _faces.push_back(std::move(face));
  return true;
}

int FontLibrary::FaceId(std::string_view name) const {
  auto it = _names.find(std::string(name));
  return it == _names.end() ? 0 : it->second;
}

int FontLibrary::FaceFor(std::string_view font, std::string_view languageCode) const {
  return FaceId(font == "default" ? std::string_view(DefaultFaceFor(languageCode)) : font);
}

const FaceMetrics& FontLibrary::Metrics(int face) const {
  static const FaceMetrics none;
  return face >= 0 && face < static_cast<int>(_faces.size()) ? _faces[face]->metrics : none;
}

// Tries the asked face first, then the others in the order they were opened. preferred must be a
// valid index, which Shape ensures by clamping. If no face has the character, the asked one is
// returned and its missing-glyph shape stands in; the warning is logged once for each character.
int FontLibrary::FaceWithGlyph(uint32_t codepoint, int preferred) {
  if (FT_Get_Char_Index(_faces[preferred]->ft, codepoint) != 0) return preferred;
  for (int i = 0; i < static_cast<int>(_faces.size()); ++i)
    if (i != preferred && FT_Get_Char_Index(_faces[i]->ft, codepoint) != 0) return i;
  // Controls and joiners are shaped, not drawn: only visible characters count.
  if (codepoint >= 0x20 && codepoint != 0x200c && codepoint != 0x200d && codepoint != 0xfffc &&
      !std::exchange(_missingReported[codepoint], true)) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(codepoint));
    Log::Warning(std::string("No installed font has the character ") + code);
  }
  return preferred;
}

std::vector<ShapedGlyph> FontLibrary::Shape(std::string_view text, int face, bool rightToLeft,
                                            std::string_view language) {
  std::vector<ShapedGlyph> out;
  if (_faces.empty() || text.empty()) return out;
  face = std::clamp(face, 0, static_cast<int>(_faces.size()) - 1);

  // Runs of characters drawn from the same face; spaces join the run they are in.
  struct Run {
    size_t start, end;
    int face;
  };
  std::vector<Run> runs;
  for (size_t pos = 0; pos < text.size();) {
    const size_t start = pos;
    const uint32_t code = DecodeUtf8(text, pos);
    // Spaces and joiners join the run they are in.
    const bool neutral = code == ' ' || code == 0x3000 || code == 0x200c || code == 0x200d;
    const int runFace = neutral && !runs.empty() ? runs.back().face : FaceWithGlyph(code, face);
    if (!runs.empty() && runs.back().face == runFace)
      runs.back().end = pos;
    else
      runs.push_back({start, pos, runFace});
  }
  // HarfBuzz returns a right-to-left run's glyphs from left to right, so reversing the runs puts
  // the whole line in that order too.
  if (rightToLeft) std::reverse(runs.begin(), runs.end());

  const hb_language_t hbLanguage =
      language.empty()
          ? HB_LANGUAGE_INVALID
          : hb_language_from_string(language.data(), static_cast<int>(language.size()));
  hb_buffer_t* buffer = hb_buffer_create();
  for (const Run& run : runs) {
    hb_buffer_clear_contents(buffer);
    // The whole text is passed with the run's range, so HarfBuzz sees the neighbouring letters
    // when it joins those at the edges, and clusters are byte offsets in the whole text.
    hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()),
                       static_cast<unsigned>(run.start), static_cast<int>(run.end - run.start));
    hb_buffer_set_direction(buffer, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    if (hbLanguage != HB_LANGUAGE_INVALID) hb_buffer_set_language(buffer, hbLanguage);
    // Fills in what is still unset, such as the script; the direction set above stays.
    hb_buffer_guess_segment_properties(buffer);
    hb_font_t* font = _faces[run.face]->hb;
    hb_shape(font, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, nullptr);
    int xScale = 0, yScale = 0;
    hb_font_get_scale(font, &xScale, &yScale);
    const float em = static_cast<float>(std::max(1, xScale));
    for (unsigned i = 0; i < count; ++i)
      out.push_back(
          {run.face, info[i].codepoint, info[i].cluster, static_cast<float>(pos[i].x_advance) / em,
           static_cast<float>(pos[i].x_offset) / em, static_cast<float>(pos[i].y_offset) / em});
  }
  hb_buffer_destroy(buffer);
  return out;
}

GlyphImage FontLibrary::Glyph(int face, uint32_t glyph, int pixelSize, bool bold) {
  if (_faces.empty()) return {};
  face = std::clamp(face, 0, static_cast<int>(_faces.size()) - 1);
  pixelSize = std::clamp(pixelSize, 1, 512);
  PrepareAscii(face, pixelSize, bold);
  const uint64_t key = GlyphKey(face, glyph, pixelSize, bold);
  if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;

  Face& f = *_faces[face];
  GlyphImage image;
  // An FT_Face holds one size at a time, so it is set again only when it differs.
  if (f.currentPixelSize != pixelSize) {
    FT_Set_Pixel_Sizes(f.ft, 0, static_cast<FT_UInt>(pixelSize));
    f.currentPixelSize = pixelSize;
  }
  if (FT_Load_Glyph(f.ft, glyph, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) == 0) {
    if (bold) FT_GlyphSlot_Embolden(f.ft->glyph);
    if (FT_Render_Glyph(f.ft->glyph, FT_RENDER_MODE_NORMAL) == 0) {
      const FT_Bitmap& bitmap = f.ft->glyph->bitmap;
      image.left = f.ft->glyph->bitmap_left;
      image.top = f.ft->glyph->bitmap_top;
      const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
      // A space has no bitmap and takes no atlas room, but its empty image is cached below like
      // any other.
      if (w > 0 && h > 0 && Place(w, h, image)) {
        AtlasPage& page = _pages[image.page];
        for (int row = 0; row < h; ++row)
          std::memcpy(&page.pixels[(image.y + row) * AtlasPage::kSize + image.x],
                      bitmap.buffer + row * bitmap.pitch, static_cast<size_t>(w));
        page.dirtyMinY = std::min(page.dirtyMinY, image.y);
        page.dirtyMaxY = std::max(page.dirtyMaxY, image.y + h);
      }
    }
  }
  return _glyphs.emplace(key, image).first->second;
}

void FontLibrary::PrepareAscii(int face, int pixelSize, bool bold) {
  const uint32_t key = (static_cast<uint32_t>(face) << 20) | (static_cast<uint32_t>(bold) << 19) |
                       static_cast<uint32_t>(pixelSize);
  if (_asciiReady[key]) return;
  // Marked before the loop, since Glyph calls back into this method and would otherwise recurse
  // without end.
  _asciiReady[key] = true;
  for (uint32_t code = 33; code < 127; ++code)
    if (FT_UInt glyph = FT_Get_Char_Index(_faces[face]->ft, code))
      Glyph(face, glyph, pixelSize, bold);
}

// Packs the glyph, with one pixel of padding on each side, onto shelves. An existing shelf is
// tried first, then a new one; when no page has room, a page is added or the atlas is reset, and
// the second pass finds room there. A 10 by 18 glyph needs 12 by 20 and takes a shelf 20 to 28
// high.
bool FontLibrary::Place(int width, int height, GlyphImage& image) {
  const int w = width + 2 * kPadding, h = height + 2 * kPadding;
  if (w > AtlasPage::kSize || h > AtlasPage::kSize) return false;
  for (int attempt = 0; attempt < 2; ++attempt) {
    for (int p = 0; p < static_cast<int>(_pages.size()); ++p) {
      AtlasPage& page = _pages[p];
      // The first shelf that is tall enough without wasting much height.
      for (AtlasPage::Shelf& shelf : page.shelves) {
        if (shelf.height >= h && shelf.height <= h + h / 3 + 2 &&
            shelf.usedWidth + w <= AtlasPage::kSize) {
          // left and top are carried over from image, where Glyph stored them before the call.
          image = {
              p,        shelf.usedWidth + kPadding, shelf.y + kPadding, width, height, image.left,
              image.top};
          shelf.usedWidth += w;
          return true;
        }
      }
      if (page.nextShelfY + h <= AtlasPage::kSize) {
        page.shelves.push_back({page.nextShelfY, h, w});
        image = {p, kPadding, page.nextShelfY + kPadding, width, height, image.left, image.top};
        page.nextShelfY += h;
        return true;
      }
    }
    if (static_cast<int>(_pages.size()) < kMaxPages) {
      _pages.emplace_back();
      continue;  // the new page takes it
    }
    ResetAtlas();
  }
  return false;
}

void FontLibrary::ResetAtlas() {
  Log::Warning("The glyph atlas is full; starting it over");
  _glyphs.clear();
  _asciiReady.clear();
  for (AtlasPage& page : _pages) {
    std::fill(page.pixels.begin(), page.pixels.end(), 0);
    page.shelves.clear();
    page.nextShelfY = 0;
    // Marks all rows as changed, because every pixel of the page was cleared.
    page.dirtyMinY = 0;
    page.dirtyMaxY = AtlasPage::kSize;
  }
  ++_generation;
}

}  // namespace dh::sdl_gl
