#pragma once
// What the controller's two source files (game_manager.cpp, the run and
// menu; level_outcomes.cpp, the end-of-run screens) both need, kept in one
// place. Only those two include it.

#include <cstdint>

#include "kernel/player_keys.h"
#include "monetisation/dnqx_manager.h"

namespace dh::game_manager_shared {

inline constexpr const char* kGameScene = "GamePlay";
// The channel's message ad, shown over the end-of-run screens.
inline constexpr const char* kMessageAd = "load_msg";

// The channel bridge, or nullptr when this scene runs without one.
inline DNQXManager* Bridge() { return DNQXManager::instance.Get(); }
inline int32_t LevelNumber() { return keys::kLevel.Get(); }

}  // namespace dh::game_manager_shared
