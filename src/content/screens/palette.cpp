/*
 * Reads the palette file's colours into a table of their own and lays them over a fresh built-in
 * palette, so a key the file does not give keeps its default and a new key is added.
 */
#include "content/screens/palette.h"

#include <optional>

#include "platform/engine/assets.h"

namespace dh::screens {
namespace {

struct PaletteFile {
  std::map<std::string, glm::vec4> colors;
  template <class F>
  void Fields(F&& field) {
    field("colors", colors, table::Range{0, 1});
  }
};

}  // namespace

Palette ReadPalette(const std::string& text) {
  Palette palette;
  for (auto& [key, color] : table::ReadTableText<PaletteFile>(text, kPaletteFile).colors)
    palette.colors[key] = color;
  return palette;
}

Palette LoadPalette() {
  const std::optional<std::string> text = Assets::ReadText(kPaletteFile);
  return text ? ReadPalette(*text) : Palette{};
}

}  // namespace dh::screens
