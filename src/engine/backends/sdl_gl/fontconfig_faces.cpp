// The desktop's faces: whatever fontconfig finds installed.

#include <fontconfig/fontconfig.h>

#include "font_catalog.h"

namespace dh::sdl_gl {

// Asks fontconfig for the closest font to a regular, upright face of this family and language,
// then checks the answer. Gives nullopt when fontconfig does not start, nothing matches, or the
// match lacks a file or the language; a match that differs only in territory is accepted.
std::optional<FaceFile> FindFace(const std::string& family, const std::string& lang) {
  if (!FcInit()) return std::nullopt;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcLangSet* langs = FcLangSetCreate();
  FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>(lang.c_str()));
  FcPatternAddLangSet(pattern, FC_LANG, langs);
  // The pattern holds its own copy of the set, so this one is released here.
  FcLangSetDestroy(langs);
  FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  // FcFontMatch expects both substitutions to have been applied to the pattern first.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return std::nullopt;

  std::optional<FaceFile> found;
  FcChar8* file = nullptr;
  FcLangSet* covered = nullptr;
  // A match is always some font; it serves only if it covers the language.
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
      FcPatternGetLangSet(match, FC_LANG, 0, &covered) == FcResultMatch &&
      FcLangSetHasLang(covered, reinterpret_cast<const FcChar8*>(lang.c_str())) !=
          FcLangDifferentLang) {
    // The requested family and index 0 stand unless the match supplies its own.
    found = FaceFile{reinterpret_cast<const char*>(file), 0, family};
    int index = 0;
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) found->index = index;
    FcChar8* matched = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &matched) == FcResultMatch)
      found->family = reinterpret_cast<const char*>(matched);
  }
  // The strings read above belong to the match, so it is destroyed only after they are used.
  FcPatternDestroy(match);
  return found;
}

}  // namespace dh::sdl_gl
