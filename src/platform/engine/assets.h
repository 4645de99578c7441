#pragma once
// The game's read-only assets (pictures, sounds, data tables), found under one
// root directory chosen at start-up. Names of assets come from data files, so
// every read is confined to that directory: a name that is absolute or climbs
// out of it with ".." is refused.

#include <cstddef>
#include <optional>
#include <string>

namespace dh {

class Assets {
 public:
  static void SetRoot(std::string directory);
  static const std::string& Root();
  // The full path of an asset given relative to the root ("levels/level_01.png").
  static std::string Path(const std::string& relative);
  // Whether `relative` names a place inside the root: not empty, not absolute,
  // and no ".." that leaves it.
  static bool IsInside(const std::string& relative);
  static bool Exists(const std::string& relative);  // false outside the root
  // The whole file, of at most `maxBytes` (see platform/engine/files.h);
  // std::nullopt with the reason in `error` when it is outside the root,
  // missing, unreadable or too large.
  static std::optional<std::string> Read(const std::string& relative, size_t maxBytes,
                                         std::string& error);
  // A data table: Read with the data-table limit, and an error line saying
  // why when it cannot be read.
  static std::optional<std::string> ReadText(const std::string& relative);
};

}  // namespace dh
