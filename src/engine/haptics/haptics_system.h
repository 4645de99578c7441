#pragma once
// The running engine's haptics state: the backend and the global switch.

#include <memory>

#include "platform/engine/engine.h"
#include "platform/engine/haptics.h"

namespace dh {

class HapticsSystem final : public EngineSystem {
 public:
  std::shared_ptr<HapticsBackend> backend = std::make_shared<NullHaptics>();
  bool enabled = true;
};

}  // namespace dh
