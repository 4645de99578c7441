#pragma once
// The faces the game draws with, found through fontconfig by family and
// language rather than by file path, and which face draws which language.
//
// Faces by name: "latin" (Latin, Cyrillic, Greek: the base face), "russian"
// (the separate face of the Russian menus), one per CJK writing ("zh-cn",
// "zh-tw", "ja", "ko": the same characters are drawn differently in each),
// "ar", "he" and "th".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dh::sdl_gl {

struct CatalogFace {
  const char* name;    // the face's name in the font library
  const char* family;  // the family asked for
  const char* lang;    // the language it must cover (fontconfig's tags)
};

// Every face, in the order glyphs missing in the asked face are looked for.
const std::vector<CatalogFace>& CatalogFaces();

// The installed file of a face.
struct FaceFile {
  std::string path;
  int index = 0;  // the face in a collection (.ttc)
  std::string family;
};

// The best installed face of `family` for `lang`; another family when that
// one is not installed but another covers the language; none when no
// installed face covers it.
std::optional<FaceFile> FindFace(const std::string& family, const std::string& lang);

// The face the "default" font means for a language code of the game's table
// ("ZH-CN", "JA", "AR"...; any other, or none, is "latin").
const char* DefaultFaceFor(std::string_view languageCode);

}  // namespace dh::sdl_gl
