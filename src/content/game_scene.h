#pragma once
// The game scene "GamePlay" is assembled from parts, one per subsystem's
// content file. Parts are built in the order they were added; then every
// part's wiring step runs in the same order, so a part can look up objects
// that later parts built (as the editor's cross-references would).

#include <functional>
#include <string>

namespace dh::content {

using PartStep = std::function<void()>;

void AddGameScenePart(std::string name, PartStep build, PartStep wire = {});
// Builds the game scene from its parts (the scene's registered builder).
void BuildGameScene();

}  // namespace dh::content
