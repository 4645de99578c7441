// Pictures (PNG and the other formats stb_image reads).
#include "fuzz_target.h"
#include "platform/engine/image.h"

void FuzzOne(const std::string& input) {
  const dh::Image image = dh::Image::Decode(input, "fuzz.png");
  image.GetPixel(image.Width() - 1, image.Height() - 1);
}
