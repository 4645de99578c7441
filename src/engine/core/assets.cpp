/*
 * Resolves names relative to one process-wide root folder and reads the files behind them. Exists
 * and Read put the name through IsInside before touching the disk, while Path only joins the two
 * parts and checks nothing. ReadText is Read with the size limit for data tables, and it logs the
 * error instead of handing it back.
 */
#include "platform/engine/assets.h"

#include <filesystem>

#include "platform/engine/files.h"
#include "platform/engine/log.h"

namespace dh {
namespace {
std::string& RootDirectory() {
  static std::string root = "assets";
  return root;
}
}  // namespace

void Assets::SetRoot(std::string directory) { RootDirectory() = std::move(directory); }
const std::string& Assets::Root() { return RootDirectory(); }

std::string Assets::Path(const std::string& relative) {
  return (std::filesystem::path(RootDirectory()) / relative).string();
}

// Judged on the name alone: the assets folder is the game's own, so what
// matters is that a name written in a data file cannot point elsewhere.
bool Assets::IsInside(const std::string& relative) {
  // Normalising first folds inner steps away: "a/../b" becomes "b" and passes, while "a/../../b"
  // becomes "../b" and is refused for its first element.
  const std::filesystem::path path = std::filesystem::path(relative).lexically_normal();
  if (relative.empty() || path.has_root_path()) return false;
  const auto first = path.begin();
  return first == path.end() || *first != "..";
}

bool Assets::Exists(const std::string& relative) {
  std::error_code ec;
  // The error_code overload makes a failed lookup count as false instead of throwing.
  return IsInside(relative) && std::filesystem::is_regular_file(Path(relative), ec);
}

std::optional<std::string> Assets::Read(const std::string& relative, size_t maxBytes,
                                        std::string& error) {
  if (!IsInside(relative)) {
    error = "the name \"" + relative + "\" leaves the assets folder";
    return std::nullopt;
  }
  std::optional<std::string> bytes = ReadWholeFile(Path(relative), maxBytes, error);
  // ReadWholeFile gives only the reason, so the path is put in front.
  if (!bytes) error = Path(relative) + ": " + error;
  return bytes;
}

std::optional<std::string> Assets::ReadText(const std::string& relative) {
  std::string error;
  std::optional<std::string> text = Read(relative, file_limits::kDataTable, error);
  if (!text) Log::Error("Asset could not be read: " + error);
  return text;
}

}  // namespace dh
