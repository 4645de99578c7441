#pragma once
// Boards: a trigger that swallows broken blocks. A broken block that enters
// is hidden and moved 1 along its own z, out of the wall's plane; it is not
// sold and earns nothing (the wall's reset stands it back after the run).

#include "platform/engine/component.h"

namespace dh {

class Collider;

class Boards : public Component {
 public:
  void OnTriggerEnter(Collider* other) override;
};

}  // namespace dh
