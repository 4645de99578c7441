#pragma once
// The game scene "GamePlay" is assembled from parts, one per subsystem's
// content file, each registered here by name. The scene file
// (scenes/GamePlay.json, a screen file of { "code": "Part" } nodes) lists
// them in the order they are built; then every part's wiring step runs in
// that order, so a part can look up objects that later parts built (as the
// editor's cross-references would). A registered part the file does not list
// is built after the listed ones, with an error line.

#include <functional>
#include <string>

namespace dh::content {

inline constexpr const char* kGameSceneFile = "scenes/GamePlay.json";

using PartStep = std::function<void()>;

void AddGameScenePart(std::string name, PartStep build, PartStep wire = {});
// Builds the game scene from its parts (the scene's registered builder).
void BuildGameScene();

}  // namespace dh::content
