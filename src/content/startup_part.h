#pragma once
// The game scene's start-up pieces: the screen-shape preparation and the day clock.

namespace dh::content {

void AddStartupParts();

}  // namespace dh::content
