#pragma once
// Fits the game to the screen's shape once, when it first runs: tall screens
// (twice as high as wide or more) get a wider view and the listed interface
// rectangles inset at top and bottom, clear of notches and rounded corners.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace dh {

class RectTransform;

class GameSettings : public Component {
 public:
  // Interface rectangles inset by kTallScreenInset at top and bottom on tall screens.
  std::vector<Ref<RectTransform>> _scaledUI;

  static constexpr float kRegularFieldOfView = 60.0f;
  static constexpr float kTallFieldOfView = 67.0f;
  static constexpr float kTallScreenInset = 120.0f;  // interface units

  void Start() override;
  Routine PerformancePreparation();
};

}  // namespace dh
