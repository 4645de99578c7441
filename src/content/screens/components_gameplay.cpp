// The digging gameplay's components a screen file may add.

#include "content/screens/component_registry.h"
#include "gameplay/wall/progress.h"
#include "platform/engine/text.h"
#include "platform/engine/ui.h"

namespace dh::screens {

void RegisterGameplayComponents(ComponentRegistry& registry) { registry.Add<Progress>("Progress"); }

}  // namespace dh::screens
