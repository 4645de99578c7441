#pragma once
// The game's read-only assets (pictures, sounds, data tables), found under one
// root directory chosen at start-up.

#include <optional>
#include <string>

namespace dh {

class Assets {
 public:
  static void SetRoot(std::string directory);
  static const std::string& Root();
  // The full path of an asset given relative to the root ("levels/level_01.png").
  static std::string Path(const std::string& relative);
  static bool Exists(const std::string& relative);
  // The whole file as text; std::nullopt (and an error line) when unreadable.
  static std::optional<std::string> ReadText(const std::string& relative);
};

}  // namespace dh
