#pragma once
// The screen the game draws to, in pixels. Screen points have their origin at
// the bottom-left corner, x to the right and y up. Headless runs keep the
// 720 x 1280 reference screen; the windowed backend reports the frame the
// window shows, in interface units (720 x 1560 on a 1080 x 2340 phone).

#include <glm/glm.hpp>

namespace dh {

class Screen {
 public:
  static constexpr int kReferenceWidth = 720;
  static constexpr int kReferenceHeight = 1280;

  static int Width();
  static int Height();
  static glm::vec2 Size() { return {static_cast<float>(Width()), static_cast<float>(Height())}; }
  // Set by the windowed backend when the window opens or is resized; sizes
  // below one pixel are raised to one.
  static void SetSize(int width, int height);
};

}  // namespace dh
