/*
 * Finds the directories of the player's data and of the game's assets, and opens the player's
 * store. Both searches go from the most explicit source to a fallback and treat an empty
 * environment variable as unset. OpenPlayerStore opens the database a second time only after
 * moving an unreadable one out of its way.
 */
#include "app/profile.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "platform/engine/log.h"

namespace dh::app {

namespace fs = std::filesystem;

std::string DefaultProfileDirectory() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return (fs::path(xdg) / "drillhead").string();
  if (const char* home = std::getenv("HOME"); home && *home)
    return (fs::path(home) / ".local" / "share" / "drillhead").string();
  // With neither variable set the path is relative, so it depends on the working directory.
  return "drillhead-profile";
}

bool EnsureDirectory(const std::string& path, std::string& error) {
  std::error_code ec;
  // A directory that already exists is no error here, so this can be called at every start.
  fs::create_directories(path, ec);
  if (ec || !fs::is_directory(path)) {
    error = "cannot create the profile directory " + path + ": " + ec.message();
    return false;
  }
  return true;
}

namespace {

// "player.db.unreadable-20260101-120000", numbered when that name is taken.
fs::path SetAsideName(const fs::path& database) {
  const std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::gmtime(&now));
  fs::path aside = database;
  aside += std::string(".unreadable-") + stamp;
  std::error_code ec;
  // The stamp is in UTC and only as fine as a second, so a second file within it gets "-2", the
  // next "-3".
  for (int n = 2; fs::exists(aside, ec); ++n) {
    aside = database;
    aside += std::string(".unreadable-") + stamp + "-" + std::to_string(n);
  }
  return aside;
}

}  // namespace

KeyValueStore::OpenResult OpenPlayerStore(const std::string& directory) {
  const fs::path database = fs::path(directory) / "player.db";
  KeyValueStore::OpenResult opened = KeyValueStore::Open(database.string());
  if (opened.store || !opened.unreadable) return opened;
  const fs::path aside = SetAsideName(database);
  std::error_code ec;
  fs::rename(database, aside, ec);
  if (ec) return opened;  // it cannot be moved: keep refusing, the file untouched
  // SQLite finds these two files by the database's name; left behind, they would sit beside the
  // fresh store as if they were its own.
  for (const char* suffix : {"-wal", "-shm"}) {
    fs::path from = database, to = aside;
    from += suffix;
    to += suffix;
    if (fs::exists(from, ec)) fs::rename(from, to, ec);
  }
  Log::Error(opened.error + ", under the name " + aside.filename().string() +
             "; the game starts on a fresh store");
  return KeyValueStore::Open(database.string());
}

std::string FindAssetsDirectory(const std::string& fromOption, const char* argv0) {
  if (!fromOption.empty()) return fromOption;
  if (const char* env = std::getenv("DRILLHEAD_ASSETS"); env && *env) return env;
  std::error_code ec;
  if (fs::is_directory(DRILLHEAD_SOURCE_ASSETS, ec)) return DRILLHEAD_SOURCE_ASSETS;
  // Two steps up from the binary: /opt/game/bin/drillhead gives /opt/game/assets. The result isn't
  // tested for existence here.
  const fs::path beside = fs::absolute(argv0, ec).parent_path().parent_path() / "assets";
  return beside.string();
}

}  // namespace dh::app
