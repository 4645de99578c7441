/*
 * Fits the game's frame into a drawable and maps window points back into that frame. Both
 * directions share one offset and scale, so a point needs the box and the drawable height of the
 * same fit.
 */
#include "letterbox.h"

#include <algorithm>
#include <cmath>

namespace dh::sdl_gl {

Letterbox Letterbox::Fit(int drawableWidth, int drawableHeight) {
  Letterbox box;
  // A zero size keeps the default 720 x 1280 box, so nothing below divides by zero.
  if (drawableWidth <= 0 || drawableHeight <= 0) return box;
  const float shape =
      std::clamp(static_cast<float>(drawableWidth) / drawableHeight, kTallestShape, kWidestShape);
  const float reference = static_cast<float>(kReferenceWidth) / kReferenceHeight;
  // 1080 x 2400 has shape 0.45, below 0.5625, so the frame becomes 720 x 1600 at scale 1.5.
  if (shape < reference) {
    box.frameHeight = static_cast<int>(std::lround(kReferenceWidth / shape));
  } else {
    box.frameWidth = static_cast<int>(std::lround(kReferenceHeight * shape));
  }
  box.scale = std::min(static_cast<float>(drawableWidth) / box.frameWidth,
                       static_cast<float>(drawableHeight) / box.frameHeight);
  box.width = std::max(1, static_cast<int>(std::lround(box.frameWidth * box.scale)));
  box.height = std::max(1, static_cast<int>(std::lround(box.frameHeight * box.scale)));
  // 1920 x 1080 clamps to a 960 x 1280 frame, 810 pixels wide, leaving 555 on each side.
  box.x = (drawableWidth - box.width) / 2;
  box.y = (drawableHeight - box.height) / 2;
  return box;
}

glm::vec2 Letterbox::WindowToReference(glm::vec2 window, float windowToDrawable,
                                       int drawableHeight) const {
  const glm::vec2 drawable = window * windowToDrawable;
  const float fromBottom = static_cast<float>(drawableHeight) - drawable.y;
  return {(drawable.x - static_cast<float>(x)) / scale,
          (fromBottom - static_cast<float>(y)) / scale};
}

}  // namespace dh::sdl_gl
