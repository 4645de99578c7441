#pragma once
// The screens' colours by key ("data/flow_screens.json"): buttons, ribbons
// and fills are white pictures tinted by them, and a screen file names them
// by key. The built-in palette holds the keys the game's screens use; the
// file replaces what it holds in the right form and may add keys of its own.

#include <map>
#include <string>

#include <glm/vec4.hpp>

#include "platform/engine/table_reader.h"

namespace dh::screens {

inline constexpr const char* kPaletteFile = "data/flow_screens.json";

struct Palette {
  std::map<std::string, glm::vec4> colors{
      {"panel", {0.0f, 0.0f, 0.0f, 0.6f}},         {"button", {0.16f, 0.62f, 0.27f, 1.0f}},
      {"videoButton", {0.95f, 0.55f, 0.1f, 1.0f}}, {"declineButton", {0.45f, 0.45f, 0.45f, 1.0f}},
      {"banner", {0.85f, 0.2f, 0.55f, 1.0f}},      {"text", {1.0f, 1.0f, 1.0f, 1.0f}},
      {"boostButton", {0.2f, 0.6f, 1.0f, 1.0f}},   {"progress", {0.3f, 0.85f, 0.35f, 1.0f}},
      {"timer", {0.11f, 0.14f, 0.31f, 1.0f}},      {"tipBacking", {0.02f, 0.04f, 0.12f, 0.78f}},
  };

  // A key of the built-in palette (the file's value where it had one).
  glm::vec4 Color(const std::string& key) const { return colors.at(key); }
  const glm::vec4* Find(const std::string& key) const {
    const auto it = colors.find(key);
    return it == colors.end() ? nullptr : &it->second;
  }
};

// Reads the palette from the file's text: each colour in the right form
// replaces or adds one; anything else keeps the built-in value with one
// error line.
Palette ReadPalette(const std::string& text);
// The palette file, or the built-in palette when it cannot be read.
Palette LoadPalette();

}  // namespace dh::screens
