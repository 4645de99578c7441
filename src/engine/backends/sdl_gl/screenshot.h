#pragma once
// Reads back what was drawn and writes it as a PNG.

#include <cstdint>
#include <string>
#include <vector>

namespace dh::sdl_gl {

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // rows from the top
  const uint8_t* Pixel(int x, int y) const {
    return &rgba[(static_cast<size_t>(y) * width + x) * 4];
  }
};

// The current read framebuffer's pixels (the back buffer before a swap).
Image ReadFramebuffer(int width, int height);
// Writes the image; false and an error line on failure.
bool WritePng(const Image& image, const std::string& path);

}  // namespace dh::sdl_gl
