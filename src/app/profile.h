#pragma once
// Where the player's data lives and where the game's assets are.

#include <string>

namespace dh::app {

// The per-user data directory: $XDG_DATA_HOME/drillhead, else
// ~/.local/share/drillhead. Created when missing; empty on failure (logged).
std::string DefaultProfileDirectory();
bool EnsureDirectory(const std::string& path, std::string& error);
// --assets, else $DRILLHEAD_ASSETS, else the source tree's assets, else
// "assets" beside the binary's directory.
std::string FindAssetsDirectory(const std::string& fromOption, const char* argv0);

}  // namespace dh::app
