#include "platform/engine/assets.h"

#include <filesystem>
#include <fstream>
#include <sstream>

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

bool Assets::Exists(const std::string& relative) {
  std::error_code ec;
  return std::filesystem::is_regular_file(Path(relative), ec);
}

std::optional<std::string> Assets::ReadText(const std::string& relative) {
  std::ifstream in(Path(relative), std::ios::binary);
  if (!in) {
    Log::Error("Asset could not be read: " + Path(relative));
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace dh
