/*
 * Holds the table of faces to look for and maps a language code to the name of the face its
 * default text uses.
 */
#include "font_catalog.h"

#include <algorithm>
#include <cctype>

namespace dh::sdl_gl {

const std::vector<CatalogFace>& CatalogFaces() {
  static const std::vector<CatalogFace> faces = {
      {"latin", "Noto Sans", "en"},           {"russian", "DejaVu Sans", "ru"},
      {"zh-cn", "Noto Sans CJK SC", "zh-cn"}, {"zh-tw", "Noto Sans CJK TC", "zh-tw"},
      {"ja", "Noto Sans CJK JP", "ja"},       {"ko", "Noto Sans CJK KR", "ko"},
      {"ar", "Noto Sans Arabic", "ar"},       {"he", "Noto Sans Hebrew", "he"},
      {"th", "Noto Sans Thai", "th"},
  };
  return faces;
}

// Codes match in lower case, so "ZH-CN" gives "zh-cn". "RU" gives "latin": "russian" has to be
// asked for by name.
const char* DefaultFaceFor(std::string_view languageCode) {
  std::string code(languageCode);
  std::transform(code.begin(), code.end(), code.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* face : {"zh-cn", "zh-tw", "ja", "ko", "ar", "he", "th"})
    if (code == face) return face;
  return "latin";
}

}  // namespace dh::sdl_gl
