#pragma once
// Where the player's data lives and where the game's assets are.

#include <string>

#include "platform/engine/key_value_store.h"

namespace dh::app {

// The per-user data directory: $XDG_DATA_HOME/drillhead, else
// ~/.local/share/drillhead. Created when missing; empty on failure (logged).
std::string DefaultProfileDirectory();
bool EnsureDirectory(const std::string& path, std::string& error);
// Opens the player's store, "player.db" in the profile directory. A file that
// SQLite judges not a database, or corrupt, is renamed aside (with its
// write-ahead log), kept for recovery, and a fresh store is opened in its
// place, so that a damaged save costs the progress but never the game. Every
// other failure (another running copy, a lock another program holds, a full
// disk, an I/O error, a read-only file, a newer schema) says nothing about the
// file's content: it is returned as it is and the file is left untouched.
KeyValueStore::OpenResult OpenPlayerStore(const std::string& directory);
// --assets, else $DRILLHEAD_ASSETS, else the source tree's assets, else
// "assets" beside the binary's directory.
std::string FindAssetsDirectory(const std::string& fromOption, const char* argv0);

}  // namespace dh::app
