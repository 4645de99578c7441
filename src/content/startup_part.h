#pragma once
// The game scene's start-up pieces: the screen-shape preparation, the loading
// overlay, the onboarding and the day clock.

namespace dh::content {

void AddStartupParts();

namespace paths {
inline constexpr const char* kLoadingPanel = "LoadingCanvas/Panel";
}

}  // namespace dh::content
