#pragma once
// Pictures decoded to RGBA pixels. Only PNG is read: it is what the game
// ships, and stb_image's other decoders (PNM, PSD, HDR...) read out of bounds
// on damaged headers. Pixel (0, 0) is the bottom-left corner, as texture
// coordinates count; rows are stored from the bottom up, ready for a texture
// upload.
//
// A picture that cannot be read gives a clear error line and a fallback
// image (an opaque magenta and grey checkerboard), never a crash.
//
// An ImageAsset names a picture file that is decoded only when first asked
// for, so a long list of pictures costs memory only for the ones in use.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace dh {

class Image {
 public:
  static constexpr int kMaxDimension = 8192;  // larger pictures are refused
  static constexpr int kFallbackSize = 16;

  // Loads a picture given relative to the assets root ("levels/level_01.png").
  static Image Load(const std::string& relativePath);
  // Decodes picture bytes; `name` names it in the error line.
  static Image Decode(std::string_view bytes, const std::string& name);
  // The fallback picture (also what a failed load returns).
  static Image Fallback(std::string name);
  // A fallback of one colour, for callers whose stand-in has its own look.
  static Image Fallback(std::string name, int width, int height, glm::u8vec4 fill);
  // How many pictures this process has decoded so far (every successful
  // Decode or Load counts, whoever asked).
  static uint64_t DecodedCount();
  // A blank picture of the given size (clamped to [1, kMaxDimension]).
  Image(int width, int height, glm::u8vec4 fill = {0, 0, 0, 0});
  Image() : Image(1, 1) {}

  int Width() const { return _width; }
  int Height() const { return _height; }
  // True when this is the fallback standing in for a picture that failed.
  bool IsFallback() const { return _fallback; }
  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }

  // The pixel at (x, y) from the bottom-left; coordinates outside the
  // picture are clamped to its edge.
  glm::u8vec4 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, glm::u8vec4 rgba);  // outside: ignored
  // RGBA bytes, rows from the bottom up.
  const std::vector<uint8_t>& Pixels() const { return _pixels; }

 private:
  int _width = 1;
  int _height = 1;
  bool _fallback = false;
  std::string _name;
  std::vector<uint8_t> _pixels;
};

// A picture file decoded on its first Get() and kept from then on. The owner
// may give a step that turns the decoded picture into the form it keeps (a
// level picture keeps one pixel per wall cell), so the full-size pixels live
// only while that step runs. Shared by whoever needs the picture: the game
// samples it, a material draws it; both see the same decoded copy.
class ImageAsset {
 public:
  using Prepare = std::function<Image(Image decoded)>;

  // The file at `relativePath` (under the assets root), not yet decoded.
  static std::shared_ptr<const ImageAsset> File(std::string relativePath, Prepare prepare = {});
  // A picture already in memory (made in code, or by a test).
  static std::shared_ptr<const ImageAsset> Of(Image image);

  const std::string& Name() const { return _name; }
  bool IsLoaded() const { return _image.has_value(); }
  // The picture, decoded (and prepared) now if it was not yet. A file that
  // cannot be read gives the fallback, as Image::Load does.
  const Image& Get() const;

 private:
  ImageAsset(std::string name, Prepare prepare, std::optional<Image> image);

  std::string _name;
  Prepare _prepare;
  mutable std::optional<Image> _image;
};

using ImageAssetPtr = std::shared_ptr<const ImageAsset>;

}  // namespace dh
