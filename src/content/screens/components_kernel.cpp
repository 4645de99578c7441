// The kernel's components a screen file may add.

#include "content/screens/component_registry.h"
#include "kernel/game_properties.h"
#include "kernel/localization/translation.h"
#include "kernel/message_center.h"

namespace dh::screens {

void RegisterKernelComponents(ComponentRegistry& registry) {
  registry.Add<MessageCenter>("MessageCenter");
  registry.Add<GameProperties>("GameProperties");
  registry.Add<Translation>("Translation");
}

}  // namespace dh::screens
