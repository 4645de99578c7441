/*
 * Decodes PNG data into RGBA pixels stored bottom row first, and wraps pictures in assets that may
 * be decoded later. A picture that can't be read or decoded is logged and replaced by a marked
 * placeholder, so callers get a usable image either way. An ImageAsset holds either a path, loaded
 * on the first Get, or a picture that was ready from the start.
 */
#include "platform/engine/image.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include <stb_image.h>

#include "platform/engine/assets.h"
#include "platform/engine/files.h"
#include "platform/engine/log.h"

namespace dh {
namespace {

// Counts successful decodes; placeholders leave it alone.
uint64_t decodedCount = 0;

Image Failed(const std::string& name, const std::string& reason) {
  Log::Error("Picture \"" + name + "\" could not be read (" + reason +
             "); a placeholder stands in for it");
  return Image::Fallback(name);
}

}  // namespace

// Sizes outside 1..kMaxDimension are clamped, not refused, so an image has at least one pixel and
// GetPixel has something to return.
Image::Image(int width, int height, glm::u8vec4 fill)
    : _width(std::clamp(width, 1, kMaxDimension)), _height(std::clamp(height, 1, kMaxDimension)) {
  _pixels.resize(static_cast<size_t>(_width) * _height * 4);
  for (size_t i = 0; i < _pixels.size(); i += 4) std::memcpy(&_pixels[i], &fill, 4);
}

// A checkerboard of 4-pixel squares: (0, 0) is magenta, (4, 0) grey and (4, 4) magenta again.
Image Image::Fallback(std::string name) {
  Image image(kFallbackSize, kFallbackSize);
  for (int y = 0; y < kFallbackSize; ++y)
    for (int x = 0; x < kFallbackSize; ++x)
      image.SetPixel(x, y,
                     ((x / 4 + y / 4) % 2 == 0) ? glm::u8vec4{255, 0, 255, 255}
                                                : glm::u8vec4{96, 96, 96, 255});
  image._fallback = true;
  image._name = std::move(name);
  return image;
}

// For callers that need the placeholder in a given size and colour; the constructor's clamping
// applies here too.
Image Image::Fallback(std::string name, int width, int height, glm::u8vec4 fill) {
  Image image(width, height, fill);
  image._fallback = true;
  image._name = std::move(name);
  return image;
}

uint64_t Image::DecodedCount() { return decodedCount; }

Image Image::Load(const std::string& relativePath) {
  std::string error;
  std::optional<std::string> bytes = Assets::Read(relativePath, file_limits::kPicture, error);
  if (!bytes) return Failed(relativePath, error);
  return Decode(*bytes, relativePath);
}

Image Image::Decode(std::string_view bytes, const std::string& name) {
  // stb_image takes the length as an int, so larger data has to be turned away before the cast
  // below.
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX))
    return Failed(name, "no picture data");
  // stb_image reads other formats as well; the eight-byte PNG signature keeps them out.
  if (!bytes.starts_with("\x89PNG\r\n\x1a\n")) return Failed(name, "not a PNG picture");
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());
  int width = 0, height = 0, channels = 0;
  // Checking the size first keeps a hostile header from making us allocate.
  if (!stbi_info_from_memory(data, length, &width, &height, &channels))
    return Failed(name, stbi_failure_reason() ? stbi_failure_reason() : "unknown format");
  if (width < 1 || height < 1 || width > kMaxDimension || height > kMaxDimension)
    return Failed(name, "size " + std::to_string(width) + " x " + std::to_string(height) +
                            " is outside 1.." + std::to_string(kMaxDimension));
  // The final 4 asks for RGBA whatever the file holds; `channels` still reports the file's own
  // count.
  stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
  if (!pixels) return Failed(name, stbi_failure_reason() ? stbi_failure_reason() : "decode error");

  // The size was checked above, so the constructor doesn't clamp it and the row copies fit
  // exactly.
  Image image(width, height);
  image._name = name;
  // The file's rows run top-down; ours run bottom-up.
  const size_t row = static_cast<size_t>(width) * 4;
  // With a height of 3, file row 0 lands in row 2 and file row 2 in row 0.
  for (int y = 0; y < height; ++y)
    std::memcpy(&image._pixels[static_cast<size_t>(height - 1 - y) * row], pixels + y * row, row);
  stbi_image_free(pixels);
  ++decodedCount;
  return image;
}

// Coordinates outside the picture read the nearest edge pixel, whereas SetPixel ignores them.
glm::u8vec4 Image::GetPixel(int x, int y) const {
  x = std::clamp(x, 0, _width - 1);
  y = std::clamp(y, 0, _height - 1);
  glm::u8vec4 rgba;
  std::memcpy(&rgba, &_pixels[(static_cast<size_t>(y) * _width + x) * 4], 4);
  return rgba;
}

void Image::SetPixel(int x, int y, glm::u8vec4 rgba) {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return;
  std::memcpy(&_pixels[(static_cast<size_t>(y) * _width + x) * 4], &rgba, 4);
}

// --- ImageAsset ---

ImageAsset::ImageAsset(std::string name, Prepare prepare, std::optional<Image> image)
    : _name(std::move(name)), _prepare(std::move(prepare)), _image(std::move(image)) {}

// Nothing is read here; a missing file shows up at the first Get.
std::shared_ptr<const ImageAsset> ImageAsset::File(std::string relativePath, Prepare prepare) {
  return std::shared_ptr<const ImageAsset>(
      new ImageAsset(std::move(relativePath), std::move(prepare), std::nullopt));
}

std::shared_ptr<const ImageAsset> ImageAsset::Of(Image image) {
  // The name has to be taken before the picture is moved away.
  std::string name = image.Name();
  return std::shared_ptr<const ImageAsset>(
      new ImageAsset(std::move(name), Prepare{}, std::move(image)));
}

// The first call loads, prepares and stores the picture; later calls return the stored one. A
// failed load is stored as well, so its placeholder also goes through _prepare and the file isn't
// tried again.
const Image& ImageAsset::Get() const {
  if (!_image) {
    Image decoded = Image::Load(_name);
    _image = _prepare ? _prepare(std::move(decoded)) : std::move(decoded);
  }
  return *_image;
}

}  // namespace dh
