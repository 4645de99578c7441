// The monetisation's components a screen file may add.

#include "content/screens/component_registry.h"
#include "monetisation/dnqx_manager.h"
#include "platform/engine/text.h"
#include "platform/engine/ui.h"

namespace dh::screens {

void RegisterMonetisationComponents(ComponentRegistry& registry) {
  registry.Add<DNQXManager>("DNQXManager");
}

}  // namespace dh::screens
