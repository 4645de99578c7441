#pragma once
// The game's screen in a window. The game is laid out at a 720 x 1280
// reference resolution; a window of another shape widens the layout's frame
// along its long side, as a phone of that shape would: a taller window gets a
// frame 720 units wide and taller than 1280 (the interface anchored to its
// edges, the camera seeing more above and below), a wider one a frame 1280
// units tall and wider than 720. Shapes past the ones the layouts are made
// for (a 9:21 phone, a 3:4 tablet) keep the nearest of those and show bars
// on the long sides.

#include <glm/glm.hpp>

namespace dh::sdl_gl {

inline constexpr int kReferenceWidth = 720;
inline constexpr int kReferenceHeight = 1280;
// Width over height of the tallest and of the widest frame.
inline constexpr float kTallestShape = 9.0f / 21.0f;
inline constexpr float kWidestShape = 3.0f / 4.0f;

struct Letterbox {
  // The viewport in drawable pixels, origin at the bottom left (OpenGL's).
  int x = 0, y = 0, width = kReferenceWidth, height = kReferenceHeight;
  float scale = 1.0f;  // drawable pixels per interface unit
  // The game's screen in interface units: what the game sees as its screen.
  int frameWidth = kReferenceWidth, frameHeight = kReferenceHeight;

  // Fits the game's screen into a drawable of this size.
  static Letterbox Fit(int drawableWidth, int drawableHeight);

  // A point in window coordinates (origin top left, `windowToDrawable`
  // drawable pixels per window unit on high-DPI screens) to interface units
  // with the origin at the bottom left, as the input facility expects.
  // Points on the bars fall outside the frame.
  glm::vec2 WindowToReference(glm::vec2 window, float windowToDrawable, int drawableHeight) const;
};

}  // namespace dh::sdl_gl
