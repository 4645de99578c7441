#include "app/profile.h"

#include <cstdlib>
#include <filesystem>

namespace dh::app {

namespace fs = std::filesystem;

std::string DefaultProfileDirectory() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return (fs::path(xdg) / "drillhead").string();
  if (const char* home = std::getenv("HOME"); home && *home)
    return (fs::path(home) / ".local" / "share" / "drillhead").string();
  return "drillhead-profile";
}

bool EnsureDirectory(const std::string& path, std::string& error) {
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec || !fs::is_directory(path)) {
    error = "cannot create the profile directory " + path + ": " + ec.message();
    return false;
  }
  return true;
}

std::string FindAssetsDirectory(const std::string& fromOption, const char* argv0) {
  if (!fromOption.empty()) return fromOption;
  if (const char* env = std::getenv("DRILLHEAD_ASSETS"); env && *env) return env;
  std::error_code ec;
  if (fs::is_directory(DRILLHEAD_SOURCE_ASSETS, ec)) return DRILLHEAD_SOURCE_ASSETS;
  const fs::path beside = fs::absolute(argv0, ec).parent_path().parent_path() / "assets";
  return beside.string();
}

}  // namespace dh::app
