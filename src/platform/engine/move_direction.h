#pragma once
// A steering source: one 2D direction of length at most 1 (zero: no input).
// The on-screen joysticks and the game's tap steering offer it; whoever reads
// a source keeps it together with a handle of the component that offers it,
// so a destroyed source reads as no input.

#include <glm/vec2.hpp>

namespace dh {

class MoveDirection {
 public:
  virtual ~MoveDirection() = default;
  virtual glm::vec2 Direction() const = 0;
};

}  // namespace dh
