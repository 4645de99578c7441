// The start-up scene (scenes/Startup.json): the process-wide services
// (analytics, the channel bridge, the ad pacing, the localisation debugger),
// called by their part names, the loading display, and the Preloader, which
// reads the remote configuration and moves on to the game scene.

#include "content/content.h"
#include "content/screens/screen_builder.h"

namespace dh::content {

void BuildStartupScene() { screens::ScreenBuilder().Build(kStartupSceneFile); }

}  // namespace dh::content
