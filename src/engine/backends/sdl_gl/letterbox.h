#pragma once
// The game is laid out at a 720 x 1280 reference resolution; a window of any
// size shows it scaled to fit, centred, with bars on the long sides.

#include <glm/glm.hpp>

namespace dh::sdl_gl {

inline constexpr int kReferenceWidth = 720;
inline constexpr int kReferenceHeight = 1280;

struct Letterbox {
  // The viewport in drawable pixels, origin at the bottom left (OpenGL's).
  int x = 0, y = 0, width = kReferenceWidth, height = kReferenceHeight;
  float scale = 1.0f;  // drawable pixels per reference pixel

  // Fits the reference resolution into a drawable of this size.
  static Letterbox Fit(int drawableWidth, int drawableHeight);

  // A point in window coordinates (origin top left, `windowToDrawable`
  // drawable pixels per window unit on high-DPI screens) to reference
  // pixels with the origin at the bottom left, as the input facility expects.
  // Points on the bars fall outside 0..720 x 0..1280.
  glm::vec2 WindowToReference(glm::vec2 window, float windowToDrawable, int drawableHeight) const;
};

}  // namespace dh::sdl_gl
