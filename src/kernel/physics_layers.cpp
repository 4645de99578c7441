/*
 * Registers each layer number with its name in LayerMask, one call per layer.
 */
#include "kernel/physics_layers.h"

#include "platform/engine/layers.h"

namespace dh::layers {

void DefineNames() {
  LayerMask::Define(kExcavator, kExcavatorName);
  LayerMask::Define(kWall, kWallName);
  LayerMask::Define(kTapPlane, kTapPlaneName);
}

}  // namespace dh::layers
