#pragma once
// The playfield's safety net: a trigger volume placed where no block belongs
// (below and beside the level). A broken block that reaches it was knocked
// out of play; it is hidden so that it stops being simulated, and it earns
// nothing. It stays registered with the wall, which stands it back in its
// place after the run like every other broken block.

#include "platform/engine/component.h"

namespace dh {

class LostBlocks : public Component {
 public:
  int retired = 0;  // broken blocks hidden so far

  void OnTriggerEnter(Collider* other) override;
};

}  // namespace dh
