#pragma once
// The game's "editor data": scenes, templates and tables, registered by name.

namespace dh::content {

// The start-up scene's name; the app loads it first.
inline constexpr const char* kStartupScene = "Startup";
inline constexpr const char* kGameScene = "GamePlay";
// Its objects, in order (a screen file).
inline constexpr const char* kStartupSceneFile = "scenes/Startup.json";

// Registers every scene and template of the game.
void RegisterContent();

// The start-up scene's builder.
void BuildStartupScene();

}  // namespace dh::content
