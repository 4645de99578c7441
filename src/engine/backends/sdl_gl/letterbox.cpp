#include "letterbox.h"

#include <algorithm>
#include <cmath>

namespace dh::sdl_gl {

Letterbox Letterbox::Fit(int drawableWidth, int drawableHeight) {
  Letterbox box;
  if (drawableWidth <= 0 || drawableHeight <= 0) return box;
  box.scale = std::min(static_cast<float>(drawableWidth) / kReferenceWidth,
                       static_cast<float>(drawableHeight) / kReferenceHeight);
  box.width = std::max(1, static_cast<int>(std::lround(kReferenceWidth * box.scale)));
  box.height = std::max(1, static_cast<int>(std::lround(kReferenceHeight * box.scale)));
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
