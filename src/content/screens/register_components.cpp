/*
 * Holds the one registry that screens look components up in, and fills it group by group on the
 * first call of RegisterComponents; later calls find the static already set and add nothing.
 */
#include "content/screens/component_registry.h"

namespace dh::screens {

ComponentRegistry& ComponentRegistry::Get() {
  static ComponentRegistry registry;
  return registry;
}

void RegisterComponents() {
  static const bool registered = [] {
    ComponentRegistry& registry = ComponentRegistry::Get();
    RegisterEngineComponents(registry);
    RegisterKernelComponents(registry);
    RegisterMonetisationComponents(registry);
    RegisterGameplayComponents(registry);
    RegisterFlowComponents(registry);
    RegisterSidePanelComponents(registry);
    RegisterEconomyComponents(registry);
    return true;
  }();
  (void)registered;
}

}  // namespace dh::screens
