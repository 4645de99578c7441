// The browser's faces: the page has no fontconfig and no installed fonts, so
// its bundle carries these files at the paths Debian installs them at. One
// CJK face serves Chinese, Japanese and Korean here (WenQuanYi Micro Hei,
// 5 MB, against the 19 MB of Noto Sans CJK's collection): the download stays
// small, and Japanese and Korean take Chinese glyph forms.

#include <string_view>

#include "../font_catalog.h"

namespace dh::sdl_gl {
namespace {

struct BundledFace {
  const char* family;
  const char* path;
  const char* langs;  // the languages it covers, as fontconfig names them
};

constexpr BundledFace kBundled[] = {
    {"Noto Sans", "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf", " en ru "},
    {"DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", " en ru "},
    {"WenQuanYi Micro Hei", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
     " zh-cn zh-tw ja ko en "},
    {"Noto Sans Arabic", "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf", " ar "},
    {"Noto Sans Hebrew", "/usr/share/fonts/truetype/noto/NotoSansHebrew-Regular.ttf", " he "},
    {"Noto Sans Thai", "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf", " th "},
};

bool Covers(const BundledFace& face, const std::string& lang) {
  return std::string_view(face.langs).find(" " + lang + " ") != std::string_view::npos;
}

}  // namespace

std::optional<FaceFile> FindFace(const std::string& family, const std::string& lang) {
  for (const BundledFace& face : kBundled)
    if (family == face.family && Covers(face, lang)) return FaceFile{face.path, 0, face.family};
  for (const BundledFace& face : kBundled)
    if (Covers(face, lang)) return FaceFile{face.path, 0, face.family};
  return std::nullopt;
}

}  // namespace dh::sdl_gl
